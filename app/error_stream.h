#pragma once

class QString;

// Tells the user of a run without a window something on the standard error, under the program's
// name, in the bytes the report on the standard output uses, so that no name loses characters.
void TellOnStandardError(const QString& text);
