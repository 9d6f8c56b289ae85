#include "output/browse_output_folder.h"

#include "app/form1.h"

void BrowseOutputFolder(Form1&) {}
