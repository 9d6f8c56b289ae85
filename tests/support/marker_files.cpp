/*
 * Lets a test and the processes it starts signal each other with empty files: one side creates
 * them, the other polls until all exist.
 */
#include "support/marker_files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <algorithm>

void TouchFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

bool WaitForFiles(const QStringList& paths) {
    const auto allThere = [&paths] {
        return std::all_of(paths.begin(), paths.end(),
                           [](const QString& path) { return QFile::exists(path); });
    };
    // Polls every 10 ms for up to 60 seconds while letting events run. The last check catches
    // files that appear just as time runs out.
    const QDeadlineTimer deadline(60000);
    while (!allThere() && !deadline.hasExpired())
        QTest::qWait(10);
    return allThere();
}
