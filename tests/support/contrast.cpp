/*
 * Computes the contrast ratio of two colours from their relative luminance, using the sRGB curve
 * and channel weights that the accessibility guidelines define.
 */
#include "support/contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(double channel) {
    // Undoes the sRGB curve for one channel from 0 to 1: straight division below 0.04045, a power
    // curve above, so 0.5 gives about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}
} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The lighter luminance goes over the darker one, each plus 0.05 so that black never divides
    // by zero: white on black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
