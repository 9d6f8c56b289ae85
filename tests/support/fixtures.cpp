#include "support/fixtures.h"

#include <QDir>
#include <QFile>

TestWindow::TestWindow() {
    QDir(root.path()).mkpath(QStringLiteral("program"));
    QDir(root.path()).mkpath(QStringLiteral("config"));
    QFile::link(QStringLiteral(REEL_MENCODER_PATH), programFolder() + QStringLiteral("/mencoder"));
    settings = std::make_unique<SettingsStore>(settingsPath());
    form = std::make_unique<Form1>(
        Form1Services{prompts, *settings, programFolder(), [this] { processEnded = true; }});
}

QString TestWindow::workFolder(const QString& name) const {
    const QString path = root.filePath(name);
    QDir().mkpath(path);
    return path;
}
