/*
 * Adds a calculated attachment count to a dataset. Before each refresh, one grouped count per
 * RECORDID is read into a hash that both lambdas share. The field then looks up each row's ID in
 * that hash.
 */
#include "data/attachmentcounts.h"

#include "core/errors.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/fbstatement.h"

#include <QHash>

#include <memory>

namespace brevanta
{

namespace
{

QHash<int, int> readCounts(const QString &connection, const QString &table)
{
    QHash<int, int> counts;
    // A closed connection gives an empty hash, so every row shows null.
    if (!Connection::isOpen(connection))
        return counts;
    try {
        FbStatement st(Connection::database(connection), FbStatement::Access::ReadOnly);
        st.prepare(QStringLiteral("SELECT RECORDID, COUNT(*) FROM ATTACHMENTS WHERE TABLENAME = ? GROUP BY RECORDID"));
        st.bind(0, table);
        st.execute();
        while (st.fetch())
            counts.insert(static_cast<int>(st.intValue(0)), static_cast<int>(st.intValue(1)));
    } catch (const DbError &) {
        // A database its owner has not opened since the table came (or a
        // lost connection, which the rows' own read reports) shows no counts.
        counts.clear();
    }
    return counts;
}

} // namespace

void addAttachmentCount(ClientDataset &rows, const QString &table)
{
    // The shared pointer keeps the counts alive for as long as either lambda lives, and lets the
    // refresh slot replace them in place for the field to read.
    auto counts = std::make_shared<QHash<int, int>>();
    ClientDataset *d = &rows;
    QObject::connect(&rows, &ClientDataset::aboutToRefresh, &rows,
                     [counts, d, table] { *counts = readCounts(d->query()->connectionName(), table); });
    rows.addCalculatedField(QString::fromLatin1(kAttachmentCountField), 10,
                            [counts](const ClientDataset &r, int row) -> QVariant {
                                const int n = counts->value(r.intValue(row, r.fieldIndex(QStringLiteral("ID"))));
                                // A record without attachments is missing from the hash, so
                                // value() gives 0, which is shown as null rather than 0.
                                return n > 0 ? QVariant(n) : QVariant();
                            });
}

} // namespace brevanta
