/*
 * Chooses which neighbour of the moving entry to scroll into view while the pointer is inside an
 * edge zone.
 */
#include "filelist/edge_scroll.h"

int EdgeScrollTarget(int pointerY, int viewportHeight, int zone, int position, int count) {
    // position >= 2 keeps the result at 1 or more, since 0 means no scroll.
    if (pointerY < zone && position >= 2)
        return position - 1;
    if (pointerY >= viewportHeight - zone && position + 1 <= count)
        return position + 1;
    return 0;
}
