#pragma once

#include "platform/system/prompts.h"

// The dialogs of a run without a window. A scan's problems go to the error stream; a question
// has no one to answer it, so it is declined, and so is every choice.
class TerminalPrompts : public Prompts {
public:
    void showMessage(const QString& caption, const QString& text, Icon icon) override;
    bool askYesNo(const QString&, const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};
