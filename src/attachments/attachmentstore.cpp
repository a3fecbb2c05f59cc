/*
 * Moves attachment files between the disk and the ATTACHMENTS table, where each row is keyed by a
 * kind's table name and a record ID. add first checks the file with checkFile, then streams it
 * into a blob in kSegment pieces inside one transaction, takes an ID from the ATTACHMENT_IDS
 * sequence, inserts the row and commits last. read streams a blob back to any open device; saveAs
 * wraps read in a SafeFile, and temporaryCopy wraps saveAs for a folder kept for this run.
 * Progress, when given, is told after every segment and can stop the work by throwing Cancelled.
 */
#include "attachments/attachmentstore.h"

#include "core/errors.h"
#include "core/safefile.h"
#include "core/settingsfile.h"
#include "core/workprogress.h"
#include "data/blob.h"
#include "data/changelogschema.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/fbstatement.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <memory>

namespace brevanta
{

namespace
{

QString quotedName(const QString &path)
{
    // Double quotes and the platform's separators, so messages name the file the way the user sees
    // its path.
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

QString progressText(qint64 done, qint64 total)
{
    // Example: done 1536 of a total of 3145728 gives "2 KB of 3.0 MB", since KB round up and MB
    // show one decimal.
    return QStringLiteral("%1 of %2").arg(AttachmentStore::sizeText(done), AttachmentStore::sizeText(total));
}

// Tells progress how far the work is; throws Cancelled when the user stopped it.
void report(WorkProgress *progress, qint64 done, qint64 total, const QString &what)
{
    // A null progress means no reporting and no cancelling; every public method that takes
    // progress allows null.
    if (!progress)
        return;
    progress->setText(progressText(done, total));
    // Steps count whole segments so they fit an int: done rounds down and total rounds up, e.g.
    // 102400 of 204800 bytes gives step(1, 4); a false from step becomes Cancelled.
    const qint64 seg = AttachmentStore::kSegment;
    if (!progress->step(static_cast<int>(done / seg), static_cast<int>((total + seg - 1) / seg)))
        throw Cancelled(what);
}

// The folder of this run's copies for the desktop's programs.
QTemporaryDir &copies()
{
    // A function-local static, made on the first call and kept for the run; QTemporaryDir fills
    // the XXXXXX with a unique part and by default removes the folder when it is destroyed at
    // program end.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brevanta-attachments-XXXXXX"));
    return dir;
}

AppError tooLarge(const QString &path, qint64 size)
{
    // Returned rather than thrown, so both the disk check and the read loop throw the same
    // message.
    return AppError(QStringLiteral("The file %1 is %2, larger than the %3 MB a file may have (settings file: "
                                   "[Attachments] MaxSizeMB). It was not attached.")
                        .arg(quotedName(path), AttachmentStore::sizeText(size))
                        .arg(AttachmentStore::sizeLimitMb()));
}

} // namespace

AttachmentStore::AttachmentStore(DataModule &dmod) : m_dmod(dmod) {}

bool AttachmentStore::keepsFiles(Kind kind)
{
    // Only the kinds isMainKind accepts keep files.
    return isMainKind(kind);
}

QString AttachmentStore::tableOf(Kind kind)
{
    // TABLENAME takes the change log's table name for the kind, so both tables name a kind the
    // same way.
    return QString::fromLatin1(ChangeLogSchema::loggedTable(kind).table);
}

int AttachmentStore::sizeLimitMb()
{
    // A missing entry gives 50, and a zero or negative one is raised to 1. The setting is asked
    // for again on each call.
    return qMax(1, readIntSetting(QStringLiteral("Attachments"), QStringLiteral("MaxSizeMB"), 50));
}

qint64 AttachmentStore::sizeLimit()
{
    // Widened to qint64 before multiplying so large MB values cannot overflow int; 50 gives
    // 52428800 bytes.
    return qint64(sizeLimitMb()) * 1024 * 1024;
}

QString AttachmentStore::sizeText(qint64 bytes)
{
    // Example: 1048576 gives "1.0 MB", 1536 gives "2 KB" (rounded up), 1 gives "1 byte" and 0
    // gives "0 bytes".
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
    if (bytes >= 1024)
        return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
}

QFileInfo AttachmentStore::checkFile(const QString &path)
{
    const QFileInfo info(path);
    // The checks run from existence to size, so the message names the first problem found; a
    // folder fails at isFile before its size is looked at.
    if (!info.exists())
        throw AppError(QStringLiteral("The file %1 does not exist. It was not attached.").arg(quotedName(path)));
    if (!info.isFile())
        throw AppError(QStringLiteral("%1 is not a file. It was not attached.").arg(quotedName(path)));
    if (!info.isReadable())
        throw AppError(
            QStringLiteral("The file %1 cannot be read (no permission). It was not attached.").arg(quotedName(path)));
    // Only the size on the disk is checked here; add checks again while reading, in case the file
    // grew.
    if (info.size() > sizeLimit())
        throw tooLarge(path, info.size());
    return info;
}

QSqlDatabase AttachmentStore::database() const
{
    const QString name = m_dmod.connectionName();
    // A closed connection throws instead of handing back a database that cannot be used.
    if (!Connection::isOpen(name))
        throw Connection::notOpen(name, QString());
    return Connection::database(name);
}

QList<AttachmentInfo> AttachmentStore::list(Kind kind, int recordId) const
{
    FbStatement st(database(), FbStatement::Access::ReadOnly);
    st.prepare(
        QStringLiteral("SELECT ID, FILENAME, MEDIATYPE, FILESIZE, CAST(ADDED AS VARCHAR(24)), ACCOUNT FROM ATTACHMENTS "
                       "WHERE TABLENAME = ? AND RECORDID = ? ORDER BY ID"));
    st.bind(0, tableOf(kind));
    st.bind(1, recordId);
    st.execute();
    QList<AttachmentInfo> out;
    while (st.fetch()) {
        AttachmentInfo a;
        a.id = static_cast<int>(st.intValue(0));
        a.fileName = st.value(1).toString();
        a.mediaType = st.value(2).toString();
        a.size = st.intValue(3);
        // ADDED comes as text; its first 19 characters hold the date to the second and are parsed,
        // so any fraction of a second is dropped.
        a.added = QDateTime::fromString(st.value(4).toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        a.account = st.value(5).toString();
        out << a;
    }
    return out;
}

int AttachmentStore::count(Kind kind, int recordId) const
{
    FbStatement st(database(), FbStatement::Access::ReadOnly);
    st.prepare(QStringLiteral("SELECT COUNT(*) FROM ATTACHMENTS WHERE TABLENAME = ? AND RECORDID = ?"));
    st.bind(0, tableOf(kind));
    st.bind(1, recordId);
    st.execute();
    // No row gives 0.
    const int n = st.fetch() ? static_cast<int>(st.intValue(0)) : 0;
    st.close();
    return n;
}

int AttachmentStore::add(Kind kind, int recordId, const QString &path, WorkProgress *progress)
{
    // Refused files fail here, before a transaction is opened or a byte is read.
    const QFileInfo info = checkFile(path);
    const QString what = QStringLiteral("Attaching %1").arg(quotedName(info.fileName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("The file %1 cannot be read: %2. It was not attached.")
                           .arg(quotedName(path), file.errorString()));
    const qint64 limit = sizeLimit();
    const qint64 expected = info.size();

    Transaction transaction(database());
    BlobWriter blob(transaction);
    // One buffer of kSegment bytes is reused, so memory holds one segment, never the whole file.
    QByteArray buffer(kSegment, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kSegment);
        if (n < 0)
            throw AppError(QStringLiteral("The file %1 cannot be read: %2. It was not attached.")
                               .arg(quotedName(path), file.errorString()));
        if (n == 0)
            break;
        // The limit is checked against bytes actually read: with a 50 MB limit, a file that passed
        // checkFile at 49 MB but grew is refused once the total read passes 50 MB.
        if (blob.written() + n > limit)
            throw tooLarge(path, blob.written() + n); // it grew while it was read
        blob.write(buffer.constData(), n);
        // The total is the larger of the disk size and the bytes written, so a file that grew
        // never reports more done than its total.
        report(progress, blob.written(), qMax(expected, blob.written()), what);
    }
    // The blob is finished before the row is made, since the insert binds its ID.
    const BlobId content = blob.finish();

    FbStatement next(transaction);
    // The ID is taken from the sequence in the same transaction, so it is known for the insert and
    // can be returned.
    next.prepare(QStringLiteral("SELECT NEXT VALUE FOR ATTACHMENT_IDS FROM RDB$DATABASE"));
    next.execute();
    if (!next.fetch())
        throw DbError(QStringLiteral("The database gave no number for the new attachment."), QString());
    const int id = static_cast<int>(next.intValue(0));
    next.close();

    // QMimeDatabase guesses the media type from the file's name and contents.
    const QString mediaType = QMimeDatabase().mimeTypeForFile(info).name();
    FbStatement insert(transaction);
    insert.prepare(QStringLiteral("INSERT INTO ATTACHMENTS (ID, TABLENAME, RECORDID, FILENAME, MEDIATYPE, FILESIZE, "
                                  "ADDED, ACCOUNT, CONTENT) VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, ?, ?)"));
    insert.bind(0, id);
    insert.bind(1, tableOf(kind));
    insert.bind(2, recordId);
    insert.bind(3, info.fileName());
    insert.bind(4, mediaType);
    // FILESIZE records the bytes actually stored, not the size checkFile saw.
    insert.bind(5, blob.written());
    const QString account = m_dmod.accountName();
    // An empty account name is stored as a null string instead of an empty text.
    insert.bind(6, account.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(account));
    insert.bindBlob(7, content);
    insert.execute();
    // The commit comes last, so any throw above, Cancelled included, never reaches it.
    transaction.commit();
    return id;
}

void AttachmentStore::read(int id, QIODevice &device, WorkProgress *progress) const
{
    // The row's query and the blob reader share one transaction.
    Transaction transaction(database());
    FbStatement st(transaction);
    st.prepare(QStringLiteral("SELECT CONTENT, FILENAME FROM ATTACHMENTS WHERE ID = ?"));
    st.bind(0, id);
    st.execute();
    // No row means no attachment has this ID any more.
    if (!st.fetch())
        throw AppError(QStringLiteral("The attachment is no longer in the database: another user removed it."));
    const std::optional<BlobId> content = st.blobId(0);
    const QString name = quotedName(st.value(1).toString());
    const QString what = QStringLiteral("Reading %1").arg(name);
    st.close();
    if (!content)
        return; // an empty file
    BlobReader blob(transaction, *content);
    QByteArray buffer(kSegment, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 n = blob.read(buffer.data(), kSegment);
        if (n == 0)
            break;
        // A short write counts as failure, naming the attachment and the device's error.
        if (device.write(buffer.constData(), n) != n)
            throw AppError(QStringLiteral("The copy of %1 cannot be written: %2.").arg(name, device.errorString()));
        done += n;
        // The progress total is the blob's own length.
        report(progress, done, blob.length(), what);
    }
}

void AttachmentStore::saveAs(int id, const QString &target, WorkProgress *progress) const
{
    SafeFile file(target);
    // begin, read, commit in this order: commit is only reached when read finished without
    // throwing.
    file.begin();
    read(id, file, progress);
    file.commit();
}

QString AttachmentStore::temporaryCopy(const AttachmentInfo &info, WorkProgress *progress) const
{
    // If the folder could not be made, every copy is refused with QTemporaryDir's error text.
    if (!copies().isValid())
        throw AppError(QStringLiteral("No folder for a copy of %1 can be made in %2: %3.")
                           .arg(quotedName(info.fileName), quotedName(QDir::tempPath()), copies().errorString()));
    // A folder per attachment keeps the file's own name, which the desktop's program shows.
    const QString folder = copies().filePath(QString::number(info.id));
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("The folder %1 cannot be made.").arg(quotedName(folder)));
    QString name = info.fileName;
    // Slashes become underscores, e.g. "a/b.txt" gives "a_b.txt"; an empty name, "." or ".."
    // becomes "attachment".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("attachment");
    const QString path = folder + QLatin1Char('/') + name;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); // an older copy is replaced
    saveAs(info.id, path, progress);
    // Read-only: changes to the copy do not go back into the database.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    return path;
}

void AttachmentStore::remove(int id)
{
    // One delete in its own transaction, committed at once.
    Transaction transaction(database());
    FbStatement st(transaction);
    st.prepare(QStringLiteral("DELETE FROM ATTACHMENTS WHERE ID = ?"));
    st.bind(0, id);
    st.execute();
    transaction.commit();
}

} // namespace brevanta
