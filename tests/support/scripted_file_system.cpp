/*
 * Answers file-system questions from tables a test fills, and passes everything else to a
 * RealFileSystem made for each call. All lookups go through key, so "a/b/" and "a/b" match.
 * listing combines the real listing with scripted failures, unopenable files, same-folder links
 * and attribute values. identity follows same-folder redirections before asking the real file
 * system.
 */
#include "support/scripted_file_system.h"

#include "platform/system/app_error.h"

QString ScriptedFileSystem::key(const QString& path) {
    QString trimmed = path;
    // A lone "/" is kept; "a//" becomes "a".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed;
}

void ScriptedFileSystem::failIfScripted(const QString& folder) const {
    const auto failure = listingFailures.constFind(key(folder));
    // A scripted failure throws AppError with the chosen number before the real folder is touched.
    if (failure != listingFailures.cend())
        throw AppError(failure.value(), QStringLiteral("Scripted failure to list %1.").arg(folder));
}

int ScriptedFileSystem::attributes(const QString& path) const {
    const auto value = attributeValues.constFind(key(path));
    return value != attributeValues.cend() ? value.value() : RealFileSystem().attributes(path);
}

bool ScriptedFileSystem::isRoot(const QString& folder) const {
    if (failingRootTests.contains(key(folder)))
        throw AppError(ErrorNumber::General,
                       QStringLiteral("Scripted failure to test %1.").arg(folder));
    // A scripted failing test throws before any other check. Otherwise a folder is a root if it is
    // scripted as one or the real file system says so.
    return roots.contains(key(folder)) || RealFileSystem().isRoot(folder);
}

FolderListing ScriptedFileSystem::listing(const QString& folder, const ListingPause& pause,
                                          const NameFilter& readable) const {
    failIfScripted(folder);
    // Wraps the caller's filter so that it also rejects scripted unopenable files. It captures by
    // reference, so it is valid only during this call.
    const NameFilter opening = [&](const QString& name) {
        return readable(name) && !unopenable.contains(key(folder) + QLatin1Char('/') + name);
    };
    FolderListing found =
        RealFileSystem().listing(folder, pause, readable ? opening : NameFilter());
    for (qsizetype i = 0; i < found.subFolders.size(); ++i) {
        const QString& name = found.subFolders[i];
        const QString path = key(folder) + QLatin1Char('/') + name;
        // A subfolder scripted to lead elsewhere is reported as a link to the identity of its
        // target.
        if (sameFolders.contains(path))
            found.linkTargets.insert(name, identity(path));
        // A scripted attribute value replaces the real one at the same index, so
        // subFolderAttributes must be as long as subFolders.
        found.subFolderAttributes[i] = attributeValues.value(path, found.subFolderAttributes[i]);
    }
    return found;
}

FileIdentity ScriptedFileSystem::identity(const QString& path) const {
    const auto same = sameFolders.constFind(key(path));
    // The target path is passed to the real file system as it is, so the target must exist there.
    return RealFileSystem().identity(same != sameFolders.cend() ? same.value() : path);
}

QStringList ScriptedFileSystem::namesThatOpen(const QString& folder,
                                              const QStringList& names) const {
    QStringList kept;
    for (const QString& name : names)
        if (!unopenable.contains(key(folder) + QLatin1Char('/') + name))
            kept.append(name);
    // Scripted unopenable names are dropped first; the real file system then filters the rest.
    return RealFileSystem().namesThatOpen(folder, kept);
}
