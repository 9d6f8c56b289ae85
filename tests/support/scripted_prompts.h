#pragma once

#include "platform/system/prompts.h"

#include <QList>
#include <QQueue>
#include <functional>

// Answers dialogs from a script and records everything that was shown. Used by tests and
// benchmarks; no window ever opens. An unscripted question is answered as if cancelled.
class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Message, YesNo, Input, OpenFiles, ChooseFolder };

    struct Shown {
        Kind kind;
        QString caption; // caption, or the title of a file or folder dialog
        QString text;    // message, question or prompt
        Icon icon = Icon::None;
        QString preset; // input preset, file filter or initial folder
    };

    QList<Shown> shown;
    QQueue<bool> yesNoAnswers;
    QQueue<QString> inputAnswers;
    QQueue<QStringList> openFilesAnswers;
    QQueue<QString> folderAnswers;
    // Runs after each dialog is recorded, while it would still be open.
    std::function<void(const Shown&)> whileShown;

    QStringList messageTexts() const;

    void showMessage(const QString& caption, const QString& text, Icon icon) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& preset) override;
    QStringList openFiles(const QString& title, const QString& filter) override;
    QString chooseFolder(const QString& prompt, const QString& initialFolder) override;

private:
    void record(Shown entry);
};
