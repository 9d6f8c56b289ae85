#pragma once

#include <QString>

// The absolute path at which the system finds what path names. "." and repeated separators are
// dropped, and each ".." goes up from where the path has led by then: after a symbolic link, from
// the folder the link leads to, not from the link's own folder. On Windows, where the system
// takes ".." from the text itself, that is the clean text. A path without ".." is its clean text
// everywhere, found without asking the disk.
QString PathAsOpened(const QString& path);

// How many links the system follows in one path before it gives up; enough for any real chain.
inline constexpr int MaxLinksFollowed = 40;

// Where the symbolic link at path leads, absolute or relative to the link's folder as the link
// holds it; empty text when no link stands at path.
QString LinkTarget(const QString& path);
