/*
 * Writes a /bin/sh script with the body as its own final line, then gives only its owner read,
 * write and execute permission.
 */
#include "support/shell_script.h"

#include <QFile>

QString WriteShellScript(const QString& path, const QByteArray& body) {
    QFile::remove(path);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\n" + body + '\n');
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
