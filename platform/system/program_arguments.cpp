/*
 * Treats an argument's bytes as text exactly when they are valid UTF-8.
 */
#include "platform/system/program_arguments.h"

bool ArgumentIsText(QByteArrayView argument) {
    return argument.isValidUtf8();
}
