#include "filelist/add_files.h"

#include "app/form1.h"

void AddFilesCommand(Form1&) {}
