#include "app/readable_selection.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

// As the web's accessibility guidelines define it: from 1 (the same) to 21 (black on white).
double Contrast(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// QColor keeps its components as float; the step between them is worked out in double.
float Between(float from, float to, double share) {
    return static_cast<float>(from + (to - from) * share);
}

QColor Towards(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(Between(from.redF(), to.redF(), share),
                            Between(from.greenF(), to.greenF(), share),
                            Between(from.blueF(), to.blueF(), share));
}
} // namespace

QPalette WithReadableSelection(QPalette palette) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor given = palette.color(group, QPalette::Highlight);
        QColor text = palette.color(group, QPalette::HighlightedText);
        if (Contrast(given, text) >= SelectionContrast)
            continue;
        // A grey that no selection colour sets off well enough gives way to black or white.
        if (std::max(Contrast(text, black), Contrast(text, white)) < SelectionContrast)
            text = Contrast(given, black) > Contrast(given, white) ? black : white;
        // The selection moves away from the text, in steps small enough to keep its hue.
        const QColor away = Contrast(text, black) > Contrast(text, white) ? black : white;
        QColor selection = given;
        for (int step = 1; Contrast(selection, text) < SelectionContrast && step <= 20; ++step)
            selection = Towards(given, away, step * 0.05);
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    return palette;
}
