#include "app/terminal_prompts.h"

#include <cstdio>

void TerminalPrompts::showMessage(const QString&, const QString& text, Icon) {
    std::fprintf(stderr, "reelwright-converter: %s\n", qPrintable(text));
}
