#pragma once

#include "support/fixtures.h"

#include <QPoint>
#include <QStringList>

// Gives the window's list its column, as start-up does, fills it and shows the window, so that
// rows have places the mouse can reach.
void ShowListWith(TestWindow& window, const QStringList& entries);

// A point on the row of the entry at a position (1-based), in the list viewport's coordinates.
QPoint RowPoint(TestWindow& window, int position);

// The texts of the list, in order.
QStringList ListTexts(TestWindow& window);
// The position (1-based) of the selected entry; 0 when none is selected.
int SelectedPosition(TestWindow& window);
