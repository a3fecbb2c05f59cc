/*
 * Reads browse statements into a dataset held in memory column by column and serves its values,
 * cursor and look-ups. BrowseQuery::forEachRow streams one statement's rows to a callback through
 * a BrowseRow that views the live statement. ClientDataset builds its field list from a prepared
 * statement (defineFields): first the stored data fields, then the lookup and calculated fields
 * declared beforehand. Shown rows map to stored rows through m_order, so every reader goes through
 * stored(row). Look-ups that miss while a read is in progress call readRestForLookup and, when it
 * read more, search once more; follow records the current record's ID so finishRefresh can put the
 * cursor back on it.
 */
#include "data/clientdataset.h"
#include "data/clientdatasetstorage.h"

#include "core/errors.h"
#include "core/logging.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "data/fbstatement.h"
#include "data/legacytext.h"
#include "data/textcolumns.h"

#include <QElapsedTimer>
#include <QStringEncoder>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace brevanta
{

// ---------------------------------------------------------------- BrowseQuery

BrowseQuery::BrowseQuery(const QString &name, const QStringList &sql, QObject *parent)
    : QObject(parent), m_sql(sql), m_connection(Connection::defaultName())
{
    setObjectName(name);
}

// The first column whose name matches in any case wins. A name that matches no column throws
// instead of giving null, so a misspelt field is never read as an empty value.
QVariant BrowseRow::value(const QString &field) const
{
    for (int i = 0; i < m_statement.columnCount(); ++i)
        if (m_statement.columnName(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_statement.value(i);
    throw DbError(QStringLiteral("The field \"%1\" is not in the result.").arg(field), QString());
}

void BrowseQuery::forEachRow(const std::function<void(const BrowseRow &)> &rowFn) const
{
    const QString statement = text();
    if (!Connection::isOpen(m_connection))
        throw Connection::notOpen(m_connection, statement);
    // The statement runs read-only on the query's connection; an unopened connection throws before
    // anything is prepared.
    FbStatement st(Connection::database(m_connection), FbStatement::Access::ReadOnly);
    st.prepare(statement);
    st.execute();
    // The view refers to the statement itself, so each rowFn call sees the row the latest fetch
    // made current; rowFn must not keep the BrowseRow beyond its call.
    const BrowseRow row(st);
    QElapsedTimer clock;
    clock.start();
    qint64 rows = 0;
    while (st.fetch()) {
        rowFn(row);
        ++rows;
    }
    // Only reads lasting at least kLongWorkMs are logged, with the row count and the statement
    // text.
    if (clock.elapsed() >= kLongWorkMs)
        qCDebug(lcDb).noquote() << "long read:" << rows << "rows in" << clock.elapsed()
                                << "ms\nstatement:" << statement;
}

// -------------------------------------------------------------- ClientDataset

ClientDataset::ClientDataset(const QString &name, BrowseQuery *query, QObject *parent)
    : QObject(parent), m_name(name), m_query(query), m_storage(std::make_unique<Storage>())
{
    setObjectName(name);
}

ClientDataset::~ClientDataset() = default;

// The field waits in m_derived and joins m_fields only at the next defineFields, where its key is
// looked up by name; a field added after the fields are defined stays unseen until then.
void ClientDataset::addLookupField(const QString &name, const QString &keyField, ClientDataset *lookupDataset,
                                   const QString &resultField, int size)
{
    DatasetField f;
    f.name = name;
    f.type = DatasetField::Text;
    f.kind = DatasetField::Lookup;
    f.size = size;
    f.keyFieldName = keyField;
    f.lookupDataset = lookupDataset;
    f.lookupResult = resultField;
    m_derived.push_back(f);
}

// Typed as text and computed by calc from the row on every read, never stored.
void ClientDataset::addCalculatedField(const QString &name, int size,
                                       std::function<QVariant(const ClientDataset &, int row)> calc)
{
    DatasetField f;
    f.name = name;
    f.type = DatasetField::Text;
    f.kind = DatasetField::Calculated;
    f.size = size;
    f.calc = std::move(calc);
    m_derived.push_back(f);
}

// Empty columns for the stored fields, in field order.
std::unique_ptr<ClientDataset::Storage> ClientDataset::emptyStorage() const
{
    // Only Data fields get a column, integers and texts counted apart in field order, matching the
    // storage numbers defineFields hands out; lookup and calculated fields get none.
    auto storage = std::make_unique<Storage>();
    for (const DatasetField &f : m_fields) {
        if (f.kind != DatasetField::Data)
            continue;
        if (f.type == DatasetField::Integer)
            storage->ints.emplace_back();
        else
            storage->texts.emplace_back();
    }
    return storage;
}

// Integer and text columns are numbered separately: for columns ID (integer), NAME (text), SPECIES
// (integer) the storage numbers are 0, 0 and 1. Excluded columns are skipped without taking a
// number. Derived fields follow every data field, so their indexes come after the statement's
// columns.
void ClientDataset::defineFields(const FbStatement &st)
{
    m_fields.clear();
    m_texts = st.sharedTextColumns();
    int ints = 0, texts = 0;
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString name = st.columnName(i);
        if (m_excluded.contains(name, Qt::CaseInsensitive))
            continue;
        DatasetField f;
        f.name = name;
        if (st.columnIsInteger(i)) {
            f.type = DatasetField::Integer;
            f.storage = ints++;
        } else {
            f.type = DatasetField::Text;
            f.size = st.columnLength(i);
            f.storage = texts++;
            f.legacy = st.columnIsLegacyText(i);
            if (f.legacy) {
                f.sourceTable = st.columnTable(i);
                f.sourceColumn = st.columnSource(i);
            }
        }
        m_fields.push_back(f);
    }
    for (const DatasetField &d : m_derived) {
        DatasetField f = d;
        if (f.kind == DatasetField::Lookup)
            f.keyField = fieldIndex(f.keyFieldName);
        m_fields.push_back(f);
    }
}

bool ClientDataset::follow(bool othersWrote)
{
    if (!m_active)
        return false;
    // Nothing moved since the rows were read: nothing to do.
    if (!othersWrote && unchangedSinceRead())
        return false;
    // The ID is kept only when the cursor is on a real row whose ID is not null; finishRefresh
    // then moves the cursor to that record wherever it lands.
    const int idField = fieldIndex(QStringLiteral("ID"));
    m_keepId.reset();
    if (idField >= 0 && m_current >= 0 && m_current < m_rowCount && !isNull(m_current, idField))
        m_keepId = intValue(m_current, idField);
    m_following = true;
    try {
        if (othersWrote)
            refreshInFull();
        else
            refresh();
    } catch (...) {
        // Both are cleared before rethrowing, so a later refresh neither jumps to a stale record
        // nor runs with isFollowing() still true.
        m_following = false;
        m_keepId.reset();
        throw;
    }
    m_following = false;
    m_keepId.reset();
    return true;
}

void ClientDataset::finishRefresh()
{
    // The calculated sort runs first, so the record found by ID below is looked up in the final
    // order.
    if (!m_calculatedOrder.isEmpty())
        sortByCalculated();
    // Stored positions and order have changed, so the ID index is dropped; the next rowById
    // rebuilds it.
    m_idIndexValid = false;
    m_idIndex.clear();
    if (m_keepId) {
        const int row = rowById(*m_keepId);
        if (row >= 0)
            m_current = row;
    }
    // The cursor is clamped to the rows: with 5 rows a cursor at 7 goes to 4, with no rows it
    // becomes -1. Both signals are emitted even when the row number is unchanged, since the record
    // under it may differ.
    if (m_rowCount == 0)
        m_current = -1;
    else if (m_current < 0)
        m_current = 0;
    else if (m_current >= m_rowCount)
        m_current = m_rowCount - 1;
    emit refreshed();
    emit currentRowChanged(m_current);
}

int ClientDataset::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QStringList ClientDataset::fieldNames() const
{
    QStringList names;
    for (const DatasetField &f : m_fields)
        names << f.name;
    return names;
}

// Rows or fields out of range count as null; derived fields are null when their computed value is.
bool ClientDataset::isNull(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= fieldCount())
        return true;
    const DatasetField &f = m_fields[static_cast<size_t>(field)];
    if (f.kind != DatasetField::Data)
        return value(row, field).isNull();
    const size_t s = static_cast<size_t>(stored(row));
    if (f.type == DatasetField::Integer)
        return m_storage->ints[static_cast<size_t>(f.storage)].nulls[s];
    return m_storage->texts[static_cast<size_t>(f.storage)].nulls[s];
}

QVariant ClientDataset::value(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= fieldCount())
        return {};
    const DatasetField &f = m_fields[static_cast<size_t>(field)];
    switch (f.kind) {
    case DatasetField::Data:
        if (isNull(row, field))
            return {};
        if (f.type == DatasetField::Integer)
            return m_storage->ints[static_cast<size_t>(f.storage)].values[static_cast<size_t>(stored(row))];
        else {
            const TextColumn &c = m_storage->texts[static_cast<size_t>(f.storage)];
            const int s = stored(row);
            // Text is kept as UTF-8 with an offset and length per stored row and decoded on each
            // read.
            return QString::fromUtf8(c.data + c.begin(s), c.length(s));
        }
    case DatasetField::Lookup: {
        // The lookup goes key, then the other dataset's rowById, then its result field. A missing
        // key field, dataset or matching row gives an empty text. With size 10, a 14-character
        // name is cut to its first 10.
        if (f.keyField < 0 || !f.lookupDataset || isNull(row, f.keyField))
            return QString();
        const int other = f.lookupDataset->rowById(intValue(row, f.keyField));
        if (other < 0)
            return QString();
        QString text = f.lookupDataset->text(other, f.lookupDataset->fieldIndex(f.lookupResult));
        if (f.size > 0 && text.size() > f.size)
            text.truncate(f.size);
        return text;
    }
    case DatasetField::Calculated:
        return f.calc ? f.calc(*this, row) : QVariant();
    }
    return {};
}

