#pragma once

#include <QString>

// The id of the program's desktop entry, which is also its AppStream component id.
inline const QString DesktopEntryId = QStringLiteral("com.brindleco.ReelwrightConverter");

// The short title: the product title cut before its last space, again and again, until it is
// at most 40 characters long; cut at least once. Throws AppError when there is no space to cut at.
QString ShortTitleOf(const QString& productTitle);
