#pragma once

#include "platform/file_system.h"

#include <QString>
#include <optional>

// The identity of the file a path leads to, when it exists.
std::optional<FileIdentity> IdentityOf(const QString& path);

// The path made absolute and clean, for comparing path texts.
QString CleanAbsolute(const QString& path);

// What stands at a path, links not followed.
enum class PathKind { Missing, PlainFile, Folder, Link, Other };
PathKind KindAt(const QString& path);
