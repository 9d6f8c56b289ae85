#pragma once

#include <QString>
#include <QStringList>

// Everything modal goes through this interface, so that tests can script the answers and read
// what the user would have seen.
class Prompts {
public:
    enum class Icon { None, Exclamation };

    virtual ~Prompts() = default;

    // A message box with one OK button.
    virtual void showMessage(const QString& caption, const QString& text, Icon icon) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;
    // An input box with OK and Cancel; Cancel answers empty text.
    virtual QString inputBox(const QString& caption, const QString& prompt,
                             const QString& preset) = 0;
    // The file-open dialog with multiple selection; the chosen files as full paths, in the
    // dialog's order, or nothing on Cancel.
    virtual QStringList openFiles(const QString& title, const QString& filter) = 0;
    // A modal chooser of existing folders; the full path, or empty text on Cancel.
    virtual QString chooseFolder(const QString& prompt, const QString& initialFolder) = 0;
};
