#include "support/fixtures.h"

#include "support/dbus_program_session.h"
#include "support/program_assets.h"

#include <QDir>
#include <QFile>

// Sets up TestWindow: every service the window uses is replaced by one that records what happened,
// and the window is built last.
TestWindow::TestWindow() {
    LinkProgramTools(programFolder());
    // The settings file lives under config, so that folder must exist before the store is made.
    QDir(root.path()).mkpath(QStringLiteral("config"));
    settings = std::make_unique<SettingsStore>(settingsPath());
    // Ending the process only sets processEnded, so closing the window leaves the test running.
    Form1Services services{prompts, *settings, programFolder(), [this] { processEnded = true; }};
    // The start-up draw always returns 1.
    services.drawOneToHundred = [] { return 1; };
    services.openUrl = [this](const QUrl& url) { openedUrls.append(url); };
    // A connection looked up by a name that was never connected, so the desktop session reaches no
    // real bus.
    const auto noBus = [] { return QDBusConnection(QStringLiteral("no bus")); };
    services.desktopSession = ProgramDesktopSession(noBus, noBus);
    services.askForAttention = [this](QWidget*) { ++attentionAsked; };
    form = std::make_unique<Form1>(std::move(services));
}

QString TestWindow::workFolder(const QString& name) const {
    const QString path = root.filePath(name);
    QDir().mkpath(path);
    return path;
}

void PreferOffscreenPlatform() {
    // Set only when the variable is unset or empty, so a platform the caller chose wins; it has
    // effect only if called before the Qt application is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
