#pragma once

class Form1;

// "Clear List": empties the list unless the window is busy.
void ClearListCommand(Form1& form);
