/*
 * Returns the number of the last "%)" that follows one to three digits, any spaces and "(", when
 * it is at most 100; other matches are passed over for an earlier one.
 */
#include "convert/job/encoder_progress.h"

std::optional<int> ProgressPercentIn(QByteArrayView output) {
    qsizetype end = output.size();
    while (end > 0) {
        const qsizetype close = output.first(end).lastIndexOf("%)");
        if (close < 0)
            return std::nullopt;
        qsizetype first = close;
        // At most three digits: in "(1234%)" the "1" stands before "234" where "(" must, so that
        // mark is skipped.
        while (first > 0 && close - first < 3 && output[first - 1] >= '0' &&
               output[first - 1] <= '9')
            --first;
        // The encoder pads short numbers with spaces: "( 9%)".
        qsizetype open = first;
        while (open > 0 && output[open - 1] == ' ')
            --open;
        if (first < close && open > 0 && output[open - 1] == '(') {
            const int percent = output.sliced(first, close - first).toInt();
            if (percent <= 100)
                return percent;
        }
        end = close;
    }
    return std::nullopt;
}
