#pragma once

#include "app/form1.h"
#include "platform/system/settings_store.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// A main window on scripted dialogs, a throw-away settings file and a temporary program folder
// that holds a link to the real encoder. Closing it records the end instead of ending the test,
// the start-up draw never opens the home page unless a test asks for it, and the desktop session
// is on no bus unless a test gives it one.
struct TestWindow {
    TestWindow();

    QString programFolder() const { return root.filePath(QStringLiteral("program")); }
    QString settingsPath() const { return root.filePath(QStringLiteral("config/Brindleco.ini")); }
    // A folder for the test's own files, created on first use.
    QString workFolder(const QString& name) const;

    QTemporaryDir root;
    ScriptedPrompts prompts;
    std::unique_ptr<SettingsStore> settings;
    bool processEnded = false;
    // Addresses and folders the program asked the desktop to open; nothing really opens.
    QList<QUrl> openedUrls;
    // How often the window asked for the user's attention.
    int attentionAsked = 0;
    std::unique_ptr<Form1> form;
};

// Qt on the offscreen platform, unless the caller chose another one; for programs that measure.
void PreferOffscreenPlatform();
