#pragma once

#include <algorithm>

// The middle value of a set of timings; the upper one of the two middles for an even count.
template <class Values> double Median(Values values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
