#include "convert/batch/batch_host.h"
#include "convert/batch/progress_sink.h"
#include "filelist/file_list_model.h"
#include "support/batch_fixture.h"
#include "support/held_encoder.h"
#include "support/stand_in_encoder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {
const char* WriteOutput = WriteWholeAvi;

// Answers an empty array when the file cannot be opened, so a missing file fails any comparison
// with real contents.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The argument after "-o", and the one before it, of a logged call. The encoder writes into a
// partial folder, "NAME.k3Xz9q.part/NAME", and its file takes the final name NAME once whole;
// OutputOf gives that final name.
QString OutputOf(const QStringList& call) {
    // The match is the partial suffix of the path. For "out/clip.avi.k3Xz9q.part/clip.avi",
    // removing ".k3Xz9q.part/clip.avi" leaves "out/clip.avi".
    static const QRegularExpression partial(QStringLiteral("\\.[A-Za-z0-9]{6}\\.part/[^/]+$"));
    return call.value(call.indexOf(QStringLiteral("-o")) + 1).remove(partial);
}
// A logged call with its partial file named by the final name it takes.
QStringList WithFinalName(QStringList call) {
    // Relies on the output being the last argument, as in the call that outputPathsAndArguments
    // expects.
    call.last() = OutputOf(call);
    return call;
}
QString SourceOf(const QStringList& call) {
    // The source is the argument just before "-o"; value answers an empty string when that index
    // falls outside the call.
    return call.value(call.indexOf(QStringLiteral("-o")) - 1);
}
} // namespace

class TestWindowBatch : public QObject {
    Q_OBJECT
private slots:
    void nothingToConvert_data() {
        QTest::addColumn<bool>("withEntry");
        QTest::addColumn<int>("save");
        // Folder paths are joined to the root, and "-" stands for an empty folder text, which a
        // path cannot express.
        QTest::addColumn<QString>("folder"); // relative to the test's root; "-" for empty text
        QTest::addColumn<QString>("message");
        const QString noFolder =
            QStringLiteral("Folder does not exist. Please select another folder.");
        // An empty list is reported even though the folder exists.
        QTest::newRow("empty list") << false << int(Save::ToFolder) << "out"
                                    << "No files added.";
        QTest::newRow("empty folder text") << true << int(Save::ToFolder) << "-" << noFolder;
        QTest::newRow("missing folder") << true << int(Save::ToFolder) << "missing" << noFolder;
        // A path that names a file counts as no folder, like a missing one.
        QTest::newRow("folder text names a file")
            << true << int(Save::ToFolder) << "source/a.mp4" << noFolder;
        // The folder is still checked, and refused, when neither save option is chosen.
        QTest::newRow("neither option, missing folder")
            << true << int(Save::Neither) << "missing" << noFolder;
    }
    void nothingToConvert() {
        QFETCH(bool, withEntry);
        QFETCH(int, save);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        // The source exists in every row, so only the list and the folder decide whether anything
        // runs.
        const QString source = batch.makeFile(QStringLiteral("source/a.mp4"));
        batch.workFolder(QStringLiteral("out"));
        if (withEntry)
            batch.list.add(source);
        batch.choose(Save(save),
                     folder == QLatin1String("-") ? QString() : batch.root.filePath(folder));
        // A position the batch would overwrite if it started, so it must still read 42 afterwards.
        batch.bar.setPosition(42);

        batch.run();

        QCOMPARE(batch.told, QStringList{message});
        QVERIFY(encoder.calls().isEmpty());
        QCOMPARE(batch.bar.position(), 42);
        // The caption reads "Progress Bar" at the end even though no file was processed.
        QCOMPARE(batch.bar.caption(), QStringLiteral("Progress Bar"));
        // Both the busy sign and the converting flag are cleared after the refusal.
        QVERIFY(!batch.busy);
        QVERIFY(!batch.isConverting);
    }

