#include "app/error_stream.h"

#include "platform/system/standard_output.h"

#include <QString>

void TellOnStandardError(const QString& text) {
    // Nothing is left to tell a failure of the error stream on.
    WriteToStandardError(
        (QStringLiteral("reelwright-converter: ") + text + QLatin1Char('\n')).toUtf8());
}
