#pragma once

// While an entry is dragged, an exchange close to the list's top or bottom edge brings the
// neighbouring entry into view, so that the user can carry an entry past the visible rows.
// The zones are measured in the list's own coordinates.
//
// pointerY: the pointer's height in the list's viewport; viewportHeight: the viewport's height;
// zone: the depth of each edge zone (one row); position: where the moving entry now stands
// (1-based); count: the number of entries. Returns the position to scroll into view, or 0.
int EdgeScrollTarget(int pointerY, int viewportHeight, int zone, int position, int count);
