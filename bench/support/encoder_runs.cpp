/*
 * Starts external commands with posix_spawn, with standard input read from /dev/null and standard
 * output and error written there. They run either one at a time or up to a given number side by
 * side, and the result is true only when each started command exited normally with status 0. The
 * rest are helpers for encoder runs: making numbered MP4 clips, emptying an output folder between
 * runs, and reading this process's own CPU time.
 */
#include "support/encoder_runs.h"

#include "support/media.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
// Starts one command with no input and no output; 0 when it could not start.
pid_t StartDirect(const QString& program, const QStringList& arguments) {
    // The byte arrays must outlive argv, which points into them. argv ends with nullptr, as
    // posix_spawn requires.
    std::vector<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : encoded)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path to the file.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A pid of 0 marks a failed start, since no started child gets pid 0.
    return error == 0 ? pid : 0;
}

// A child ended by a signal fails here, since WIFEXITED is then false.
bool EndedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

bool RunDirect(const QString& program, const QStringList& arguments) {
    const pid_t pid = StartDirect(program, arguments);
    int status = 0;
    return pid != 0 && waitpid(pid, &status, 0) == pid && EndedWell(status);
}

bool RunDirectSideBySide(const QString& program, const QList<QStringList>& commands, int jobs) {
    bool allWell = true;
    int running = 0;
    for (const QStringList& arguments : commands) {
        // When jobs commands are running, it waits for any one child to end before starting the
        // next; with jobs 2 and five commands, at most two run at once. waitpid(-1) takes any
        // child of this process.
        if (running == jobs) {
            int status = 0;
            allWell &= waitpid(-1, &status, 0) > 0 && EndedWell(status);
            --running;
        }
        // A command that fails to start clears allWell but is not counted as running, so no wait
        // is made for it.
        const bool started = StartDirect(program, arguments) != 0;
        allWell &= started;
        running += started ? 1 : 0;
    }
    // The remaining children are waited for here, one by one, until none are left.
    for (; running > 0; --running) {
        int status = 0;
        allWell &= waitpid(-1, &status, 0) > 0 && EndedWell(status);
    }
    return allWell;
}

QStringList MakeClips(const QString& folder, int count) {
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        // The names are clip01, clip02 and so on. The first clip that cannot be made returns an
        // empty list.
        files.append(folder + QStringLiteral("/clip%1.mp4").arg(i, 2, 10, QLatin1Char('0')));
        if (!MakeMp4(files.last()))
            return {};
    }
    return files;
}

void RemoveOutputs(const QString& out) {
    QDir folder(out);
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

// This counts only this process's user and system time, not its children's. For example, 1 s plus
// 500,000 µs gives 1500 ms.
double OwnCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}
