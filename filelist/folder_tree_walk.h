#pragma once

#include "platform/system/file_system.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class GuardedProcedure;
class Prompts;

// The steps of a walk over a folder tree that may fail.
enum class TreeWalkStep {
    // Finding every folder of the tree.
    FindFolders,
    // Reading the names of one folder's files.
    ReadFiles,
    // Handing those names on.
    TakeFiles,
};

// Runs one step of a walk on a folder (the tree's top when finding the folders), meeting its
// failure as the caller does.
using RunTreeWalkStep = std::function<void(TreeWalkStep step, const QString& folder,
                                           const std::function<void()>& statement)>;
// Takes the names of one folder's files, in listing order; the folder has no trailing separator.
using TakeFolderFiles = std::function<void(const QString& folder, const QStringList& names)>;

// What a caller makes of a walk.
struct TreeWalk {
    RunTreeWalkStep run;
    TakeFolderFiles take;
};

// The numbers under which a window command reports its walk's failing steps.
struct TreeWalkLines {
    int findFolders = 0;
    int readFiles = 0;
    int takeFiles = 0;
};

// A walk for a window command: a failing step is reported through the guard under its number
// and the walk goes on with the next.
TreeWalk GuardedTreeWalk(GuardedProcedure& guard, TreeWalkLines lines, TakeFolderFiles take);

// Walks the folder tree under top (given without a trailing separator): finds every folder in
// it as GetSubDirectories2016 does, the top first, then reads the names of each one's files that
// match the wildcard pattern and open, and hands them on, folder by folder, the window handling
// its events in between. Answers the matching files met whose names are not text, as whole
// paths, in scan order.
QList<QByteArray> WalkFolderTree(const QString& top, const QString& pattern, Prompts& prompts,
                                 const FileSystem& fileSystem, const TreeWalk& walk);
