#include "app/form1.h"
#include "platform/qt_prompts.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtPrompts prompts;
    SettingsStore settings(SettingsStore::UserStorePath());
    // Closing the window ends the process at once, whatever is in progress.
    Form1 window({prompts, settings, QCoreApplication::applicationDirPath(),
                  [] { std::_Exit(EXIT_SUCCESS); }});
    prompts.setOwner(&window);
    window.Form_Load();
    window.showCentred();
    return QApplication::exec();
}
