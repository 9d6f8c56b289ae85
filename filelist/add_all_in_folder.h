#pragma once

class Form1;

// "Add All MP4 File(s) In Folder": adds every file of one extension in a folder tree.
void AddAllInFolderCommand(Form1& form);
