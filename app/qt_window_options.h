#pragma once

#include <QByteArrayView>
#include <QStringList>

// The options every Qt program takes for its window, such as "-platform NAME", "-style NAME",
// "-reverse" or "-qwindowtitle TITLE", written with one dash or two, as Qt reads them.

// How many arguments, from this one on, make one such option: 2 when its value follows, 1 for
// one that stands alone or carries its value after "=", 0 for any other argument.
int QtWindowOptionLength(QByteArrayView argument);

// The arguments without those options and their values, up to a "--"; the rest as they stand.
QStringList WithoutQtWindowOptions(const QStringList& arguments);
