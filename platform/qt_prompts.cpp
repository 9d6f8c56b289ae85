/*
 * Shows each prompt as a modal Qt dialog over the window given to setOwner, with message texts
 * passed through DisplayLineBreaks first. The owner is held in a QPointer, so once that window is
 * destroyed the dialogs open without a parent. Paths chosen in file and folder dialogs come back
 * with the platform's own separators.
 */
#include "platform/qt_prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QString DisplayLineBreaks(const QString& text) {
    QString shown = text;
    // CR LF must become LF before lone CRs do, or each CR LF would show as two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void QtPrompts::showMessage(const QString& caption, const QString& text, Icon icon) {
    // Only Exclamation gets an icon (a warning); every other icon shows none.
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                    DisplayLineBreaks(text), QMessageBox::Ok, m_owner);
    box.exec();
}

bool QtPrompts::askYesNo(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, DisplayLineBreaks(text),
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::inputBox(const QString& caption, const QString& prompt, const QString& preset) {
    bool ok = false;
    const QString answer = QInputDialog::getText(m_owner, caption, DisplayLineBreaks(prompt),
                                                 QLineEdit::Normal, preset, &ok);
    // A cancelled dialog gives an empty string, the same as an answer left empty.
    return ok ? answer : QString();
}

QStringList QtPrompts::openFiles(const QString& title, const QString& filter) {
    // A cancelled dialog gives an empty list, so the result is empty too.
    const QStringList chosen = QFileDialog::getOpenFileNames(m_owner, title, QString(), filter);
    QStringList native;
    native.reserve(chosen.size());
    for (const QString& path : chosen)
        native.append(QDir::toNativeSeparators(path));
    return native;
}

QString QtPrompts::chooseFolder(const QString& prompt, const QString& initialFolder) {
    // A folder that does not exist leaves the dialog to choose where it starts.
    const QString start = QDir(initialFolder).exists() ? initialFolder : QString();
    // The path of a chosen link is kept as picked, not replaced by its target; a cancel gives an
    // empty string.
    const QString chosen = QFileDialog::getExistingDirectory(
        m_owner, prompt, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return QDir::toNativeSeparators(chosen);
}
