/*
 * Sends message text to standard error; the caption and icon are dropped.
 */
#include "app/terminal_prompts.h"

#include "app/error_stream.h"

void TerminalPrompts::showMessage(const QString&, const QString& text, Icon) {
    TellOnStandardError(text);
}
