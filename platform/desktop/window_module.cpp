/*
 * Finds the window's library beside the real executable, resolves its entry and hands it the
 * arguments; a failure to load prints a message and answers failure.
 */
#include "platform/desktop/window_module.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr char ModuleName[] = "window/reelwright-window.so";
constexpr char EntryName[] = "reelwright_run_window";
} // namespace

int RunWindowModule(int& argc, char* argv[]) {
    // The executable itself, wherever a link to it was started from.
    const QString folder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    QLibrary module(folder + QLatin1Char('/') + QLatin1String(ModuleName));
    const auto entry = reinterpret_cast<WindowEntry>(module.resolve(EntryName));
    // resolve loads the library itself, so a missing file and a missing entry both end up here.
    if (!entry) {
        std::fprintf(stderr,
                     "The window could not be opened: its library could not be loaded (%s). "
                     "Install the program again.\n",
                     qPrintable(module.errorString()));
        return EXIT_FAILURE;
    }
    return entry(&argc, argv);
}
