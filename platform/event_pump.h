#pragma once

// Lets the window handle the events that are waiting, once. Long work on the window's thread
// calls it so that the window keeps answering.
void PumpEvents();
