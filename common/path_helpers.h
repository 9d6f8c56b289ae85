#pragma once

#include <QString>

// Path text rules. Windows style: backslash separator, drive roots, the two-backslash network
// prefix. POSIX style: "/" separator; a leading run of separators is the single root "/".
enum class PathStyle { Windows, Posix };

#ifdef Q_OS_WIN
inline constexpr PathStyle NativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle NativePathStyle = PathStyle::Posix;
#endif

QChar PathSeparator(PathStyle style = NativePathStyle);

// Up to and including the last separator; empty when there is none.
QString GetFolderPart(const QString& path, PathStyle style = NativePathStyle);
// After the last separator; the whole text when there is none.
QString GetFileNamePart(const QString& path, PathStyle style = NativePathStyle);
// Without the last dot and what follows, wherever that dot stands, unless it is the first
// character.
QString StripExtension(const QString& path);
// Doubled separators reduced in one left-to-right pass; the leading run is handled by style.
QString CollapseDoubleBackslashes(const QString& path, PathStyle style = NativePathStyle);
// A Windows path from the root of the current drive ("\Videos") with that drive put before it
// ("C:\Videos", or "\\server\share\Videos" when the current folder is on a network share),
// taken from currentFolder; any other path, and every POSIX path, unchanged. Its single leading
// backslash would otherwise become the network prefix under CollapseDoubleBackslashes.
QString OnCurrentDrive(const QString& path, const QString& currentFolder,
                       PathStyle style = NativePathStyle);
// The same, on the drive of the program's current folder.
QString OnCurrentDrive(const QString& path);
// The program called name in folder: folder, one separator and the name, which Windows gives
// the ".exe" of its programs.
QString ProgramInFolder(const QString& folder, const QString& name,
                        PathStyle style = NativePathStyle);

// Quiet probes: any failure answers false.
bool IsFolder(const QString& path);
bool FileExists(const QString& path);
