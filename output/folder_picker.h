#pragma once

#include <QString>

class Prompts;

// The modal folder chooser: the chosen folder's full path, or empty text on Cancel.
QString BrowseForFolder(Prompts& prompts, const QString& prompt, const QString& initialFolder);
