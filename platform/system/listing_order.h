#pragma once

#include "platform/system/file_system.h"

// The parts of a folder's listing that are the same on every system.

// Entries read or sorted between two pauses: few enough that a folder of 100,000 names never
// holds the caller for long, many enough that pausing costs nothing measurable.
constexpr qsizetype EntriesPerPause = 2048;

// Sorts the names into the stable listing order; values, when given, hold one value per name and
// are moved along with their names.
void SortForListing(QStringList& names, QList<int>* values, const ListingPause& pause);
