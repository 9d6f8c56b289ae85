/*
 * Checks the two ways a finished file is reported. QuotedName turns a raw byte name into one line
 * of text that bash reads back as the same bytes. JsonLine writes a FileEnd as one JSON object per
 * line. The quoting cases are traced as expected strings, then four awkward names are run through
 * a real bash. The JSON cases check each field by kind, and the single word that names what became
 * of the sound.
 */
#include "app/convert_report.h"
#include "app/name_quoting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

class TestConvertReport : public QObject {
    Q_OBJECT
private slots:
    void namesKeepToOneLine_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        // A name made only of printable text comes back unchanged, even with a quote or a $
        // inside, and so does an accent when its bytes are valid UTF-8.
        QTest::newRow("plain") << QByteArray("/v/clip one.mp4") << "/v/clip one.mp4";
        QTest::newRow("quotes and dollars inside")
            << QByteArray("/v/it's $HOME.mp4") << "/v/it's $HOME.mp4";
        QTest::newRow("accents") << QByteArray("/v/caf\xc3\xa9.mp4") << "/v/café.mp4";
        // Once quoting is needed, the whole name sits in single quotes, and each control byte is
        // written by closing the quote, adding a $'\n' piece and reopening: '/v/a', then $'\n',
        // then 'b.mp4'.
        QTest::newRow("newline") << QByteArray("/v/a\nb.mp4") << "'/v/a'$'\\n''b.mp4'";
        // A quote inside a quoted name becomes '\'' (close, escaped quote, reopen), so the quote
        // and the tab each add their own piece.
        QTest::newRow("tab and quote")
            << QByteArray("/v/it's\ta.mp4") << "'/v/it'\\''s'$'\\t''a.mp4'";
        // A leading quote forces quoting even with no control byte: the opening quote, then '\'',
        // then x.mp4 and the closing quote.
        QTest::newRow("begins with a quote") << QByteArray("'x.mp4") << "''\\''x.mp4'";
        QTest::newRow("escape character")
            << QByteArray("/v/\x1b[31m.mp4") << "'/v/'$'\\x1b''[31m.mp4'";
        QTest::newRow("byte that is not text")
            << QByteArray("/v/\xff.mp4") << "'/v/'$'\\xff''.mp4'";
        // A byte that ends the name ends the output in its $'...' piece, with no empty '' after
        // it.
        QTest::newRow("cut character") << QByteArray("/v/\xc3") << "'/v/'$'\\xc3'";
        // Bytes that do not form valid UTF-8 are each written as their own escape, so three bytes
        // give three pieces.
        QTest::newRow("encoded surrogate")
            << QByteArray("/v/\xed\xa0\x80") << "'/v/'$'\\xed'$'\\xa0'$'\\x80'";
    }
    void namesKeepToOneLine() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QCOMPARE(QuotedName(name), shown);
    }

    // What is quoted reads back as the very bytes, as the report promises.
    void quotedNamesReadBackInAShell() {
        for (const QByteArray& name : {QByteArray("/v/a\nb.mp4"), QByteArray("/v/it's\ta.mp4"),
                                       QByteArray("'x"), QByteArray("/v/\xff\x01z")}) {
            QProcess shell;
            // printf %s prints its one argument with no newline added, so the output can be
            // compared byte for byte with the name; the quoted form is appended as it stands and
            // must parse as a single word.
            shell.start(QStringLiteral("bash"),
                        {QStringLiteral("-c"), QStringLiteral("printf %s ") + QuotedName(name)});
            QVERIFY(shell.waitForFinished());
            QCOMPARE(shell.readAllStandardOutput(), name);
        }
    }

    void jsonLinesHoldEveryField_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withoutSound");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QVariant>("soundKept");
        QTest::newRow("converted")
            << int(FileEnd::Kind::Converted) << false << "converted" << QVariant(true);
        QTest::newRow("converted without sound")
            << int(FileEnd::Kind::Converted) << true << "converted" << QVariant(false);
        QTest::newRow("skipped") << int(FileEnd::Kind::Skipped) << false << "skipped"
                                 << QVariant(true);
        QTest::newRow("failed") << int(FileEnd::Kind::Failed) << false << "failed" << QVariant();
        QTest::newRow("repeated") << int(FileEnd::Kind::Repeated) << false << "repeated"
                                  << QVariant();
    }
    void jsonLinesHoldEveryField() {
        QFETCH(int, kind);
        QFETCH(bool, withoutSound);
        QFETCH(QString, status);
        QFETCH(QVariant, soundKept);
        // The source holds a double quote, a newline and a backslash, so the checks below show
        // that each is escaped; a raw newline would give the line two newline characters.
        const QString source = QStringLiteral("/v/a \"b\"\n\\c.mp4");
        const QByteArray line = JsonLine({FileEnd::Kind(kind), source, QStringLiteral("/o/a.avi"),
                                          QStringLiteral("why"), withoutSound, 1.5});
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.value(QStringLiteral("source")).toString(), source);
        QCOMPARE(object.value(QStringLiteral("output")).toString(), QStringLiteral("/o/a.avi"));
        QCOMPARE(object.value(QStringLiteral("status")).toString(), status);
        QCOMPARE(object.value(QStringLiteral("reason")).toString(), QStringLiteral("why"));
        // sound_kept is true for a converted file with sound and for a skipped one, false for one
        // without sound, and JSON null for failed and repeated ones, since an empty QVariant
        // converts to null.
        QCOMPARE(object.value(QStringLiteral("sound_kept")), QJsonValue::fromVariant(soundKept));
        QCOMPARE(object.value(QStringLiteral("seconds")).toDouble(), 1.5);
    }

    // "sound" names the one thing that became of a converted file's sound, the worst first.
    void jsonNamesWhatBecameOfTheSound_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withoutSound");
        QTest::addColumn<bool>("soundCut");
        QTest::addColumn<bool>("outOfStep");
        QTest::addColumn<QJsonValue>("sound");
        const int converted = int(FileEnd::Kind::Converted);
        QTest::newRow("kept") << converted << false << false << false << QJsonValue("kept");
        QTest::newRow("none") << converted << true << false << false << QJsonValue("none");
        QTest::newRow("cut short")
            << converted << false << true << false << QJsonValue("cut short");
        QTest::newRow("out of step")
            << converted << false << false << true << QJsonValue("out of step");
        // With both flags set, only cut short is named.
        QTest::newRow("cut short and out of step")
            << converted << false << true << true << QJsonValue("cut short");
        QTest::newRow("failed") << int(FileEnd::Kind::Failed) << false << false << false
                                << QJsonValue();
    }
    void jsonNamesWhatBecameOfTheSound() {
        QFETCH(int, kind);
        QFETCH(bool, withoutSound);
        QFETCH(bool, soundCut);
        QFETCH(bool, outOfStep);
        QFETCH(QJsonValue, sound);
        FileEnd end;
        end.kind = FileEnd::Kind(kind);
        end.withoutSound = withoutSound;
        end.soundCut = soundCut;
        end.outOfStep = outOfStep;
        // Only the four set fields differ from a default FileEnd; a failed file's sound is null,
        // as QJsonValue() is.
        const QJsonObject object = QJsonDocument::fromJson(JsonLine(end)).object();
        QCOMPARE(object.value(QStringLiteral("sound")), sound);
    }
};

// Runs the slots under a core application, as no window is needed.
QTEST_GUILESS_MAIN(TestConvertReport)
#include "test_convert_report.moc"