QVariant ClientDataset::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QString ClientDataset::text(int row, int field) const
{
    const QVariant v = value(row, field);
    return v.isNull() ? QString() : v.toString();
}

int ClientDataset::intValue(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= fieldCount())
        return 0;
    const DatasetField &f = m_fields[static_cast<size_t>(field)];
    // Integer data fields are read straight from storage; any other field goes through
    // value().toInt(), so a text that is no number gives 0, as does a row or field out of range.
    if (f.kind == DatasetField::Data && f.type == DatasetField::Integer)
        return m_storage->ints[static_cast<size_t>(f.storage)].values[static_cast<size_t>(stored(row))];
    return value(row, field).toInt();
}

void ClientDataset::setCurrentRow(int row)
{
    // The row is clamped as in finishRefresh; the signal fires only when the row really changes.
    if (m_rowCount == 0)
        row = -1;
    else if (row < 0)
        row = 0;
    else if (row >= m_rowCount)
        row = m_rowCount - 1;
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

int ClientDataset::findRow(int field, const QVariant &value) const
{
    // Searches the rows held first; only a miss while rows are still to come reads the rest and
    // searches once more.
    const int row = findHeldRow(field, value);
    if (row < 0 && readRestForLookup())
        return findHeldRow(field, value);
    return row;
}

int ClientDataset::findHeldRow(int field, const QVariant &value) const
{
    // A null value never matches.
    if (field < 0 || field >= fieldCount() || value.isNull())
        return -1;
    const DatasetField &f = m_fields[static_cast<size_t>(field)];
    if (f.kind == DatasetField::Data && f.type == DatasetField::Integer) {
        bool ok = false;
        // The value goes through its text, so 42 and "42" both find an integer 42; a value that is
        // no integer finds nothing.
        const qint32 wanted = value.toString().toInt(&ok);
        if (!ok)
            return -1;
        const IntColumn &c = m_storage->ints[static_cast<size_t>(f.storage)];
        for (int r = 0; r < m_rowCount; ++r) {
            const size_t s = static_cast<size_t>(stored(r));
            // A null row never matches, whatever its stored integer holds.
            if (c.values[s] == wanted && !c.nulls[s])
                return r;
        }
        return -1;
    }
    if (f.kind == DatasetField::Data) {
        const QByteArray wanted = value.toString().toUtf8();
        const TextColumn &c = m_storage->texts[static_cast<size_t>(f.storage)];
        for (int r = 0; r < m_rowCount; ++r) {
            const int s = stored(r);
            // Texts compare as exact UTF-8 bytes of equal length, so case and trailing spaces
            // count.
            if (c.length(s) == wanted.size() && !c.nulls[static_cast<size_t>(s)] &&
                std::memcmp(c.data + c.begin(s), wanted.constData(), static_cast<size_t>(wanted.size())) == 0)
                return r;
        }
        return -1;
    }
    const QString wanted = value.toString();
    for (int r = 0; r < m_rowCount; ++r)
        if (text(r, field) == wanted)
            return r;
    return -1;
}

bool ClientDataset::locate(const QString &field, const QVariant &value)
{
    const int row = findRow(fieldIndex(field), value);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

int ClientDataset::rowById(int key) const
{
    // The index is built on first use. Rows are inserted from last to first so the lowest row
    // keeps a duplicate ID: with ID 7 in rows 2 and 5, row 5 is inserted, then row 2 overwrites
    // it, and rowById(7) gives 2. Without an ID field every look-up gives -1.
    if (!m_idIndexValid) {
        m_idIndex.clear();
        const int id = fieldIndex(QStringLiteral("ID"));
        if (id >= 0) {
            m_idIndex.reserve(m_rowCount);
            for (int r = m_rowCount - 1; r >= 0; --r) // the first row wins
                if (!isNull(r, id))
                    m_idIndex.insert(intValue(r, id), r);
        }
        m_idIndexValid = true;
    }
    const int row = m_idIndex.value(key, -1);
    if (row < 0 && readRestForLookup())
        return rowById(key);
    return row;
}

qint64 ClientDataset::bytesHeld() const
{
    // Counts capacities, not sizes, so reserved room is included; null flags count as one bit each
    // and text end offsets as four bytes each, plus the order list.
    qint64 bytes = 0;
    for (const IntColumn &c : m_storage->ints)
        bytes += static_cast<qint64>(c.values.capacity() * sizeof(qint32) + c.nulls.capacity() / 8);
    for (const TextColumn &c : m_storage->texts)
        bytes += static_cast<qint64>(c.capacity + c.ends.capacity() * sizeof(quint32) + c.nulls.capacity() / 8);
    bytes += static_cast<qint64>(m_order.capacity() * sizeof(int));
    return bytes;
}

qint64 ClientDataset::textBytes() const
{
    // Only the UTF-8 bytes actually used, not the buffers' capacity.
    qint64 bytes = 0;
    for (const TextColumn &c : m_storage->texts)
        bytes += static_cast<qint64>(c.size);
    return bytes;
}

} // namespace brevanta
