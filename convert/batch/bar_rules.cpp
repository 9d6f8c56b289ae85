/*
 * Pure arithmetic and text for the batch progress bar: a position per file, a caption and a
 * creeping position while one file's wait goes on, and a closing caption.
 */
#include "convert/batch/bar_rules.h"

#include "platform/system/app_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString WaitCaption(const QString& base, std::int64_t poll) {
    QString caption = base;
    if (!base.isEmpty())
        caption += QStringLiteral(", ");
    // Example: base "File 2" at poll 53 gives "File 2, Please wait.. 3".
    return caption + QStringLiteral("Please wait.. ") +
           QString::number(poll - FirstWaitCaptionPoll);
}

bool PollMovesPosition(std::int64_t poll) {
    // Polls 50, 200, 350 and so on move the bar.
    return poll >= FirstWaitCaptionPoll &&
           (poll - FirstWaitCaptionPoll) % PollsPerPositionStep == 0;
}

int RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    // An odd lower neighbour sends an exact half up: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        rounded = lower + 1.0;
    // Written negated so that NaN, which fails both comparisons, also throws.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        throw AppError(ErrorNumber::General,
                       QStringLiteral("The progress position is out of range."));
    return static_cast<int>(rounded);
}

int CreepingPosition(int startPosition, int itemCount, std::int64_t poll) {
    if (itemCount == 0)
        throw AppError(ErrorNumber::DivisionByZero,
                       QStringLiteral("The progress position cannot be worked out for an empty "
                                      "list of files."));
    // Example: 4 files from 25 give share 25, step round(2.5) = 2 and cap 48. Poll 200 gives 27,
    // poll 1700 gives 47, and from poll 1850 on it is 48. With 20 or more files the step rounds to
    // 0 and the bar stays put.
    const double share = 100.0 / itemCount;
    const int step = RoundHalfToEven(share / 10.0);
    const int cap = RoundHalfToEven(share + startPosition - step);
    const std::int64_t steps = (poll - FirstWaitCaptionPoll) / PollsPerPositionStep;
    const std::int64_t value = steps * step + startPosition;
    if (value >= cap)
        return cap;
    return static_cast<int>(std::max<std::int64_t>(value, std::numeric_limits<int>::min()));
}

QString ClosingCaption(const QString& base) {
    return base.isEmpty() ? QStringLiteral("Progress Bar") : base;
}

int BarPositionFor(int index, int count) {
    // Example: index 2 of 3 gives 66.67, truncated to 66.
    return static_cast<int>(std::trunc(static_cast<double>(index) / count * 100.0));
}
