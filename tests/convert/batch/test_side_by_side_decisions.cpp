/*
 * Builds small trees of clips whose lists hold name clashes, hard and symbolic links, listed
 * outputs, repeats and failures. Each list runs through the window's batch and through the command
 * line with one and with four jobs, and all three must give the same outcomes. MakeLayout builds a
 * fresh tree for every run, so no run sees the outputs of an earlier one. WindowOutcomes and
 * CommandLineOutcomes turn the closing message and the printed lines into one sorted form, with
 * the tree's folder replaced by ROOT before comparing. After each run no .part file may remain, an
 * older output must stand, and each converted source must have an output with streams.
 */
#include "convert/batch/output_naming.h"
#include "support/batch_fixture.h"
#include "support/command_line_run.h"
#include "support/media.h"

#include <QDirIterator>
#include <QtTest>
#include <unistd.h>

namespace {
// Lists that try to make files run side by side decide otherwise than one after the other.
enum class Layout {
    // Two sources named a.mp4 in different folders share the output out/a.avi, with b.mp4 listed
    // between them so the clash is not in adjacent entries.
    SameNamesInTwoFolders,
    // s.mp4 is also reached through a hard link and a relative symbolic link, both listed after
    // it, and one unrelated clip follows.
    HardLinkAndSymlinkToOneSource,
    // Before the batch, out/a.avi and out/b.avi are one file under two names, so writing either
    // output changes the other.
    HardLinkedOutputs,
    // l.mp4 is a symbolic link to src/a.avi, which exists only after the first entry is converted
    // beside its source.
    SourceLinkedToAnotherOutput,
    // out/a.avi is both a listed clip and the output of src/a.mp4 when saving to the output
    // folder.
    OutputIsListed,
    // p.mp4 and a file that is not a video are each listed twice, and q.mp4 comes last.
    RepeatsAndAFailure,
    // out/broken.avi exists before the batch and its source cannot be encoded, so the failure must
    // leave it untouched.
    OlderOutputAndAFailure
};

// Written into out/broken.avi before the batch and compared with it afterwards by
// OlderOutputStands, so both uses read this one constant.
constexpr char OlderOutput[] = "an older output";

// Makes the parent folders first, because the layouts place clips in folders that do not exist
// yet.
QString MakeClipAt(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // Answers an empty string when the clip could not be made, and that empty string then stands
    // in the list as an entry.
    return MakeMp4(path) ? path : QString();
}

// Makes the layout's files under root and answers its list, in order.
QStringList MakeLayout(Layout layout, const QString& root) {
    const QString src = root + QStringLiteral("/src/");
    const QString out = root + QStringLiteral("/out/");
    // The output folder is made for every layout, including those that put nothing in it in
    // advance.
    QDir().mkpath(out);
    switch (layout) {
    case Layout::SameNamesInTwoFolders:
        return {MakeClipAt(src + QStringLiteral("x/a.mp4")),
                MakeClipAt(src + QStringLiteral("b.mp4")),
                MakeClipAt(src + QStringLiteral("y/a.mp4"))};
    case Layout::HardLinkAndSymlinkToOneSource: {
        const QString source = MakeClipAt(src + QStringLiteral("s.mp4"));
        ::link(QFile::encodeName(source).constData(),
               QFile::encodeName(src + QStringLiteral("hard.mp4")).constData());
        // The target is relative, so it resolves from src to src/s.mp4; POSIX link above makes the
        // hard link, since QFile::link makes only symbolic links.
        QFile::link(QStringLiteral("s.mp4"), src + QStringLiteral("sym.mp4"));
        // The original is listed first, so both links are the later entries and are reported as
        // repeated rather than converted.
        return {source, src + QStringLiteral("hard.mp4"), src + QStringLiteral("sym.mp4"),
                MakeClipAt(src + QStringLiteral("other.mp4"))};
    }
    case Layout::HardLinkedOutputs: {
        // out/a.avi is written first and then hard linked as out/b.avi; the expected outcome has
        // b.mp4 fail as already written by a.mp4.
        QFile old(out + QStringLiteral("a.avi"));
        if (old.open(QIODevice::WriteOnly))
            old.write("an older file with two names");
        old.close();
        ::link(QFile::encodeName(out + QStringLiteral("a.avi")).constData(),
               QFile::encodeName(out + QStringLiteral("b.avi")).constData());
        return {MakeClipAt(src + QStringLiteral("a.mp4")),
                MakeClipAt(src + QStringLiteral("b.mp4"))};
    }
    case Layout::SourceLinkedToAnotherOutput: {
        const QString clip = MakeClipAt(src + QStringLiteral("a.mp4"));
        // The link leads nowhere until the first file's output is written.
        QFile::link(QStringLiteral("a.avi"), src + QStringLiteral("l.mp4"));
        // The data row for this layout saves beside the source, which is what puts a.mp4's output
        // where l.mp4 points.
        return {clip, src + QStringLiteral("l.mp4")};
    }
    case Layout::OutputIsListed:
        // The listed out/a.avi is a real clip; the expected outcome refuses both it and src/a.mp4,
        // whose output it would be, while c.mp4 converts.
        return {MakeClipAt(src + QStringLiteral("a.mp4")),
                MakeClipAt(out + QStringLiteral("a.avi")),
                MakeClipAt(src + QStringLiteral("c.mp4"))};
    case Layout::RepeatsAndAFailure: {
        const QString clip = MakeClipAt(src + QStringLiteral("p.mp4"));
        QFile broken(src + QStringLiteral("broken.mp4"));
        if (broken.open(QIODevice::WriteOnly))
            broken.write("not a video");
        broken.close();
        // Each of the two files appears twice, and broken.mp4 holds only text, so its one encoder
        // run fails with exit code 1.
        return {clip, broken.fileName(), clip, broken.fileName(),
                MakeClipAt(src + QStringLiteral("q.mp4"))};
    }
    case Layout::OlderOutputAndAFailure: {
        // Made here because no MakeClipAt call runs before broken.mp4 is written into src.
        QDir().mkpath(src);
        // older and broken are not closed explicitly; their destructors close and flush them when
        // the case returns, before the batch starts.
        QFile older(out + QStringLiteral("broken.avi"));
        if (older.open(QIODevice::WriteOnly))
            older.write(OlderOutput);
        QFile broken(src + QStringLiteral("broken.mp4"));
        if (broken.open(QIODevice::WriteOnly))
            broken.write("not a video");
        return {broken.fileName(), MakeClipAt(src + QStringLiteral("good.mp4"))};
    }
    }
    // Reached only by an int that names no Layout, and answers an empty list.
    return {};
}

// What the window's closing message tells of each entry, as "converted SOURCE",
// "failed SOURCE: REASON" and "repeated SOURCE". Entries it does not name converted.
QStringList WindowOutcomes(const QString& message, const QStringList& entries) {
    QStringList outcomes;
    QStringList failedSources;
    QStringList repeated;
    // The first section, before the first blank line, is the "Done." line and is skipped; every
    // later section is a heading followed by one line per file.
    const QStringList sections = message.split(QStringLiteral("\n\n"));
    for (const QString& section : sections.mid(1)) {
        QStringList lines = section.split(QLatin1Char('\n'));
        const QString heading = lines.takeFirst();
        for (const QString& line : lines) {
            if (heading.endsWith(QStringLiteral("could not be converted:"))) {
                outcomes.append(QStringLiteral("failed ") + line);
                // A failure line reads "SOURCE: REASON", so the text before the first ": " is the
                // source, which is then not counted as converted.
                failedSources.append(line.section(QStringLiteral(": "), 0, 0));
            } else if (heading.startsWith(QStringLiteral("listed more than once"))) {
                outcomes.append(QStringLiteral("repeated ") + line);
                // A line under a repeat heading holds only the source, and each such line takes
                // one of that entry's listings out of the converted count.
                repeated.append(line);
            }
        }
    }
    // Each distinct entry that did not fail counts once as converted per listing, minus its repeat
    // lines. In the repeats layout p.mp4 is listed 2 times and named repeated once, giving one
    // "converted"; q.mp4 gives one; broken.mp4 gives none.
    QStringList counted;
    for (const QString& entry : entries) {
        if (failedSources.contains(entry) || counted.contains(entry))
            continue;
        counted.append(entry);
        for (qsizetype i = entries.count(entry) - repeated.count(entry); i > 0; --i)
            outcomes.append(QStringLiteral("converted ") + entry);
    }
    // Sorting makes the comparison blind to the order of sections and entries; the expected lists
    // are written in this sorted order.
    outcomes.sort();
    return outcomes;
}

// The same from the command line's lines.
QStringList CommandLineOutcomes(const QStringList& lines) {
    QStringList outcomes;
    for (const QString& line : lines) {
        // "ok SOURCE -> OUTPUT" becomes "converted SOURCE", since mid(3) drops "ok " and the text
        // before " -> " is kept.
        if (line.startsWith(QStringLiteral("ok ")))
            outcomes.append(QStringLiteral("converted ") +
                            line.mid(3).section(QStringLiteral(" -> "), 0, 0));
        else if (line.startsWith(QStringLiteral("failed ")))
            outcomes.append(line);
        else if (line.startsWith(QStringLiteral("repeated ")))
            outcomes.append(line.section(QStringLiteral(": "), 0, 0));
    }
    outcomes.sort();
    return outcomes;
}

// True unless the layout's older output was lost: a failed conversion leaves it as it was.
bool OlderOutputStands(Layout layout, const QString& root) {
    // Every other layout has no older output, so it passes.
    if (layout != Layout::OlderOutputAndAFailure)
        return true;
    QFile older(root + QStringLiteral("/out/broken.avi"));
    // Also false when the file is gone or cannot be opened, not only when its contents changed.
    return older.open(QIODevice::ReadOnly) && older.readAll() == OlderOutput;
}

// Every file left in the tree that holds a name of this batch's making.
QStringList PartialFiles(const QString& root) {
    QStringList found;
    // Matches names ending in .part anywhere below root, hidden ones included, so an empty answer
    // means no such file was left.
    QDirIterator files(root, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found.append(files.next());
    return found;
}
} // namespace

class TestSideBySideDecisions : public QObject {
    Q_OBJECT
private slots:
    void sameOutcomeHoweverManyEncodersRun_data() {
        // The layout travels as an int and is cast back to Layout in the test.
        QTest::addColumn<int>("layout");
        // True saves beside each source, false saves to ROOT/out.
        QTest::addColumn<bool>("besideSource");
        QTest::addColumn<QStringList>("expected"); // ROOT stands for the layout's folder
        QTest::newRow("same names in two folders")
            << int(Layout::SameNamesInTwoFolders) << false
            << QStringList{QStringLiteral("converted ROOT/src/b.mp4"),
                           QStringLiteral("converted ROOT/src/x/a.mp4"),
                           QStringLiteral("failed ROOT/src/y/a.mp4: its output ROOT/out/a.avi was "
                                          "already written by an earlier file of this batch, and "
                                          "was kept")};
        QTest::newRow("hard link and symlink to one source")
            << int(Layout::HardLinkAndSymlinkToOneSource) << false
            << QStringList{QStringLiteral("converted ROOT/src/other.mp4"),
                           QStringLiteral("converted ROOT/src/s.mp4"),
                           QStringLiteral("repeated ROOT/src/hard.mp4"),
                           QStringLiteral("repeated ROOT/src/sym.mp4")};
        QTest::newRow("outputs that are one file")
            << int(Layout::HardLinkedOutputs) << false
            << QStringList{QStringLiteral("converted ROOT/src/a.mp4"),
                           QStringLiteral("failed ROOT/src/b.mp4: its output ROOT/out/b.avi was "
                                          "already written by an earlier file of this batch, and "
                                          "was kept")};
        // The only row saved beside the source, which is what makes the link in this layout lead
        // to a.mp4's output.
        QTest::newRow("source linked to another file's output")
            << int(Layout::SourceLinkedToAnotherOutput) << true
            << QStringList{QStringLiteral("converted ROOT/src/a.mp4"),
                           QStringLiteral("converted ROOT/src/l.mp4")};
        QTest::newRow("an output that is listed")
            << int(Layout::OutputIsListed) << false
            << QStringList{QStringLiteral("converted ROOT/src/c.mp4"),
                           QStringLiteral("failed ROOT/out/a.avi: its output would replace the "
                                          "file itself, so it was left as it is"),
                           QStringLiteral("failed ROOT/src/a.mp4: its output would replace "
                                          "ROOT/out/a.avi, which is in the list; nothing was "
                                          "written")};
        QTest::newRow("repeats and a failure")
            << int(Layout::RepeatsAndAFailure) << false
            << QStringList{QStringLiteral("converted ROOT/src/p.mp4"),
                           QStringLiteral("converted ROOT/src/q.mp4"),
                           QStringLiteral("failed ROOT/src/broken.mp4: the encoder failed with "
                                          "exit code 1"),
                           QStringLiteral("repeated ROOT/src/broken.mp4"),
                           QStringLiteral("repeated ROOT/src/p.mp4")};
        QTest::newRow("an older output and a failure")
            << int(Layout::OlderOutputAndAFailure) << false
            << QStringList{QStringLiteral("converted ROOT/src/good.mp4"),
                           QStringLiteral("failed ROOT/src/broken.mp4: the encoder failed with "
                                          "exit code 1")};
    }
    void sameOutcomeHoweverManyEncodersRun() {
        QFETCH(int, layout);
        QFETCH(bool, besideSource);
        QFETCH(QStringList, expected);

        // The window's batch, one file after the other.
        Batch batch;
        // The window's run uses its own tree, separate from the command-line trees made below.
        const QString windowRoot = batch.workFolder(QStringLiteral("tree"));
        const QStringList windowEntries = MakeLayout(Layout(layout), windowRoot);
        for (const QString& entry : windowEntries)
            batch.list.add(entry);
        // The output folder text is given even beside the source, where it is not used to place
        // outputs.
        batch.choose(besideSource ? Save::BesideSource : Save::ToFolder,
                     windowRoot + QStringLiteral("/out"));
        batch.run();
        // The window tells exactly one closing message, and WindowOutcomes reads that one.
        QCOMPARE(batch.told.size(), 1);
        QCOMPARE(WindowOutcomes(batch.told.first(), windowEntries)
                     .replaceInStrings(windowRoot, QStringLiteral("ROOT")),
                 expected);
        QCOMPARE(PartialFiles(windowRoot), QStringList());
        QVERIFY(OlderOutputStands(Layout(layout), windowRoot));

        // The command line, with one encoder and with several side by side.
        for (const int jobs : {1, 4}) {
            CommandLine command;
            const QString root = command.folder(QStringLiteral("tree"));
            QStringList arguments{QStringLiteral("--convert"), QStringLiteral("--jobs"),
                                  QString::number(jobs)};
            arguments += besideSource ? QStringList{QStringLiteral("--beside-source")}
                                      : QStringList{QStringLiteral("--output-folder"),
                                                    root + QStringLiteral("/out")};
            const CommandRun run = command.run(arguments + MakeLayout(Layout(layout), root));
            // Exit code 1 is accepted because several layouts expect failed files; any other code
            // fails with the run's error text.
            QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.errors));
            QCOMPARE(CommandLineOutcomes(run.lines).replaceInStrings(root, QStringLiteral("ROOT")),
                     expected);
            QCOMPARE(PartialFiles(root), QStringList());
            QVERIFY(OlderOutputStands(Layout(layout), root));
            for (const QString& outcome : expected) {
                if (!outcome.startsWith(QStringLiteral("converted ")))
                    continue;
                // remove(0, 10) drops the 10 characters of "converted ", leaving the source with
                // ROOT put back as the run's folder.
                const QString source =
                    QString(outcome).remove(0, 10).replace(QStringLiteral("ROOT"), root);
                // The output is worked out with the same save choice and folder the run was given.
                const QString output =
                    OutputFor(source, {!besideSource, besideSource, root + QStringLiteral("/out")});
                // The converted output must be a real media file whose streams can be probed; a
                // failure names its path.
                QVERIFY2(!ProbeStreams(output).isEmpty(), qPrintable(output));
            }
        }
    }

    // src/lnk/../a.mp4 with src/lnk leading to ../other/deep opens other/a.mp4, not src/a.mp4:
    // the text alone would take the one file for the other and drop it as repeated.
    void aDotDotAfterALinkGoesUpFromWhereTheLinkLeads_data() {
        // A jobs value of 0 selects the window's batch instead of the command line.
        QTest::addColumn<int>("jobs"); // 0 for the window
        QTest::newRow("window") << 0;
        QTest::newRow("command line, one encoder") << 1;
        QTest::newRow("command line, two encoders") << 2;
    }
    void aDotDotAfterALinkGoesUpFromWhereTheLinkLeads() {
        QFETCH(int, jobs);
        Batch batch;
        CommandLine command;
        // The tree is made in the folder of whichever runner the row uses.
        const QString root = jobs == 0 ? batch.workFolder(QStringLiteral("tree"))
                                       : command.folder(QStringLiteral("tree"));
        const QString near = MakeClipAt(root + QStringLiteral("/src/a.mp4"));
        const QString far = MakeClipAt(root + QStringLiteral("/other/a.mp4"));
        QVERIFY(!near.isEmpty() && !far.isEmpty());
        QVERIFY(QDir().mkpath(root + QStringLiteral("/other/deep")));
        // From src, ../other/deep leads to root/other/deep, so src/lnk/.. is root/other and the
        // second entry names other/a.mp4.
        QVERIFY(QFile::link(QStringLiteral("../other/deep"), root + QStringLiteral("/src/lnk")));
        const QStringList entries{near, root + QStringLiteral("/src/lnk/../a.mp4")};

        if (jobs == 0) {
            for (const QString& entry : entries)
                batch.list.add(entry);
            batch.choose(Save::BesideSource);
            batch.run();
            // A closing message of only "Done." means neither entry failed and neither was taken
            // as a repeat.
            QCOMPARE(batch.told, QStringList{QStringLiteral("Done.")});
        } else {
            const CommandRun run =
                command.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--jobs"),
                                        QString::number(jobs), QStringLiteral("--beside-source")} +
                            entries);
            QCOMPARE(run.exitCode, 0);
            // The second entry is reported under its resolved path, far, not under the text it was
            // listed with; sorting puts other before src.
            QCOMPARE(CommandLineOutcomes(run.lines),
                     (QStringList{QStringLiteral("converted ") + far,
                                  QStringLiteral("converted ") + near}));
        }
        // Both files got an output beside them, proving that each was converted.
        for (const QString& output :
             {root + QStringLiteral("/src/a.avi"), root + QStringLiteral("/other/a.avi")})
            QVERIFY2(!ProbeStreams(output).isEmpty(), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestSideBySideDecisions)
#include "test_side_by_side_decisions.moc"
