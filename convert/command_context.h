#pragma once

#include <QString>

class Prompts;
class SettingsStore;

// What the window's commands work with besides the list: the dialogs, the caption of their
// messages and the settings store.
struct CommandContext {
    Prompts& prompts;
    SettingsStore& settings;
    // The caption of message boxes that are given none of their own.
    QString shortTitle;
};

// The window-wide busy sign: shown while a batch or a folder scan works. Removing and clearing
// list entries is refused while it shows.
class BusySign {
public:
    virtual ~BusySign() = default;

    virtual bool isBusy() const = 0;
    virtual void showBusy(bool busy) = 0;
};
