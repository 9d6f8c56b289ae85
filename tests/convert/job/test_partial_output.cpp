#include "convert/job/partial_output.h"
#include "platform/system/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestPartialOutput : public QObject {
    Q_OBJECT
private slots:
    // The partial file is named after its output, shortened only where the whole would not
    // fit in a file name, and never cut inside a character.
    void partialNameFitsInAFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "clip.avi"
                               << "clip.avi.k3Xz9q.part";
        const QString fits = QString(239, QLatin1Char('a')) + QStringLiteral(".avi");
        QTest::newRow("just fits") << fits << fits + QStringLiteral(".k3Xz9q.part");
        QTest::newRow("one byte too long")
            << QString(240, QLatin1Char('a')) + QStringLiteral(".avi")
            << QString(240, QLatin1Char('a')) + QStringLiteral(".av.k3Xz9q.part");
        const QString twoByteLetters = QString(123, QChar(0xE9)) + QStringLiteral("x.avi");
#ifdef Q_OS_WIN
        // Windows counts a name's UTF-16 units: 128, which leaves room for the ending.
        QTest::newRow("two-byte letters")
            << twoByteLetters << twoByteLetters + QStringLiteral(".k3Xz9q.part");
#else
        // 123 two-byte letters and "x.avi": 251 bytes; 243 bytes remain for the name.
        QTest::newRow("two-byte letters")
            << twoByteLetters << QString(121, QChar(0xE9)) + QStringLiteral(".k3Xz9q.part");
#endif
    }
    void partialNameFitsInAFileName() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString partial =
            PartialName(QStringLiteral("/out/") + name, QStringLiteral("k3Xz9q.part"));
        QCOMPARE(partial, QStringLiteral("/out/") + expected);
        QVERIFY(FileNameLength(QFileInfo(partial).fileName()) <= MaxFileNameLength);
    }

    // Each partial folder is new and ours, and the encoder's file in it is for the encoder to
    // make; one for the longest output name can be made.
    void partialFoldersAreNewAndOurs() {
        QTemporaryDir folder;
#ifdef Q_OS_WIN
        // The longest in UTF-16 units, in letters of one byte: Wine keeps names in a Linux file
        // system, which counts bytes.
        const QString name = QString(238, QLatin1Char('a')) + QStringLiteral("x.avi");
#else
        const QString name = QString(123, QChar(0xE9)) + QStringLiteral("x.avi");
#endif
        const QString output = folder.filePath(name);
        const PartialOutput first = CreatePartialOutput(output);
        const PartialOutput second = CreatePartialOutput(output);
        QVERIFY2(!first.folder.isEmpty(), qPrintable(QString::number(first.error)));
        QVERIFY(!second.folder.isEmpty());
        QVERIFY(first.folder != second.folder);
        QVERIFY(first.folder.endsWith(QStringLiteral(".part")));
        QVERIFY(QFileInfo(first.folder).isDir());
        QCOMPARE(QDir(first.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QFileInfo(first.path).dir().absolutePath(),
                 QFileInfo(first.folder).absoluteFilePath());
        QCOMPARE(QFileInfo(first.path).fileName(), name);
        QVERIFY(!QFileInfo::exists(first.path));
#ifndef Q_OS_WIN
        QCOMPARE(QFileInfo(first.folder).permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                       QFile::WriteUser | QFile::ExeUser),
                 QFile::Permissions());
#endif
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPartialOutput)
#include "test_partial_output.moc"
