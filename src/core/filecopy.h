#pragma once

#include <QString>

namespace brevanta
{

// Copies the file from to the file to (created or replaced), reading and
// writing it in pieces. Throws AppError naming the file that failed and the
// real reason: a source that cannot be read, a target folder that does not
// exist or cannot be written, a full disk. The copy is written beside the
// target and takes its place only when complete: a failed copy leaves an old
// file of that name as it was. Messages name the target as targetName when
// one is given.
void copyFile(const QString &from, const QString &to, const QString &targetName = QString());

} // namespace brevanta
