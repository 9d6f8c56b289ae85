#include "support/held_encoder.h"

#include "support/marker_files.h"

#include <QFileInfo>

HeldEncoder::HeldEncoder(const QString& encoderPath, const QString& signalFolder)
    : m_signalFolder(signalFolder),
      m_encoder(encoderPath, signalFolder + QStringLiteral("/calls.log"),
                // The limit only keeps a broken test from waiting for ever.
                QStringLiteral("if [ ! -e '%1/released' ]; then\n"
                               "  : > '%1/started'; i=0\n"
                               "  while [ ! -e '%1/released' ] && [ $i -lt 600 ]; do\n"
                               "    sleep 0.05; i=$((i + 1)); done\n"
                               "fi\n"
                               "write_whole_avi\n")
                    .arg(signalFolder)) {
    m_watcher.addPath(signalFolder);
}

void HeldEncoder::whileFirstFileWaits(std::function<void()> commands) {
    QObject::connect(
        &m_watcher, &QFileSystemWatcher::directoryChanged, [this, commands = std::move(commands)] {
            if (m_ran || !QFileInfo::exists(m_signalFolder + QStringLiteral("/started")))
                return;
            m_ran = true;
            commands();
            releaseAll();
        });
}

void HeldEncoder::releaseAll() const {
    TouchFile(m_signalFolder + QStringLiteral("/released"));
}

QStringList HeldEncoder::convertedSources() const {
    QStringList sources;
    for (const QStringList& call : m_encoder.calls())
        sources.append(call.value(call.indexOf(QStringLiteral("-o")) - 1));
    return sources;
}
