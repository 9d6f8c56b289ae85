#pragma once

#include <functional>

class QString;
struct CommandContext;

// "...": picks the output folder with the folder picker and hands it, with a trailing
// separator, to setFolderText, which puts it into the folder box and stores it.
void BrowseOutputFolder(const CommandContext& context,
                        const std::function<void(const QString&)>& setFolderText);
