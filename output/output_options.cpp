#include "output/output_options.h"

#include "app/form1.h"

void SaveOptionClick(Form1&) {}

void OutputFolderTextChanged(Form1&) {}

void BrowseOutputFolder(Form1&) {}
