#include "support/held_stand_in.h"

#include "support/marker_files.h"

#include <QDir>

namespace {
// Exactly what the encoder's progress looks like does not matter here, only that there is much
// of it.
const char* ProgressBeforeStart = "printf 'Pos: 0.1s 1f (10%%)\\r'\n";
const char* ProgressOnceLetGo =
    "i=0; while [ $i -lt 3000 ]; do printf 'Pos: 1.0s %%df (50%%%%)\\r' "
    "$i; i=$((i+1)); done\n";
} // namespace

HeldStandIn::HeldStandIn(QString marks) : m_marks(std::move(marks)) {
    QDir().mkpath(m_marks);
}

// Progress::Told adds one progress line before the started mark and a long run of progress after
// release; otherwise only the marks and the AVI are written.
QString HeldStandIn::behaviour(Progress progress) const {
    const bool told = progress == Progress::Told;
    // The basename of $src names every per-file mark, so hold-clip.mp4 holds only clip.mp4.
    return QStringLiteral("name=$(basename \"$src\")\n") +
           (told ? QLatin1String(ProgressBeforeStart) : QLatin1String()) +
           QStringLiteral(": > '%1'/\"$name.started\"\n"
                          "i=0\n"
                          "while { [ -e '%1/hold' ] || [ -e '%1'/\"hold-$name\" ]; } &&\n"
                          "  [ ! -e '%1/release' ] && [ ! -e '%1'/\"release-$name\" ] &&\n"
                          "  [ $i -lt 6000 ]; do\n"
                          "  sleep 0.02; i=$((i + 1))\n"
                          "done\n")
               .arg(m_marks) +
           (told ? QLatin1String(ProgressOnceLetGo) : QLatin1String()) +
           QStringLiteral("write_whole_avi\n"
                          ": > '%1'/\"$name.done\"\n")
               .arg(m_marks);
}

void HeldStandIn::holdAll() const {
    // One hold file holds every file; hold(name) holds only the file with that basename.
    TouchFile(m_marks + QStringLiteral("/hold"));
}

void HeldStandIn::hold(const QString& name) const {
    TouchFile(m_marks + QStringLiteral("/hold-") + name);
}

void HeldStandIn::releaseAll() const {
    TouchFile(m_marks + QStringLiteral("/release"));
}

void HeldStandIn::release(const QString& name) const {
    TouchFile(m_marks + QStringLiteral("/release-") + name);
}

QString HeldStandIn::started(const QString& name) const {
    return m_marks + QLatin1Char('/') + name + QStringLiteral(".started");
}

QString HeldStandIn::done(const QString& name) const {
    return m_marks + QLatin1Char('/') + name + QStringLiteral(".done");
}

// True once any file's .started mark exists.
bool HeldStandIn::anyStarted() const {
    return !QDir(m_marks).entryList({QStringLiteral("*.started")}, QDir::Files).isEmpty();
}
