#include "filelist/add_all_in_folder.h"

#include "app/form1.h"

void AddAllInFolderCommand(Form1&) {}
