#include "platform/system/program_arguments.h"

// main()'s arguments are the UTF-16 command line in the ANSI code page, which may have lost
// characters; Qt reads the command line itself, so every name reaches it whole.
bool ArgumentIsText(QByteArrayView) {
    return true;
}
