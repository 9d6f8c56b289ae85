#pragma once

#include <QString>

// The short title: the product title cut before its last space, again and again, until it is
// at most 40 characters long; cut at least once. Throws AppError when there is no space to cut at.
QString ShortTitleOf(const QString& productTitle);
