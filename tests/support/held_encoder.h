#pragma once

#include "support/held_stand_in.h"
#include "support/stand_in_encoder.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>
#include <functional>

// A stand-in encoder that holds the first file it is given until the test has done what it means
// to do while a file converts. The stand-in marks that it has started and waits; the file system
// tells the test of the mark while the run lets events through, and the test runs its commands
// and lets the stand-in go on to write a whole AVI. Later files are written at once.
class HeldEncoder {
public:
    // The stand-in goes to encoderPath; its marks and its log go to signalFolder.
    HeldEncoder(const QString& encoderPath, const QString& signalFolder);
    HeldEncoder(const HeldEncoder&) = delete;
    HeldEncoder& operator=(const HeldEncoder&) = delete;

    // Runs the commands once, while the first file waits.
    void whileFirstFileWaits(std::function<void()> commands);
    // Lets every file through without waiting, as when the test holds nothing.
    void releaseAll() const;
    // True once the commands have run.
    bool ran() const { return m_ran; }

    // The sources the stand-in was run on, in order.
    QStringList convertedSources() const;
    const StandInEncoder& standIn() const { return m_encoder; }

private:
    HeldStandIn m_held;
    StandInEncoder m_encoder;
    QFileSystemWatcher m_watcher;
    bool m_ran = false;
};
