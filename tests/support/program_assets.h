#pragma once

#include <QString>
#include <QStringList>

// The files that ship beside the program, as kept in the repository.
QString ProgramAssetPath(const QString& relativePath);
// Copies one shipped file into a program folder, making its folders; fails the test when it
// cannot.
void CopyProgramAsset(const QString& programFolder, const QString& relativePath);
// Gives a program folder the programs it runs, as links: the real encoder and the built job
// server.
void LinkProgramTools(const QString& programFolder);
// Writes a small file with the given content, making its folders.
void WriteFile(const QString& path, const QByteArray& content);
