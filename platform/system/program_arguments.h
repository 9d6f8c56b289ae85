#pragma once

#include <QByteArrayView>

// Whether the program's argument, as main() was given it, is text that Qt reads back as the same
// name. Linux gives arguments as bytes, which are text when they are UTF-8; a file name that is
// not must be kept as its bytes. Windows gives them as UTF-16 text, which Qt reads in full.
bool ArgumentIsText(QByteArrayView argument);
