#include "support/fixtures.h"

#include <QDir>
#include <QFile>

TestWindow::TestWindow()
    : m_programFolder(root.filePath(QStringLiteral("program"))),
      m_settingsPath(root.filePath(QStringLiteral("config/Brindleco.ini"))) {
    QDir(root.path()).mkpath(QStringLiteral("program"));
    QDir(root.path()).mkpath(QStringLiteral("config"));
    QFile::link(QStringLiteral(REEL_MENCODER_PATH), programFolder() + QStringLiteral("/mencoder"));
    build();
}

TestWindow::TestWindow(const QString& programFolder, const QString& settingsPath)
    : m_programFolder(programFolder), m_settingsPath(settingsPath) {
    build();
}

void TestWindow::build() {
    settings = std::make_unique<SettingsStore>(m_settingsPath);
    Form1Services services{prompts, *settings, programFolder(), [this] { processEnded = true; }};
    services.drawOneToHundred = [] { return 1; };
    services.openUrl = [this](const QUrl& url) { openedUrls.append(url); };
    form = std::make_unique<Form1>(std::move(services));
}

QString TestWindow::workFolder(const QString& name) const {
    const QString path = root.filePath(name);
    QDir().mkpath(path);
    return path;
}

void PreferOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
