#include "filelist/sample_files.h"

#include "app/form1.h"

void LoadSampleFilesCommand(Form1&) {}
