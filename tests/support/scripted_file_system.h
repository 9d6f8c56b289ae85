#pragma once

#include "platform/system/file_system.h"

#include <QHash>
#include <QSet>

// The real file system, except for what a test sets up: folders that fail to be listed with a
// chosen error number, attribute values (which a listing gives its subfolders as well), root
// folders, root tests that fail and files that do not open, and paths that lead to the same folder
// as another. Paths are matched without their trailing separators.
class ScriptedFileSystem : public FileSystem {
public:
    QHash<QString, int> listingFailures;
    QHash<QString, int> attributeValues;
    QSet<QString> roots;
    QSet<QString> failingRootTests;
    QSet<QString> unopenable;
    QHash<QString, QString> sameFolders;

    void failListing(const QString& folder, int number) {
        listingFailures.insert(key(folder), number);
    }
    void setAttributes(const QString& path, int value) { attributeValues.insert(key(path), value); }
    void makeRoot(const QString& folder) { roots.insert(key(folder)); }
    void failRootTest(const QString& folder) { failingRootTests.insert(key(folder)); }
    void makeUnopenable(const QString& path) { unopenable.insert(key(path)); }
    // The path, and a link listed under it, leads to the folder of the other path, as a mount
    // of a folder in a second place does.
    void makeSameFolder(const QString& path, const QString& folder) {
        sameFolders.insert(key(path), folder);
    }

    int attributes(const QString& path) const override;
    bool isRoot(const QString& folder) const override;
    FolderListing listing(const QString& folder, const ListingPause& pause,
                          const NameFilter& readable) const override;
    FileIdentity identity(const QString& path) const override;
    QStringList namesThatOpen(const QString& folder, const QStringList& names) const override;

private:
    static QString key(const QString& path);
    void failIfScripted(const QString& folder) const;
};
