/*
 * Joins a HeldStandIn to a StandInEncoder that runs its behaviour, and watches the signal folder
 * so that the test's commands run once the first file has started.
 */
#include "support/held_encoder.h"

HeldEncoder::HeldEncoder(const QString& encoderPath, const QString& signalFolder)
    : m_held(signalFolder),
      m_encoder(encoderPath, signalFolder + QStringLiteral("/calls.log"), m_held.behaviour()) {
    // Everything is held before any run can start, so the first file waits.
    m_held.holdAll();
    // Folder changes are reported only while the event loop runs.
    m_watcher.addPath(signalFolder);
}

void HeldEncoder::whileFirstFileWaits(std::function<void()> commands) {
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                     [this, commands = std::move(commands)] {
                         // Other marks and log writes also change the folder, so the commands wait
                         // for the first change after a .started mark exists, and m_ran keeps them
                         // to one run.
                         if (m_ran || !m_held.anyStarted())
                             return;
                         m_ran = true;
                         commands();
                         // Releasing everything after the commands lets this file and every later
                         // one finish.
                         releaseAll();
                     });
}

void HeldEncoder::releaseAll() const {
    m_held.releaseAll();
}

QStringList HeldEncoder::convertedSources() const {
    QStringList sources;
    for (const QStringList& call : m_encoder.calls())
        sources.append(call.value(call.indexOf(QStringLiteral("-o")) - 1));
    return sources;
}
