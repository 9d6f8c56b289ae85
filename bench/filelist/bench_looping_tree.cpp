// Adds all files ("*") of trees that hold links back to a folder above them: a generated tree
// with the links that "ln -s . a; ln -s . b" and a "build/Release -> .." make, and /usr/lib.
// Each must end; prints time and peak memory beside find's on the same tree.
#include "filelist/file_list_model.h"
#include "support/find_control.h"
#include "support/find_run.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int Folders = 200;
constexpr int FilesPerFolder = 10;

void Touch(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
        close(fd);
}

void Link(const char* target, const QString& path) {
    if (symlink(target, QFile::encodeName(path).constData()) != 0)
        std::printf("cannot make link %s\n", qPrintable(path));
}

void MakeTree(const QString& root) {
    for (int d = 0; d < Folders; ++d) {
        const QString folder =
            root + QStringLiteral("/lib%1/sub").arg(d % 20) + QStringLiteral("/part%1").arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < FilesPerFolder; ++f)
            Touch(folder + QStringLiteral("/file%1.o").arg(f));
    }
    Link(".", root + QStringLiteral("/a"));
    Link(".", root + QStringLiteral("/b"));
    QDir().mkpath(root + QStringLiteral("/build"));
    Link("..", root + QStringLiteral("/build/Release"));
    Link(".", root + QStringLiteral("/lib3/sub/a"));
    Link(".", root + QStringLiteral("/lib3/sub/b"));
    // An ordinary link to a folder elsewhere in the tree, which is followed.
    Link("../lib1", root + QStringLiteral("/lib2/other"));
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Measure(TestWindow& window, const QString& name, const QString& tree) {
    RunFind(tree); // warms the cache for both
    const FindRun found = RunFind(tree);
    window.form->fileList().clear();
    window.prompts.inputAnswers.enqueue(QStringLiteral("*"));
    window.prompts.folderAnswers.enqueue(tree);
    const long peakBefore = PeakKiB();
    QElapsedTimer clock;
    clock.start();
    Find<QPushButton>(*window.form, "PushButton3")->click();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const long peakAfter = PeakKiB();
    std::printf("%s (%s)\n", qPrintable(name), qPrintable(tree));
    std::printf("  find -type f -readable: %.1f ms, %lld files\n", found.ms,
                static_cast<long long>(found.paths.size()));
    std::printf("  add all with \"*\":      %.1f ms, %lld files, ended: yes; target: ends\n", ms,
                static_cast<long long>(window.form->fileList().count()));
    std::printf("  peak memory: %.1f MiB (%.1f MiB before)\n", double(peakAfter) / 1024,
                double(peakBefore) / 1024);
}
} // namespace

int main(int argc, char** argv) {
    PreferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir work;
    const QString tree = work.filePath(QStringLiteral("tree"));
    MakeTree(tree);

    TestWindow window;
    window.form->SetShortTitle();
    window.form->showCentred();
    QApplication::processEvents();

    Measure(window, QStringLiteral("generated tree with links back up"), tree);
    Measure(window, QStringLiteral("system libraries"), QStringLiteral("/usr/lib"));
    return 0;
}
