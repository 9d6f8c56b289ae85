#pragma once

#include <QColor>

// The contrast ratio of two colours as the web's accessibility guidelines define it, from 1 (the
// same) to 21 (black on white); text needs 4.5 to be read comfortably.
double ContrastRatio(const QColor& first, const QColor& second);
