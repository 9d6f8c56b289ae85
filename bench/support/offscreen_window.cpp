/*
 * Chooses the offscreen platform unless one is set, and builds a window whose callbacks do
 * nothing.
 */
#include "support/offscreen_window.h"

#include <QUrl>

void PreferOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// prompts and settings are declared before form, so both exist when form receives them.
OffscreenWindow::OffscreenWindow(const QString& programFolder, const QString& settingsPath)
    : settings(settingsPath), form(Form1Services{prompts, settings, programFolder, [] {},
                                                 [] { return 1; }, [](const QUrl&) {}}) {}
