/*
 * Stands in for the program's dialogs. Each call appends what would have been shown to shown and
 * lets the test react through whileShown. It then answers from a queue the test fills, taking one
 * answer per call. An empty queue gives the refusing answer: No, an empty string or an empty list.
 */
#include "support/scripted_prompts.h"

QStringList ScriptedPrompts::messageTexts() const {
    QStringList texts;
    for (const Shown& entry : shown)
        if (entry.kind == Kind::Message)
            texts.append(entry.text);
    return texts;
}

void ScriptedPrompts::record(Shown entry) {
    shown.append(entry);
    // whileShown runs after the entry is appended, so it already finds it in shown.
    if (whileShown)
        whileShown(entry);
}

void ScriptedPrompts::showMessage(const QString& caption, const QString& text, Icon icon) {
    record({Kind::Message, caption, text, icon, {}});
}

bool ScriptedPrompts::askYesNo(const QString& caption, const QString& text) {
    record({Kind::YesNo, caption, text, Icon::None, {}});
    // With no queued answer the question counts as answered No.
    return !yesNoAnswers.isEmpty() && yesNoAnswers.dequeue();
}

QString ScriptedPrompts::inputBox(const QString& caption, const QString& prompt,
                                  const QString& preset) {
    record({Kind::Input, caption, prompt, Icon::None, preset});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QStringList ScriptedPrompts::openFiles(const QString& title, const QString& filter) {
    record({Kind::OpenFiles, title, {}, Icon::None, filter});
    return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.dequeue();
}

QString ScriptedPrompts::chooseFolder(const QString& prompt, const QString& initialFolder) {
    // The prompt is recorded as both caption and text.
    record({Kind::ChooseFolder, prompt, prompt, Icon::None, initialFolder});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}
