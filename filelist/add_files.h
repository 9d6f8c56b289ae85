#pragma once

class FileListModel;
struct CommandContext;

// "Add MP4 File(s)": appends the files chosen in the file-open dialog.
void AddFilesCommand(FileListModel& list, const CommandContext& context);
