#pragma once

#include <QString>
#include <cstdint>

// Where the bar stands and what it says while a batch runs. Pure: no widgets, no processes.

// The bar position for file index of count: the whole part of index / count * 100.
int BarPositionFor(int index, int count);

// The poll from which on the bar caption tells that the wait goes on.
inline constexpr std::int64_t FirstWaitCaptionPoll = 50;
// Every this many polls after that one the bar position creeps on.
inline constexpr std::int64_t PollsPerPositionStep = 150;

// The caption at a poll from FirstWaitCaptionPoll on: the base text, ", " unless the base is
// empty, "Please wait.. " and how many polls have passed since the first wait caption.
QString WaitCaption(const QString& base, std::int64_t poll);

// Whether the bar position is set at this poll.
bool PollMovesPosition(std::int64_t poll);

// The bar position at a poll that moves it, for a wait that began at startPosition in a batch
// of itemCount files: it advances by a tenth of one file's share every PollsPerPositionStep
// polls and stops short of the next file's position. Throws AppError when itemCount is 0.
int CreepingPosition(int startPosition, int itemCount, std::int64_t poll);

// Converts to the nearest whole number; exact halves go to the even neighbour.
int RoundHalfToEven(double value);

// The bar caption once the wait is over.
QString ClosingCaption(const QString& base);
