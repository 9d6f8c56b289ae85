#pragma once

class BusySign;
class FileListModel;
class Prompts;

// "Clear List": empties the list unless the window is busy.
void ClearListCommand(FileListModel& list, const BusySign& busy, Prompts& prompts);
// Removes the entry at a position (1-based) unless the window is busy; nothing for position 0,
// which stands for no selected entry.
void RemoveSelectedEntry(FileListModel& list, const BusySign& busy, int position);
