/*
 * Runs find on the tree with no time limit and returns the time taken, up to reading its output,
 * with that output split into non-empty lines, one path each.
 */
#include "support/find_run.h"

#include <QElapsedTimer>
#include <QProcess>

FindRun RunFind(const QString& tree) {
    QElapsedTimer clock;
    clock.start();
    QProcess find;
    find.start(QStringLiteral("find"),
               {tree, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-readable")});
    find.waitForFinished(-1);
    const QByteArray out = find.readAllStandardOutput();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return {ms, QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}
