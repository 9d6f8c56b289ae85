#pragma once

#include "common/path_helpers.h"

#include <QString>

class Prompts;

// The chosen folder's full path as the picker answers it: no trailing separator except on a
// root ("/", or a drive root such as "D:\", since "D:" alone names the current folder of drive
// D), or empty text when nothing was chosen.
QString PickedFolderPath(const QString& chosen, PathStyle style = NativePathStyle);
// The modal folder chooser, with the prompt as its title and the initial folder selected when it
// exists: the chosen folder's full path, or empty text on Cancel.
QString BrowseForFolder(Prompts& prompts, const QString& prompt, const QString& initialFolder);
