#pragma once

#include <QByteArray>
#include <QString>

// Writes an executable shell script with the given body; answers its path, or empty text when
// it could not be written.
QString WriteShellScript(const QString& path, const QByteArray& body);
