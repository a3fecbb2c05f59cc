/*
 * Copies the attachments table between two databases, one transaction on each side. Plain columns
 * are bound as read, and each file is streamed through a 64 KB buffer into a new BLOB of the
 * target. At the end the target gets the ID sequence and its grant, and then everything is
 * committed together.
 */
#include "data/attachmentcopy.h"

#include "core/errors.h"
#include "data/blob.h"
#include "data/dbcreate.h"
#include "data/fbstatement.h"
#include "data/schemaupgrade.h"
#include "data/transaction.h"

#include <QByteArray>
#include <QRegularExpression>

namespace brevanta
{

qint64 copyAttachments(const QSqlDatabase &source, const QSqlDatabase &target)
{
    // attachmentUpgrades lists the statements still needed to create the table, so a non-empty
    // list means the source has no table to copy.
    const QStringList table = attachmentUpgrades(source);
    if (!table.isEmpty())
        return 0; // the source has none
    // The target's table is created before the copy's transactions open, so the INSERT below can
    // be prepared against it.
    runInOneTransaction(target, attachmentUpgrades(target));

    Transaction from(source);
    Transaction to(target);
    FbStatement read(from);
    read.prepare(QStringLiteral("SELECT ID, TABLENAME, RECORDID, FILENAME, MEDIATYPE, FILESIZE, CAST(ADDED AS "
                                "VARCHAR(24)), ACCOUNT, CONTENT FROM ATTACHMENTS ORDER BY ID"));
    read.execute();
    FbStatement write(to);
    write.prepare(QStringLiteral("INSERT INTO ATTACHMENTS (ID, TABLENAME, RECORDID, FILENAME, MEDIATYPE, FILESIZE, "
                                 "ADDED, ACCOUNT, CONTENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 rows = 0;
    qint64 lastId = 0;
    while (read.fetch()) {
        // Columns 0 to 7 go across unchanged; column 8 holds a BLOB ID that is valid only in the
        // source, so its bytes are copied into a new BLOB of the target.
        for (int i = 0; i < 8; ++i)
            write.bind(i, read.value(i));
        if (const std::optional<BlobId> content = read.blobId(8)) {
            BlobReader in(from, *content);
            BlobWriter out(to);
            for (qint64 n; (n = in.read(buffer.data(), buffer.size())) > 0;)
                out.write(buffer.constData(), n);
            write.bindBlob(8, out.finish());
        } else {
            write.bind(8, QVariant());
        }
        write.execute();
        // Rows come in ID order, so lastId ends as the largest ID copied; with no rows it stays 0.
        lastId = read.intValue(0);
        ++rows;
    }
    FbStatement sequence(to);
    sequence.prepare(QStringLiteral("CREATE SEQUENCE ATTACHMENT_IDS START WITH %1").arg(lastId));
    sequence.execute();
    FbStatement grant(to);
    grant.prepare(QStringLiteral("GRANT USAGE ON SEQUENCE ATTACHMENT_IDS TO PUBLIC"));
    grant.execute();
    to.commit();
    return rows;
}

} // namespace brevanta
