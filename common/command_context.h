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

    // Whether the sign shows, whoever put it up.
    virtual bool isBusy() const = 0;
    // Puts up or takes down the caller's own hold on the sign. Another command may hold it as
    // well, since one can run inside another's wait; the sign stays up until all have let go.
    virtual void showBusy(bool busy) = 0;
};
