#include "app/window_main.h"

#include "app/form1.h"
#include "app/open_paths.h"
#include "app/qt_translations.h"
#include "platform/desktop/qt_prompts.h"
#include "platform/desktop/start_up_warm_up.h"
#include "platform/desktop/window_end_watch.h"
#include "platform/system/app_error.h"
#include "platform/system/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <cstdlib>
#include <cstring>

namespace {
// The paths to open in the window: every argument Qt has not taken for itself, except options
// before a "--".
QStringList PathArguments(int argc, char* argv[]) {
    QStringList paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && std::strcmp(argv[i], "--") == 0)
            optionsEnded = true;
        else if (optionsEnded || argv[i][0] != '-')
            paths.append(QFile::decodeName(argv[i]));
    }
    return paths;
}
} // namespace

int RunWindow(int& argc, char* argv[]) {
    // The font configuration and the session bus are made ready while the application connects
    // to the display.
    StartUpWarmUp warmUp;
    QApplication application(argc, argv);
    InstallQtTranslations(application, QLocale::system());
    warmUp.wait();
    QtPrompts prompts;
    SettingsStore settings(SettingsStore::UserStorePath());
    // What start-up stores reaches the disk once the window is up.
    settings.holdWrites();
    // Closing the window ends the process at once, whatever is in progress.
    // The program folder in the system's own form, as its paths are shown and given to the encoder.
    Form1 window({prompts, settings,
                  QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                  [] { std::_Exit(EXIT_SUCCESS); }});
    prompts.setOwner(&window);
    window.Form_Load();
    window.showCentred();
    QTimer::singleShot(0, &window, [&settings, &prompts, &window] {
        try {
            settings.releaseWrites();
        } catch (const AppError& error) {
            prompts.showMessage(window.shortTitle(), error.description(),
                                Prompts::Icon::Exclamation);
        }
    });
    // A window destroyed by force ends the program as closing it does.
    const WindowEndWatch windowEnd(window, window.services().endProcess);
    // Files opened with the program from the desktop are added once the window is up, as if
    // dropped on its list.
    const QStringList paths = PathArguments(argc, argv);
    if (!paths.isEmpty())
        QTimer::singleShot(0, &window, [&window, paths] { OpenPathsInWindow(window, paths); });
    return QApplication::exec();
}
