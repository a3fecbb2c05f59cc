/*
 * Writes a checked preview into the kind's table inside one transaction, finds which preview
 * numbers the table already holds, and deletes an import's rows again by the ids runImport
 * returned. runImport fills and checks the preview first, so a bad value throws ImportError before
 * any statement runs, and a database error rolls back every row.
 */
#include "import/importrun.h"

#include "core/fieldtext.h"
#include "data/statementquery.h"
#include "data/transaction.h"

#include <QElapsedTimer>
#include <QSet>

namespace brevanta
{

namespace
{
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Progress is reported at most this often.
constexpr qint64 kProgressMs = 200;
} // namespace

QList<int> runImport(const ImportKind &kind, PreviewTable &preview, const ImportValues &values,
                     const std::function<void(int)> &progress)
{
    fillEmptyNumbers(kind, preview);
    if (const std::optional<ImportFault> fault = checkRows(kind, preview))
        throw ImportError(*fault);

    QList<int> ids;
    const int rows = preview.dataRows();
    ids.reserve(rows);
    Transaction transaction;
    int row = 0;
    try {
        // New ids start at MAX(ID)+1 and count up by one per row; an empty table returns null, so
        // the first id is then 1.
        PreparedStatement nextId(transaction, QStringLiteral("SELECT MAX(ID)+1 AS MAXID FROM ") + s(kind.table));
        const QVariant maxId = nextId.selectValue();
        int id = maxId.isNull() ? 1 : maxId.toInt();

        PreparedStatement insert(transaction, s(kind.insert));
        // Species, location and stamp are the same for every row, so they are bound once; only the
        // id and the box values change per row.
        if (kind.speciesParam)
            insert.setParam(s(kind.speciesParam), values.speciesKey);
        if (kind.locationParam)
            insert.setParam(s(kind.locationParam), values.locationKey);
        if (kind.stampParam)
            insert.setParam(s(kind.stampParam), values.stamp);

        QElapsedTimer sinceProgress;
        sinceProgress.start();
        for (row = 1; row <= rows; ++row) {
            insert.setParam(QStringLiteral("id"), id);
            for (size_t b = 0; b < kind.boxes.size(); ++b) {
                const ImportBox &box = kind.boxes[b];
                const QString cell = preview.cell(row, box.column);
                // The dereference relies on checkRows having accepted every number cell, after
                // fillEmptyNumbers turned empty ones into -1.
                if (b == 0 && kind.numberAsInteger)
                    insert.setParam(s(box.param), *textToInt(cell));
                else
                    insert.setParam(s(box.param), cell);
            }
            insert.exec();
            ids << id;
            ++id;
            // Progress is reported at most every 200 ms, with one last call for all rows after the
            // commit.
            if (progress && sinceProgress.elapsed() >= kProgressMs) {
                progress(row);
                sinceProgress.restart();
            }
        }
        // Resetting row before the commit makes a failing commit count as a whole-import failure
        // rather than one of the last row.
        row = 0;
        transaction.commit();
    } catch (const ImportError &) {
        throw;
    } catch (const DbError &e) {
        transaction.rollback();
        ImportFault fault;
        fault.row = row;
        fault.problem = e.engineText();
        // A failure with a known row becomes an ImportFault with that row and no column; otherwise
        // the DbError is rethrown with its statement.
        if (row == 0) // before the first row or at the commit
            throw DbError(e.engineText() + QStringLiteral("\n\nNothing has been imported."), e.statement());
        throw ImportError(fault);
    }
    if (progress)
        progress(rows);
    return ids;
}

QStringList existingNumbers(const ImportKind &kind, const PreviewTable &preview, StatementQuery &query)
{
    const ImportBox &box = kind.boxes.front();
    const QString column = s(box.param).toUpper();
    query.setSql(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, s(kind.table)));
    query.open();
    QSet<int> stored;
    // Stored values are parsed as integers, so ones that are not integers are ignored.
    while (!query.eof()) {
        if (const std::optional<int> n = textToInt(query.value(column).toString()))
            stored.insert(*n);
        query.next();
    }
    query.close();
    QStringList found;
    QSet<int> named;
    // named keeps each repeated number once, in the order of the preview rows.
    for (int r = 1; r <= preview.dataRows(); ++r) {
        const std::optional<int> n = textToInt(preview.cell(r, box.column));
        if (n && stored.contains(*n) && !named.contains(*n)) {
            named.insert(*n);
            found << QString::number(*n);
        }
    }
    return found;
}

int undoImport(const ImportKind &kind, const QList<int> &ids)
{
    Transaction transaction;
    int deleted = 0;
    {
        // The block ends the statement's lifetime before the commit.
        PreparedStatement remove(transaction, s(kind.deleteSql));
        for (const int id : ids) {
            remove.setParam(QStringLiteral("ID"), id);
            // The count returned is the sum of what exec returns for each id.
            deleted += remove.exec();
        }
    }
    transaction.commit();
    return deleted;
}

} // namespace brevanta
