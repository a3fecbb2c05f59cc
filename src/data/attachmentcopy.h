#pragma once

#include <QSqlDatabase>

namespace brevanta
{

// Copies the table of attachments (rows and files, each file streamed in
// segments) from one database into another that lacks it, with its rights and
// its sequence moved past the copied IDs (the index and triggers come with
// the copy's first open). Returns the rows copied; nothing when the source
// has no such table. Throws DbError; the target's transaction is rolled back.
qint64 copyAttachments(const QSqlDatabase &source, const QSqlDatabase &target);

} // namespace brevanta
