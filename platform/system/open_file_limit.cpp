/*
 * Raises the soft limit on open files to the hard one where the system allows, then answers that
 * limit less the descriptors listed under /proc/self/fd, or INT_MAX when the limit cannot be read
 * or does not fit.
 */
#include "platform/system/open_file_limit.h"

#include <QDir>
#include <climits>
#include <sys/resource.h>

int FreeFileDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return INT_MAX;
    // When raising fails, the old limit stands and is the one counted from.
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = raised.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > rlim_t(INT_MAX))
        return INT_MAX;
    const auto open = QDir(QStringLiteral("/proc/self/fd"))
                          .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                          .size();
    // Zero, never less, when as many files are open as the limit allows, or more.
    return std::max(0, int(limit.rlim_cur) - int(open));
}
