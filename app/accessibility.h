#pragma once

class Form1;

// Gives a screen reader what it speaks for the window: its role as a frame and a name for each
// control whose caption says nothing or that has none.
void DescribeForScreenReaders(Form1& form);
