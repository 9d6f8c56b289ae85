#pragma once

// Lets the window handle the events that are waiting, once. Long work on the window's thread
// calls it so that the window keeps answering.
void PumpEvents();

// The same, but calls that follow each other within a few milliseconds do nothing, so long work
// can call it for every step at no real cost.
void YieldToWindowEvents();
