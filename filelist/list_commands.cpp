#include "filelist/list_commands.h"

#include "app/form1.h"

void ClearListCommand(Form1&) {}