    void encoderThatCannotRunStopsTheBatch_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not executable") << "not executable";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a dangling link") << "dangling";
    }
    void encoderThatCannotRunStopsTheBatch() {
        QFETCH(QString, kind);
        Batch batch;
        const QString encoder = batch.encoderPath();
        // Removing the encoder covers the "missing" row; the other rows put something that cannot
        // run at its path.
        QFile::remove(encoder);
        if (kind == QLatin1String("not executable")) {
            // A script at the encoder's path that this test does not mark as executable.
            batch.makeFile(QStringLiteral("program/mencoder"), "#!/bin/sh\nexit 0\n");
        } else if (kind == QLatin1String("folder")) {
            QDir().mkpath(encoder);
        } else if (kind == QLatin1String("dangling")) {
            // A link whose target does not exist.
            QFile::link(batch.root.filePath(QStringLiteral("nowhere")), encoder);
        }
        const QString source = batch.makeFile(QStringLiteral("source/a.mp4"));
        batch.list.add(source);
        batch.choose(Save::BesideSource);

        batch.run();

        // The message names the encoder's path, and nothing is written beside the source.
        QCOMPARE(batch.told, QStringList{QStringLiteral("Encoder not found: ") + encoder});
        QVERIFY(!QFile::exists(batch.root.filePath(QStringLiteral("source/a.avi"))));
        QCOMPARE(batch.bar.caption(), QStringLiteral("Progress Bar"));
        QVERIFY(!batch.busy);
        QVERIFY(!batch.isConverting);
    }

    void outputPathsAndArguments_data() {
        QTest::addColumn<int>("save");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        // Paths relative to the test's root.
        QTest::newRow("to a folder with a trailing separator") << int(Save::ToFolder) << "out/"
                                                               << "videos/clip.mp4"
                                                               << "out//clip.avi";
        QTest::newRow("to a folder without one") << int(Save::ToFolder) << "out"
                                                 << "videos/clip.mp4"
                                                 << "out/clip.avi";
        // The folder text is ignored beside the source, where the source's folder with a separator
        // added gives the doubled slash.
        QTest::newRow("beside the source") << int(Save::BesideSource) << "missing"
                                           << "videos/clip.mp4"
                                           << "videos//clip.avi";
        // With neither option the output goes beside the source, with a single slash, and the
        // folder text is not used.
        QTest::newRow("neither option") << int(Save::Neither) << "out"
                                        << "videos/clip.mp4"
                                        << "videos/clip.avi";
        // The source has no extension, so the name is cut at the path's last dot, inside the
        // folder name, giving my.avi in my.videos.
        QTest::newRow("last dot in a folder name") << int(Save::BesideSource) << ""
                                                   << "my.videos/clip"
                                                   << "my.videos//my.avi";
        // Only the last extension is replaced, so a.b.mp4 becomes a.b.avi.
        QTest::newRow("several dots") << int(Save::ToFolder) << "out"
                                      << "videos/a.b.mp4"
                                      << "out/a.b.avi";
        // Quotes, a dollar sign, backquotes and a non-ASCII letter must reach the encoder
        // unchanged as one argument each.
        QTest::newRow("spaces, quotes, dollar and more") << int(Save::ToFolder) << "out"
                                                         << "videos/it's \"a\" $HOME `id` café.mp4"
                                                         << "out/it's \"a\" $HOME `id` café.avi";
    }
    void outputPathsAndArguments() {
        QFETCH(int, save);
        QFETCH(QString, folder);
        QFETCH(QString, source);
        QFETCH(QString, output);
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        batch.workFolder(QStringLiteral("out"));
        const QString sourcePath = batch.makeFile(source);
        batch.list.add(sourcePath);
        // The folder is joined to the root even when empty, giving the root with a trailing slash.
        batch.choose(Save(save), batch.root.path() + QLatin1Char('/') + folder);

        batch.run();

        const QString outputPath = batch.root.path() + QLatin1Char('/') + output;
        // The full argument list the encoder must get: audio as pcm, video copied, the source,
        // then -o and the output.
        const QStringList call = {batch.encoderPath(),    QStringLiteral("-oac"),
                                  QStringLiteral("pcm"),  QStringLiteral("-ovc"),
                                  QStringLiteral("copy"), sourcePath,
                                  QStringLiteral("-o"),   outputPath};
        QCOMPARE(encoder.calls().size(), 1);
        QCOMPARE(WithFinalName(encoder.calls().first()), call);
        // The output's trace must hold this source's path, showing the file came from this
        // conversion.
        QCOMPARE(TraceIn(outputPath), sourcePath.toUtf8());
        QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
    }

    // A list entry that begins with "-" reaches the encoder as a file, never as an option.
    void entryThatLooksLikeAnOption() {
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        const QString out = batch.workFolder(QStringLiteral("out"));
        const QString sources = batch.workFolder(QStringLiteral("sources"));
        batch.makeFile(QStringLiteral("sources/-o.mp4"));
        const QString previous = QDir::currentPath();
        // The entry is given relative to the current folder, so the batch must resolve it from
        // there.
        QDir::setCurrent(sources);
        batch.list.add(QStringLiteral("-o.mp4"));
        batch.choose(Save::ToFolder, out);

        batch.run();
        // Restored right after the run and before any check, since a failing check returns early
        // and would leave the current folder changed for later tests.
        QDir::setCurrent(previous);

        QCOMPARE(encoder.calls().size(), 1);
        // The relative entry is passed as "./-o.mp4", so the encoder cannot read it as its -o
        // option.
        QCOMPARE(SourceOf(encoder.calls().first()), QStringLiteral("./-o.mp4"));
        QCOMPARE(OutputOf(encoder.calls().first()), out + QStringLiteral("/-o.avi"));
        QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
    }

    // The bar and the busy sign as each caption is written, a state repeated at once told once.
    void progressDuringTheBatch() {
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        const QString out = batch.workFolder(QStringLiteral("out"));
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
            batch.list.add(batch.makeFile(QStringLiteral("videos/") + QLatin1String(name)));
        batch.choose(Save::ToFolder, out);
        QStringList seen;
        // Records a state only when it differs from the last one recorded, so one state written
        // several times in a row appears once.
        batch.bar.captionWritten = [&] {
            const QString state =
                QStringLiteral("%1 at %2%3")
                    .arg(batch.bar.caption(), QString::number(batch.bar.position()),
                         batch.busy ? QStringLiteral(", busy") : QString());
            if (seen.isEmpty() || seen.last() != state)
                seen.append(state);
        };

        batch.run();

        // Each file's position is its place in the list times 100 divided by three files, integer
        // division: 1 gives 33, 2 gives 66, 3 gives 100. The last state shows the bar reset and
        // the busy sign cleared.
        QCOMPARE(seen, QStringList({QStringLiteral("Processing: a.mp4 at 33, busy"),
                                    QStringLiteral("Processing: b.mp4 at 66, busy"),
                                    QStringLiteral("Processing: c.mp4 at 100, busy"),
                                    QStringLiteral("Progress Bar at 0")}));
        QCOMPARE(encoder.calls().size(), 3);
        QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
        QVERIFY(!batch.isConverting);
    }

    void failedFilesAreNamed() {
        Batch batch;
        // The script picks its behaviour from words in the source name: each failing kind becomes
        // one reason in the message, and any other name gets a whole AVI.
        const StandInEncoder encoder =
            batch.standIn(QStringLiteral("case \"$src\" in\n"
                                         "  *exit2*) exit 2;;\n"
                                         "  *killed*) kill -KILL $$;;\n"
                                         "  *nothing*) exit 0;;\n"
                                         "  *empty*) : > \"$out\"; exit 0;;\n"
                                         // Cut short as a full disk leaves it, or not AVI.
                                         "  *cut*) write_whole_avi; printf more >> \"$out\";;\n"
                                         "  *garbage*) printf x > \"$out\";;\n"
                                         "  *) write_whole_avi;;\n"
                                         "esac"));
        const QString out = batch.workFolder(QStringLiteral("out"));
        const QStringList names = {"good1.mp4", "exit2.mp4", "killed.mp4",  "nothing.mp4",
                                   "empty.mp4", "cut.mp4",   "garbage.mp4", "good2.mp4"};
        QStringList sources;
        for (const QString& name : names)
            sources.append(batch.makeFile(QStringLiteral("videos/") + name));
        batch.list.addMany(sources);
        batch.choose(Save::ToFolder, out);

        batch.run();

        // Every file is tried even after failures, so all 8 calls happen.
        QCOMPARE(encoder.calls().size(), 8);
        // Each failed file by its full path, so that files of the same name can be told apart.
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n6 of 8 file(s) could not be converted:\n") +
                             sources[1] + ": the encoder failed with exit code 2\n" + sources[2] +
                             ": the encoder was stopped by signal 9 (Killed)\n" + sources[3] +
                             ": the encoder wrote no output file\n" + sources[4] +
                             ": the encoder wrote no output file\n" + sources[5] + ": the output " +
                             out + "/cut.avi is incomplete (is the disk full?)\n" + sources[6] +
                             ": the output " + out +
                             "/garbage.avi is incomplete (is the disk "
                             "full?)"});
        QVERIFY(!batch.isConverting);
    }

    void encoderThatCannotStartIsAFailedFile() {
        Batch batch;
        // Executable, but its interpreter does not exist: the start itself fails.
        QFile::remove(batch.encoderPath());
        batch.makeFile(QStringLiteral("program/mencoder"), "#!/no/such/interpreter\n");
        // Owner read and execute only, so the file runs but names an interpreter that does not
        // exist.
        QFile(batch.encoderPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString source = batch.makeFile(QStringLiteral("videos/a.mp4"));
        batch.list.add(source);
        batch.choose(Save::BesideSource);

        batch.run();

        // The start failure is one failed file with the system's error text, and the batch still
        // ends with "Done.".
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n1 of 1 file(s) could not be converted:\n") +
                             source +
                             ": the encoder could not be started (No such file or directory)"});
    }

    void longFailureListIsCut() {
        Batch batch;
        const StandInEncoder encoder = batch.standIn(QStringLiteral("exit 1"));
        // Splitting on newlines turns the blank line after "Done." into an empty string.
        QStringList expected = {QStringLiteral("Done."), QString(),
                                QStringLiteral("23 of 23 file(s) could not be converted:")};
        for (int i = 1; i <= 23; ++i) {
            const QString source = batch.makeFile(QStringLiteral("videos/f%1.mp4").arg(i));
            batch.list.add(source);
            // Only the first 20 failures are listed; the remaining 3 are counted in one closing
            // line.
            if (i <= 20)
                expected.append(source + QStringLiteral(": the encoder failed with exit code 1"));
        }
        expected.append(QStringLiteral("and 3 more"));
        batch.choose(Save::BesideSource);

        batch.run();

        QCOMPARE(encoder.calls().size(), 23);
        QCOMPARE(batch.told.value(0).split(QLatin1Char('\n')), expected);
    }

    void outputThatIsTheSourceIsRefused_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("save");
        QTest::addColumn<QString>("folder");
        // The output clip.avi beside itself is its own source.
        QTest::newRow("avi beside itself") << "videos/clip.avi" << int(Save::BesideSource) << "";
        // clip.AVI is also refused, as its output clip.avi is counted as the same file despite the
        // letter case.
        QTest::newRow("other letter case") << "videos/clip.AVI" << int(Save::BesideSource) << "";
        QTest::newRow("into its own folder")
            << "videos/clip.avi" << int(Save::ToFolder) << "videos";
        QTest::newRow("neither option") << "videos/clip.avi" << int(Save::Neither) << "videos";
        // The output folder is a link to the source's folder, so the output path only resolves to
        // the source.
        QTest::newRow("through a linked folder")
            << "videos/clip.avi" << int(Save::ToFolder) << "link";
    }
    void outputThatIsTheSourceIsRefused() {
        QFETCH(QString, source);
        QFETCH(int, save);
        QFETCH(QString, folder);
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        // The source's contents must still read "precious" after the refusal.
        const QString sourcePath = batch.makeFile(source, "precious");
        // The link is made for every row but only the last row uses it.
        QFile::link(batch.root.filePath(QStringLiteral("videos")),
                    batch.root.filePath(QStringLiteral("link")));
        batch.list.add(sourcePath);
        batch.choose(Save(save), folder.isEmpty() ? QString() : batch.root.filePath(folder));

        batch.run();

        QVERIFY(encoder.calls().isEmpty());
        QCOMPARE(ReadAll(sourcePath), QByteArray("precious"));
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n1 of 1 file(s) could not be converted:\n") +
                             sourcePath +
                             QStringLiteral(": its output would replace the file itself, so it "
                                            "was left as it is")});
    }

    void sameOutputTwiceKeepsTheFirst() {
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        const QString out = batch.workFolder(QStringLiteral("out"));
        // Both clip.mp4 files map to out/clip.avi, and the second of them is the one refused.
        const QString first = batch.makeFile(QStringLiteral("a/clip.mp4"));
        const QString second = batch.makeFile(QStringLiteral("b/clip.mp4"));
        const QString other = batch.makeFile(QStringLiteral("b/other.mp4"));
        batch.list.addMany({first, second, other});
        batch.choose(Save::ToFolder, out);

        batch.run();

        // Two calls, for first and other; the second clip.mp4 never reached the encoder.
        QCOMPARE(encoder.calls().size(), 2);
        QCOMPARE(SourceOf(encoder.calls()[1]), other);
        // The trace shows that out/clip.avi still holds the first source's output.
        QCOMPARE(TraceIn(out + QStringLiteral("/clip.avi")), first.toUtf8());
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n1 of 3 file(s) could not be converted:\n") +
                             second + QStringLiteral(": its output ") + out +
                             QStringLiteral("/clip.avi was already written by an earlier "
                                            "file of this batch, and was kept")});
    }

    void listedFileIsNeverWrittenOver_data() {
        QTest::addColumn<int>("save");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("listedAs"); // how the AVI is listed, relative to the root
        // The AVI the first entry would write is itself in the list, by a path that may differ
        // from the output's as written.
        QTest::newRow("beside the source") << int(Save::BesideSource) << ""
                                           << "videos/clip.avi";
        QTest::newRow("in the output folder") << int(Save::ToFolder) << "out"
                                              << "out/clip.avi";
        QTest::newRow("listed through a linked folder") << int(Save::BesideSource) << ""
                                                        << "link/clip.avi";
        QTest::newRow("listed in other letter case") << int(Save::BesideSource) << ""
                                                     << "videos/CLIP.AVI";
    }
    void listedFileIsNeverWrittenOver() {
        QFETCH(int, save);
        QFETCH(QString, folder);
        QFETCH(QString, listedAs);
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        const QString source = batch.makeFile(QStringLiteral("videos/clip.mp4"));
        // An older AVI is put where the source's output would go, so the test can tell whether it
        // was replaced.
        const QString avi = save == int(Save::ToFolder)
                                ? batch.makeFile(QStringLiteral("out/clip.avi"), "older")
                                : batch.makeFile(QStringLiteral("videos/clip.avi"), "older");
        QFile::link(batch.root.filePath(QStringLiteral("videos")),
                    batch.root.filePath(QStringLiteral("link")));
        const QString listed = batch.root.filePath(listedAs);
        batch.list.addMany({source, listed});
        batch.choose(Save(save), folder.isEmpty() ? QString() : batch.root.filePath(folder));

        batch.run();

        QCOMPARE(ReadAll(avi), QByteArray("older"));
        // The encoder either never ran, or its first run was not for the source whose output is
        // listed.
        QVERIFY(encoder.calls().isEmpty() || SourceOf(encoder.calls().first()) != source);
        const QString message = batch.told.value(0);
        // The message names the listed entry as it was written, through the link or in other
        // letter case.
        QVERIFY2(message.contains(source + QStringLiteral(": its output would replace ") + listed +
                                  QStringLiteral(", which is in the list; nothing was "
                                                 "written")),
                 qPrintable(message));
    }

    void outputThatIsNoPlainFileIsRefused_data() {
        QTest::addColumn<QString>("kind");
        // An empty reason marks the row where the old plain file is replaced as usual.
        QTest::addColumn<QString>("reason"); // after "its output <path>"
        QTest::newRow("a link to another file")
            << "link"
            << " is a symbolic link, which is not followed; nothing was written";
        QTest::newRow("a dangling link")
            << "dangling"
            << " is a symbolic link, which is not followed; nothing was written";
        QTest::newRow("a folder") << "folder"
                                  << " is a folder; nothing was written";
        QTest::newRow("a named pipe") << "fifo"
                                      << " is not a plain file; nothing was written";
        QTest::newRow("an older plain file") << "plain"
                                             << "";
    }
    void outputThatIsNoPlainFileIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Batch batch;
        const StandInEncoder encoder = batch.standIn(WriteOutput);
        const QString out = batch.workFolder(QStringLiteral("out"));
        const QString source = batch.makeFile(QStringLiteral("videos/clip.mp4"));
        // Lies outside the output folder, so a followed link would change it.
        const QString victim = batch.makeFile(QStringLiteral("elsewhere/victim"), "precious");
        const QString output = out + QStringLiteral("/clip.avi");
        // The output path is made into each kind of entry before the batch.
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(victim, output));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(batch.root.filePath(QStringLiteral("nowhere")), output));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(output));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(output).constData(), 0600), 0);
        else
            batch.makeFile(QStringLiteral("out/clip.avi"), "older");
        batch.list.add(source);
        batch.choose(Save::ToFolder, out);

        batch.run();

        // The victim keeps its contents, and the dangling link's target was not created.
        QCOMPARE(ReadAll(victim), QByteArray("precious"));
        QVERIFY(!QFile::exists(batch.root.filePath(QStringLiteral("nowhere"))));
        if (reason.isEmpty()) {
            // A plain file left from before is replaced, as it always was.
            QCOMPARE(TraceIn(output), source.toUtf8());
            QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
            return;
        }
        QVERIFY(encoder.calls().isEmpty());
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n1 of 1 file(s) could not be converted:\n") +
                             source + QStringLiteral(": its output ") + output + reason});
    }

    // The folder text is read for each file; one that no longer names a folder sends nothing
    // elsewhere, least of all to the root folder.
    void outputFolderIsCheckedForEachFile_data() {
        QTest::addColumn<QString>("changedTo"); // relative to the root; "-" for empty text
        QTest::newRow("emptied") << "-";
        QTest::newRow("a missing folder") << "missing";
        QTest::newRow("a file") << "videos/a.mp4";
    }
    void outputFolderIsCheckedForEachFile() {
        QFETCH(QString, changedTo);
        Batch batch;
        // The held encoder keeps the first file waiting until its callback has run.
        HeldEncoder encoder(batch.encoderPath(), batch.workFolder(QStringLiteral("signals")));
        const QString out = batch.workFolder(QStringLiteral("out"));
        const QString text =
            changedTo == QLatin1String("-") ? QString() : batch.root.filePath(changedTo);
        const QStringList sources = {batch.makeFile(QStringLiteral("videos/a.mp4")),
                                     batch.makeFile(QStringLiteral("videos/b.mp4"))};
        batch.list.addMany(sources);
        batch.choose(Save::ToFolder, out);
        // The folder text changes while the first file converts, so only the second file sees the
        // new text.
        encoder.whileFirstFileWaits([&] { batch.choice.folderText = text; });

        batch.run();

        QVERIFY(encoder.ran());
        // Only the first file was converted, and the second failed with the folder text quoted as
        // given, so emptied text shows as "".
        QCOMPARE(encoder.convertedSources(), QStringList{sources[0]});
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n1 of 2 file(s) could not be converted:\n") +
                             sources[1] + QStringLiteral(": the output folder \"") + text +
                             QStringLiteral("\" does not exist")});
    }

    void repeatedEntriesAreConvertedOnce() {
        Batch batch;
        const StandInEncoder encoder = batch.standIn(
            QStringLiteral("case \"$src\" in *bad*) exit 1;; *) write_whole_avi;; esac"));
        const QString clip = batch.makeFile(QStringLiteral("videos/clip.mp4"));
        const QString bad = batch.makeFile(QStringLiteral("videos/bad.mp4"));
        const QString other = batch.makeFile(QStringLiteral("videos/other.mp4"));
        QFile::link(batch.root.filePath(QStringLiteral("videos")),
                    batch.root.filePath(QStringLiteral("link")));
        const QString sameThroughLink = batch.root.filePath(QStringLiteral("link/clip.mp4"));
        // The list holds clip, bad, clip, other, bad, and clip again through a link, six entries
        // for three distinct files.
        batch.list.addMany({clip, bad, clip, other, bad, sameThroughLink});
        batch.choose(Save::BesideSource);

        batch.run();

        // Three calls: clip, bad and other, each once.
        QCOMPARE(encoder.calls().size(), 3);
        // A failed file is named under its failure, and its further entry under its own heading.
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\n1 of 3 file(s) could not be converted:\n") +
                             bad +
                             QStringLiteral(": the encoder failed with exit code 1\n\n"
                                            "listed more than once, converted once:\n") +
                             clip + QLatin1Char('\n') + sameThroughLink +
                             QStringLiteral("\n\nlisted more than once, failed once and not tried "
                                            "again:\n") +
                             bad});
    }

    // Entries removed while the batch waits are skipped; nothing is converted in their place.
    void listClearedDuringTheBatch() {
        Batch batch;
        HeldEncoder encoder(batch.encoderPath(), batch.workFolder(QStringLiteral("signals")));
        const QString out = batch.workFolder(QStringLiteral("out"));
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
            batch.list.add(batch.makeFile(QStringLiteral("videos/") + QLatin1String(name)));
        batch.choose(Save::ToFolder, out);
        encoder.whileFirstFileWaits([&] {
            // Another command has reset the pointer, so the list may be cleared.
            batch.busy = false;
            batch.list.clear();
        });

        batch.run();

        // The held encoder actually ran, so the callback did run before the batch ended.
        QVERIFY(encoder.ran());
        // Only the first file, already running, was converted; the cleared entries were skipped
        // with no failure reported.
        QCOMPARE(encoder.convertedSources().size(), 1);
        QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
        QVERIFY(!batch.busy);
        QVERIFY(!batch.isConverting);
    }

    // Entries added during a batch are not converted in it, but count in the bar position.
    void entriesAddedDuringTheBatch() {
        Batch batch;
        HeldEncoder encoder(batch.encoderPath(), batch.workFolder(QStringLiteral("signals")));
        const QString out = batch.workFolder(QStringLiteral("out"));
        const QStringList listed = {batch.makeFile(QStringLiteral("videos/a.mp4")),
                                    batch.makeFile(QStringLiteral("videos/b.mp4"))};
        batch.list.addMany(listed);
        batch.choose(Save::ToFolder, out);
        encoder.whileFirstFileWaits([&] {
            batch.list.addMany({batch.makeFile(QStringLiteral("videos/c.mp4")),
                                batch.makeFile(QStringLiteral("videos/d.mp4"))});
        });
        QList<int> positions;
        // Records the position of every file's caption except a.mp4's.
        batch.bar.captionWritten = [&] {
            if (batch.bar.caption().startsWith(QStringLiteral("Processing: ")) &&
                !batch.bar.caption().endsWith(QStringLiteral("a.mp4")))
                positions.append(batch.bar.position());
        };

        batch.run();

        QVERIFY(encoder.ran());
        // Only the two files listed at the start were converted.
        QCOMPARE(encoder.convertedSources(), listed);
        // The second file of four, not of two.
        QVERIFY(!positions.isEmpty());
        // b.mp4 is the second of four entries, 2 times 100 divided by 4 giving 50; counting only
        // the two it started with would give 100.
        QCOMPARE(positions.first(), 50);
    }

    void secondStartDuringTheBatchDoesNothing() {
        Batch batch;
        HeldEncoder encoder(batch.encoderPath(), batch.workFolder(QStringLiteral("signals")));
        const QString out = batch.workFolder(QStringLiteral("out"));
        batch.list.addMany({batch.makeFile(QStringLiteral("videos/a.mp4")),
                            batch.makeFile(QStringLiteral("videos/b.mp4"))});
        batch.choose(Save::ToFolder, out);
        int callsAtSecondStart = -1;
        encoder.whileFirstFileWaits([&] {
            // Starts the batch again from inside the running one, while the first file waits.
            batch.run();
            callsAtSecondStart = static_cast<int>(encoder.convertedSources().size());
        });

        batch.run();

        QVERIFY(encoder.ran());
        // The second start converted nothing, as only the first file had run by then.
        QCOMPARE(callsAtSecondStart, 1);
        // The first run still went on to convert both files, and told "Done." once.
        QCOMPARE(encoder.convertedSources().size(), 2);
        QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
        QVERIFY(!batch.isConverting);
    }
};

QTEST_MAIN(TestWindowBatch)
#include "test_window_batch.moc"
