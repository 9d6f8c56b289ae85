#pragma once

class Form1;

// "Clear List": empties the list unless the window is busy.
void ClearListCommand(Form1& form);
// Removes the selected entry of the list unless the window is busy; nothing when no entry is
// selected.
void RemoveSelectedEntry(Form1& form);
