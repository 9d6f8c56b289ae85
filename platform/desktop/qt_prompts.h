#pragma once

#include "platform/system/prompts.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

// The real dialogs, modal to the owner window.
class QtPrompts : public Prompts {
public:
    void setOwner(QWidget* owner) { m_owner = owner; }

    void showMessage(const QString& caption, const QString& text, Icon icon) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& preset) override;
    QStringList openFiles(const QString& title, const QString& filter) override;
    QString chooseFolder(const QString& prompt, const QString& initialFolder) override;

private:
    QPointer<QWidget> m_owner;
};

// Message texts carry the program's own line breaks (CR LF, or a lone CR); a Qt label shows
// only LF as a break.
QString DisplayLineBreaks(const QString& text);

// Sets up the add-files dialog: its title and filter, several files at a time, and names that
// need not exist, which Qt's own existing-files mode would refuse.
void ConfigureOpenFilesDialog(QFileDialog& dialog, const QString& title, const QString& filter);
// Sets up the folder picker: the prompt as its title, existing folders only, the initial folder
// open when it exists, and no way of making, renaming or deleting a folder in it.
void ConfigureFolderDialog(QFileDialog& dialog, const QString& prompt,
                           const QString& initialFolder);
// The files named in an accepted add-files dialog, in the order its name box lists them: the
// names typed or the entries picked, each as a full path.
QStringList ChosenFiles(const QFileDialog& dialog);
