#include "platform/system/standard_output.h"

#include <QString>
#include <cwchar>

// Writes the given number of report lines to its standard output as the command line's report
// does. Its exit code tells the test what it found: 1 when the write failed, plus 2 when the
// output is a terminal, plus 4 when it has a width.
int wmain(int argc, wchar_t* argv[]) {
    const int lines = argc > 1 ? int(std::wcstol(argv[1], nullptr, 10)) : 1;
    QByteArray report;
    for (int i = 0; i < lines; ++i)
        report += QStringLiteral(u"clip %1 \u4e2d\u20ac\u2013.mp4: converted\n").arg(i).toUtf8();
    KeepRunningWhenOutputCloses();
    const bool failed = !WriteToStandardOutput(report).isEmpty();
    return (failed ? 1 : 0) + (StandardOutputIsTerminal() ? 2 : 0) +
           (StandardOutputColumns() ? 4 : 0);
}
