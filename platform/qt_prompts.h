#pragma once

#include "platform/prompts.h"

#include <QPointer>
#include <QWidget>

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
