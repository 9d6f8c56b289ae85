#pragma once

class Form1;

// "Add MP4 File(s)": appends the files chosen in the file-open dialog.
void AddFilesCommand(Form1& form);
