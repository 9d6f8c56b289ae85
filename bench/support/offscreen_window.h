#pragma once

#include "app/form1.h"
#include "platform/settings_store.h"
#include "support/scripted_prompts.h"

// Qt on the offscreen platform, unless the caller chose another one.
void PreferOffscreenPlatform();

// A main window on scripted dialogs and the given settings file, for measuring. It never opens
// anything on the desktop, and closing it ends nothing.
struct OffscreenWindow {
    OffscreenWindow(const QString& programFolder, const QString& settingsPath);

    ScriptedPrompts prompts;
    SettingsStore settings;
    Form1 form;
};
