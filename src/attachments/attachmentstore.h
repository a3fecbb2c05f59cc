#pragma once

#include "core/kind.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QIODevice;

namespace brevanta
{

class DataModule;
class WorkProgress;

// One file kept with a record, as listed (its contents stay in the database).
struct AttachmentInfo {
    int id = 0;
    QString fileName;
    QString mediaType;
    qint64 size = 0;
    QDateTime added;
    QString account;
};

// The files kept with the records of the five main kinds, in the table
// ATTACHMENTS of the database (so they go with "Make a copy..", the server's
// backup and the server itself). Contents move between a file and the
// database in segments of 64 KB: memory never holds a whole file, and long
// work reports its progress and stops on Cancel (throwing Cancelled, nothing
// kept). Errors are AppError (a file that cannot be read or written, one
// over the size limit) or DbError, naming the file.
class AttachmentStore
{
public:
    explicit AttachmentStore(DataModule &dmod);
    DataModule &dataModule() const { return m_dmod; }

    // Whether records of the kind keep files (the five main kinds).
    static bool keepsFiles(Kind kind);
    // The table a kind's records are in, as ATTACHMENTS.TABLENAME names it.
    static QString tableOf(Kind kind);

    // The largest file taken, in bytes: the settings file's [Attachments]
    // MaxSizeMB (50 when missing; at least 1).
    static qint64 sizeLimit();
    static int sizeLimitMb();
    // The file's description when it can be attached: it exists, is a file,
    // can be read and is not larger than the limit (told from its size on
    // the disk, before a byte is read). Throws AppError naming it otherwise.
    static QFileInfo checkFile(const QString &path);
    // "1.2 MB", "340 KB", "12 bytes".
    static QString sizeText(qint64 bytes);

    // The files of a record, oldest first.
    QList<AttachmentInfo> list(Kind kind, int recordId) const;
    int count(Kind kind, int recordId) const;
    // Stores the file with the record; returns the new attachment's ID.
    // progress (may be null) is told every segment.
    int add(Kind kind, int recordId, const QString &path, WorkProgress *progress = nullptr);
    // Writes an attachment's contents to device (open for writing).
    void read(int id, QIODevice &device, WorkProgress *progress = nullptr) const;
    // Writes an attachment to target: complete, or the old file untouched.
    void saveAs(int id, const QString &target, WorkProgress *progress = nullptr) const;
    // A read-only copy in a folder of this run (removed when the program
    // ends), for the desktop's program to open; returns its path.
    QString temporaryCopy(const AttachmentInfo &info, WorkProgress *progress = nullptr) const;
    void remove(int id);

    // Bytes moved per segment.
    static constexpr qint64 kSegment = 64 * 1024;
    // Files larger than this show their progress.
    static constexpr qint64 kProgressFrom = 4 * 1024 * 1024;

private:
    QSqlDatabase database() const;

    DataModule &m_dmod;
};

} // namespace brevanta
