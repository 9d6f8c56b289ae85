#pragma once

#include <QPalette>

// The contrast that selected text keeps with its selection: above the 4.5:1 that text needs,
// since the small text of a list row never covers a whole pixel with its colour and styles draw
// the selection with lighter and darker bands.
inline constexpr double SelectionContrast = 7.0;

// The palette with selection colours that keep SelectionContrast in the active and inactive
// colour groups: the selection darkened or lightened, away from its text, as far as that needs;
// a text colour too grey for any selection becomes black or white. Colours that already keep it
// stay as they are.
QPalette WithReadableSelection(QPalette palette);
