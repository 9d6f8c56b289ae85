#pragma once

#include "support/statistics.h"

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

// Milliseconds one run of body took; negative when it failed. Whatever an earlier run wrote
// into out is removed first.
inline double TimeOf(const QString& out, const std::function<bool()>& body) {
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QElapsedTimer clock;
    clock.start();
    return body() ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
}

// Runs of a conversion beside the command it is measured against, taking turns at going first.
struct Paired {
    double measured = 0;
    double against = 0;
    // The middle of the runs' own ratios: each run's two halves ran one right after the other,
    // on the machine as it was then, which leaves out the drift between runs.
    double ratio = 0;
    bool failed = false;
};

inline Paired RunPaired(int runs, const QString& out, const std::function<bool()>& measured,
                        const std::function<bool()>& against) {
    std::vector<double> measuredTimes;
    std::vector<double> againstTimes;
    std::vector<double> ratios;
    Paired paired;
    for (int run = 0; run < runs; ++run) {
        double first = 0;
        double second = 0;
        if (run % 2 == 0) {
            first = TimeOf(out, measured);
            second = TimeOf(out, against);
        } else {
            second = TimeOf(out, against);
            first = TimeOf(out, measured);
        }
        if (first < 0 || second < 0) {
            paired.failed = true;
            return paired;
        }
        measuredTimes.push_back(first);
        againstTimes.push_back(second);
        ratios.push_back(first / second);
    }
    paired.measured = Median(measuredTimes);
    paired.against = Median(againstTimes);
    paired.ratio = Median(ratios);
    return paired;
}
