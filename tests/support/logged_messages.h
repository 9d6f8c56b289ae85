/*
 * Swaps Qt's message handler for one that appends each text to a list, and restores the earlier
 * handler on destruction. Because the list and saved handler are static, all instances share them.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Every message Qt logs while it lives, kept instead of printed.
class LoggedMessages {
public:
    LoggedMessages() {
        // Clearing here drops whatever an earlier instance kept.
        s_messages.clear();
        s_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_messages << text; });
    }
    ~LoggedMessages() { qInstallMessageHandler(s_previous); }
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    const QStringList& messages() const { return s_messages; }

private:
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};
