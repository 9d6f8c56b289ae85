#pragma once

#include <QString>

// The behaviour of a stand-in encoder that holds its files until the test lets them go, so that
// the test can act while files convert. Each run marks "NAME.started" in the marks folder (NAME
// being its source's file name), waits while its file is held, writes a whole AVI and marks
// "NAME.done". A file is held when the test holds it or every file, until the test releases it
// or every file; the wait has a limit only so that a broken test cannot leave it waiting for
// ever.
class HeldStandIn {
public:
    enum class Progress {
        Silent,
        // Tells some progress before it marks its start and a good deal more once let go, as an
        // encoder does: one whose progress went into a broken pipe would die before its file is
        // whole.
        Told,
    };

    // The marks go to the folder, which is made if need be.
    explicit HeldStandIn(QString marks);

    // The stand-in's behaviour, for a StandInEncoder.
    QString behaviour(Progress progress = Progress::Silent) const;

    void holdAll() const;
    void hold(const QString& name) const;
    void releaseAll() const;
    void release(const QString& name) const;

    // The marks of one file's run.
    QString started(const QString& name) const;
    QString done(const QString& name) const;
    // True once any file's run has started.
    bool anyStarted() const;

    const QString& marks() const { return m_marks; }

private:
    QString m_marks;
};
