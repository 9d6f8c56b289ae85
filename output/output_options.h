#pragma once

#include <QString>

struct CommandContext;

// Stores what the save option buttons and the folder box hold, at every change. Their handlers
// have no error report of their own and run on every keystroke: a store that cannot be written
// is told once, and again only after a write has succeeded in between.
class OutputOptionsStore {
public:
    // Either option's click: stores both options.
    void storeSaveOptions(const CommandContext& context, bool toFolder, bool besideSource);
    // Any change of the folder text.
    void storeFolderText(const CommandContext& context, const QString& text);

private:
    template <class Write> void storeQuietly(const CommandContext& context, Write&& write);

    bool m_failureShown = false;
};
