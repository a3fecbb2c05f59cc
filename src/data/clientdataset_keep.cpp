// The rows a dataset keeps: sorted in memory on a title click, and patched
// with the records this program changed instead of read again in full.

#include "data/changejournal.h"
#include "data/clientdataset.h"
#include "data/clientdatasetstorage.h"
#include "data/connection.h"
#include "data/fbstatement.h"

#include <algorithm>
#include <cstring>

namespace brevanta
{

// Gives the column's field index only when it is a Data field, and -1 when the column is unknown
// or is a field of another kind, so callers never sort by a calculated figure through stored
// columns.
int ClientDataset::sortableField(const QString &column) const
{
    const int f = fieldIndex(column);
    if (f < 0 || field(f).kind != DatasetField::Data)
        return -1;
    return f;
}

namespace
{

// Two UTF-8 texts as the engine orders UTF8 texts: by code point (the
// byte order of UTF-8), the shorter one as if filled up with blanks (so
// trailing blanks never count).
int compareUtf8(const char *a, quint32 la, const char *b, quint32 lb)
{
    // Compares the common prefix first: "abc" and "abd" are decided here by memcmp at the third
    // byte, before any blank padding is looked at.
    const quint32 n = std::min(la, lb);
    if (n > 0) {
        const int r = std::memcmp(a, b, n);
        if (r != 0)
            return r < 0 ? -1 : 1;
    }
    // Only the longer text has a tail; sign is +1 when a is the longer one. For "ab" against
    // "ab\t" the tail is a tab, which is below a blank, so -sign makes "ab" the greater; for "ab"
    // against "ab  " the tail is all blanks and the result is 0.
    const char *rest = la > n ? a + n : b + n;
    const quint32 restLength = la > n ? la - n : lb - n;
    const int sign = la > n ? 1 : -1;
    for (quint32 i = 0; i < restLength; ++i) {
        const unsigned char ch = static_cast<unsigned char>(rest[i]);
        if (ch != ' ')
            return ch < ' ' ? -sign : sign;
    }
    return 0;
}

} // namespace

// A three-way comparison of two stored rows by one field, with nulls before any value and equal
// values split by the ID column, so that no two rows with different IDs compare equal.
int ClientDataset::compareStored(int a, int b, int fieldNo, int idField) const
{
    const DatasetField &f = m_fields[static_cast<size_t>(fieldNo)];
    int result = 0;
    if (f.type == DatasetField::Integer) {
        const IntColumn &c = m_storage->ints[static_cast<size_t>(f.storage)];
        // A null a gives -1, so nulls come first, the same rule sortStored's comparators keep;
        // patchOrder relies on both agreeing.
        const bool na = c.nulls[static_cast<size_t>(a)], nb = c.nulls[static_cast<size_t>(b)];
        if (na != nb)
            return na ? -1 : 1;
        if (!na) {
            const qint32 x = c.values[static_cast<size_t>(a)], y = c.values[static_cast<size_t>(b)];
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
    } else {
        const TextColumn &c = m_storage->texts[static_cast<size_t>(f.storage)];
        const bool na = c.nulls[static_cast<size_t>(a)], nb = c.nulls[static_cast<size_t>(b)];
        if (na != nb)
            return na ? -1 : 1;
        if (!na)
            result = compareUtf8(c.data + c.begin(a), static_cast<quint32>(c.length(a)), c.data + c.begin(b),
                                 static_cast<quint32>(c.length(b)));
    }
    if (result != 0)
        return result;
    // Ties fall to the integer ID values; only rows with the same ID return 0.
    const IntColumn &ids = m_storage->ints[static_cast<size_t>(m_fields[static_cast<size_t>(idField)].storage)];
    const qint32 x = ids.values[static_cast<size_t>(a)], y = ids.values[static_cast<size_t>(b)];
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool ClientDataset::sortRows(int fieldNo)
{
    return sortStored(m_order, fieldNo);
}

// Sorts the stored-row indices in order by the field's values, then by ID, and replaces order only
// once the sort is done; false without a field or an ID column.
bool ClientDataset::sortStored(std::vector<int> &order, int fieldNo) const
{
    const int idField = fieldIndex(QStringLiteral("ID"));
    if (fieldNo < 0 || idField < 0)
        return false;
    const DatasetField &f = m_fields[static_cast<size_t>(fieldNo)];
    const IntColumn &ids = m_storage->ints[static_cast<size_t>(m_fields[static_cast<size_t>(idField)].storage)];
    const size_t n = order.size();
    std::vector<int> rows(order);
    auto idOf = [&](int s) { return ids.values[static_cast<size_t>(s)]; };
    if (f.type == DatasetField::Integer) {
        const IntColumn &c = m_storage->ints[static_cast<size_t>(f.storage)];
        std::sort(rows.begin(), rows.end(), [&](int a, int b) {
            const bool na = c.nulls[static_cast<size_t>(a)], nb = c.nulls[static_cast<size_t>(b)];
            if (na != nb)
                return na;
            if (!na) {
                const qint32 x = c.values[static_cast<size_t>(a)], y = c.values[static_cast<size_t>(b)];
                if (x != y)
                    return x < y;
            }
            return idOf(a) < idOf(b);
        });
    } else {
        // The texts are held as UTF-8, whose byte order is the code point
        // order the engine's UTF8 comparison uses: no text is decoded.
        const TextColumn &c = m_storage->texts[static_cast<size_t>(f.storage)];
        // Each row's text bytes, length, ID and null flag are looked up once here, so the
        // comparator never reaches back into the column.
        struct Key {
            const char *bytes;
            quint32 length;
            qint32 id;
            bool null;
            int row;
        };
        std::vector<Key> keys;
        keys.reserve(n);
        for (int st : rows)
            keys.push_back({c.data + c.begin(st), static_cast<quint32>(c.length(st)), idOf(st),
                            static_cast<bool>(c.nulls[static_cast<size_t>(st)]), st});
        std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
            if (a.null != b.null)
                return a.null;
            if (!a.null) {
                const int r = compareUtf8(a.bytes, a.length, b.bytes, b.length);
                if (r != 0)
                    return r < 0;
            }
            return a.id < b.id;
        });
        // The sorted keys give back the stored-row indices in their new order.
        for (size_t i = 0; i < n; ++i)
            rows[i] = keys[i].row;
    }
    order.swap(rows);
    return true;
}

// Patches the held rows with the records this program changed and returns true; false leaves the
// caller to read everything again. It needs the same simple table and base statement, the same
// journal epoch and a counter taken at the last read.
bool ClientDataset::keepRows(const BrowseShape &shape)
{
    if (!m_loaded.simple || shape.table != m_loaded.table || shape.baseKey != m_loaded.baseKey ||
        m_syncEpoch != ChangeJournal::epoch() || !m_syncCounter)
        return false;
    const int idField = fieldIndex(QStringLiteral("ID"));
    // Changed records are matched by ID, so ID must be a stored integer column.
    if (idField < 0 || field(idField).kind != DatasetField::Data || field(idField).type != DatasetField::Integer)
        return false;
    // The new order: held rows that are ordered by column and ID can be sorted
    // by another of their fields; unordered rows keep the engine's order.
    int orderField = -1;
    // A new order can be applied by sorting only if the held rows were ordered with an ID
    // tie-break; rows that were ordered cannot turn back into the engine's own unordered sequence.
    if (shape.ordered()) {
        orderField = sortableField(shape.orderColumn);
        if (orderField < 0 || !m_orderedById)
            return false;
    } else if (m_loaded.ordered()) {
        return false;
    }

    // Nobody else wrote: the counter moved by exactly this program's rows.
    const std::optional<qint64> counter = ChangeJournal::readCounter(shape.table, m_query->connectionName());
    if (!counter)
        return false;
    const std::vector<ChangeJournal::Entry> changes =
        ChangeJournal::since(m_query->connectionName(), shape.table, m_syncSeq);
    qint64 own = 0;
    std::vector<int> ids;
    for (const ChangeJournal::Entry &e : changes) {
        if (!e.known)
            return false;
        own += e.rows;
        if (std::find(ids.begin(), ids.end(), e.id) == ids.end())
            ids.push_back(e.id);
    }
    // IDs are collected without duplicates; more than 500 distinct records are read in full
    // instead.
    if (*counter - *m_syncCounter != own || ids.size() > 500)
        return false;

    // The held rows of another statement (the one a search in memory
    // narrowed) take the changed records too, read as that statement gives them.
    const bool heldApart = m_heldValid && m_heldShape.baseKey != m_loaded.baseKey;
    const int firstNew = m_storedCount;
    int firstHeldNew = m_storedCount;
    if (!ids.empty()) {
        try {
            FbStatement st(Connection::database(m_query->connectionName()), FbStatement::Access::ReadOnly);
            st.prepare(shape.rowsText(ids));
            st.execute();
            // Rows for the current statement are appended first; firstHeldNew marks where the held
            // statement's rows begin.
            m_storedCount += appendRows(st, *m_storage);
            firstHeldNew = m_storedCount;
            if (heldApart) {
                FbStatement held(Connection::database(m_query->connectionName()), FbStatement::Access::ReadOnly);
                held.prepare(m_heldShape.rowsText(ids));
                held.execute();
                m_storedCount += appendRows(held, *m_storage);
            }
        } catch (...) {
            // Either read failing removes every row appended here and passes the error on; refresh
            // then reads in full.
            m_storedCount = firstNew;
            m_storage->truncate(firstNew);
            throw;
        }
    }

    std::vector<int> order(m_order);
    std::vector<int> heldOrder(heldApart ? m_held : std::vector<int>());
    const int endNew = m_storedCount;
    // patchOrder takes the new rows from firstNew up to m_storedCount, so the count is cut back to
    // the current statement's rows for this call and restored after it.
    m_storedCount = firstHeldNew; // the current rows' records only
    bool placed = patchOrder(order, m_loaded, firstNew, ids);
    m_storedCount = endNew;
    // A held patch that fails only invalidates the held rows, whereas a failed patch of the shown
    // rows rolls back all appended rows.
    bool heldPlaced = heldApart && patchOrder(heldOrder, m_heldShape, firstHeldNew, ids);
    if (!placed) {
        m_storedCount = firstNew;
        m_storage->truncate(firstNew);
        return false;
    }

    emit aboutToRefresh();
    m_order.swap(order);
    m_rowCount = static_cast<int>(m_order.size());
    // orderField was checked at the top whenever the shape is ordered; the rows are sorted again
    // only when the column changed.
    if (shape.ordered() && shape.orderColumn != m_loaded.orderColumn)
        sortRows(orderField);
    m_loaded = shape;
    m_syncCounter = counter;
    // The next keepRows asks the journal only for entries after this sequence number.
    m_syncSeq = ChangeJournal::lastSeq();
    m_lastPath = RefreshPath::Kept;
    if (heldApart) {
        m_heldValid = heldPlaced;
        m_held.swap(heldOrder);
        m_heldSortedColumn.clear();
    } else {
        noteHeld(shape);
    }
    // Replaced records stay in storage until compaction: with 1000 live rows it runs once more
    // than 3024 rows are stored.
    const size_t live = std::max(m_order.size(), m_heldValid ? m_held.size() : size_t(0));
    if (static_cast<size_t>(m_storedCount) > 2 * live + 1024)
        compact();
    finishRefresh();
    return true;
}

// Drops the rows whose ID changed and brings in the stored rows from firstNew onwards. Unordered
// rows put each new row where the old row of that ID was, each new row used once; ordered rows
// insert each new row at its sorted place.
bool ClientDataset::patchOrder(std::vector<int> &order, const BrowseShape &loaded, int firstNew,
                               const std::vector<int> &ids)
{
    const int idField = fieldIndex(QStringLiteral("ID"));
    const IntColumn &idColumn = m_storage->ints[static_cast<size_t>(field(idField).storage)];
    // The held rows of the changed records go; their rows as read now come in.
    std::vector<int> patched;
    patched.reserve(order.size() + static_cast<size_t>(m_storedCount - firstNew));
    // One slot per new stored row, -1 until that row has been placed.
    std::vector<int> placeOf(static_cast<size_t>(m_storedCount - firstNew), -1);
    auto changed = [&](qint32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (int s : order) {
        if (!changed(idColumn.values[static_cast<size_t>(s)])) {
            patched.push_back(s);
            continue;
        }
        if (!loaded.ordered()) {
            // Unordered rows: the record keeps its place (an update never moves it).
            for (int n = firstNew; n < m_storedCount; ++n)
                if (idColumn.values[static_cast<size_t>(n)] == idColumn.values[static_cast<size_t>(s)] &&
                    placeOf[static_cast<size_t>(n - firstNew)] < 0) {
                    placeOf[static_cast<size_t>(n - firstNew)] = static_cast<int>(patched.size());
                    patched.push_back(n);
                    break;
                }
        }
    }
    // A new row that no old row matched is an inserted record, and without an order its place is
    // unknown, so the whole patch fails.
    if (!loaded.ordered()) {
        // A record that newly belongs has no known place among unordered rows.
        for (int p : placeOf)
            if (p < 0)
                return false;
    } else {
        const int loadedField = sortableField(loaded.orderColumn);
        if (loadedField < 0)
            return false;
        for (int n = firstNew; n < m_storedCount; ++n) {
            // lower_bound needs patched to be sorted by compareStored on the loaded column: with
            // values A and C, a new row B lands between them, and equal values go by ID.
            const auto at = std::lower_bound(patched.begin(), patched.end(), n, [&](int a, int b) {
                return compareStored(a, b, loadedField, idField) < 0;
            });
            patched.insert(at, n);
        }
    }
    order.swap(patched);
    return true;
}

// Records the shown order as the held rows for this shape; only simple shapes make them usable,
// and any sorted copy of them is dropped.
void ClientDataset::noteHeld(const BrowseShape &shape)
{
    m_heldValid = shape.simple;
    m_heldShape = shape;
    m_held = m_order;
    m_heldSorted.clear();
    m_heldSortedColumn.clear();
    // Rows ordered by a calculated field are not in the statement's order.
    m_heldOrderedById = m_orderedById && m_calculatedOrder.isEmpty();
}

// Rebuilds storage with only the rows that the shown order or valid held rows point at. Example:
// order [5,2] and held [2,9] keep rows [5,2,9] and become [0,1] and [1,2].
void ClientDataset::compact()
{
    // The rows shown and the held rows stay; each stored row once.
    std::vector<int> keep;
    std::vector<int> newIndex(static_cast<size_t>(m_storedCount), -1);
    auto take = [&](std::vector<int> &rows) {
        for (int &s : rows) {
            int &n = newIndex[static_cast<size_t>(s)];
            if (n < 0) {
                n = static_cast<int>(keep.size());
                keep.push_back(s);
            }
            s = n;
        }
    };
    take(m_order);
    if (m_heldValid)
        take(m_held);
    else
        m_held.clear();
    // The sorted copy refers to the old indices, so it cannot survive renumbering.
    m_heldSorted.clear();
    m_heldSortedColumn.clear();
    // Columns are copied by position, so the fresh storage must have the same int and text columns
    // as the old one.
    std::unique_ptr<Storage> fresh = emptyStorage();
    for (size_t i = 0; i < m_storage->ints.size(); ++i) {
        const IntColumn &from = m_storage->ints[i];
        IntColumn &to = fresh->ints[i];
        to.values.reserve(keep.size());
        for (int s : keep) {
            to.values.push_back(from.values[static_cast<size_t>(s)]);
            to.nulls.push_back(from.nulls[static_cast<size_t>(s)]);
        }
    }
    for (size_t i = 0; i < m_storage->texts.size(); ++i) {
        const TextColumn &from = m_storage->texts[i];
        TextColumn &to = fresh->texts[i];
        for (int s : keep)
            to.append(from.data + from.begin(s), static_cast<int>(from.length(s)), from.nulls[static_cast<size_t>(s)]);
        to.shrink();
    }
    m_storage = std::move(fresh);
    m_storedCount = static_cast<int>(keep.size());
}

// Orders the shown rows by a calculated field, working out each row's figure once; rows without a
// number come first, equal figures go by ID, and the stable sort keeps the current order when no
// ID column exists.
void ClientDataset::sortByCalculated()
{
    const int f = fieldIndex(m_calculatedOrder);
    if (f < 0 || field(f).kind != DatasetField::Calculated)
        return;
    // Each row's figure once; equal figures by ID, as equal values of a table column.
    struct Key {
        std::optional<double> figure;
        qint32 id;
        int stored;
    };
    const int idField = fieldIndex(QStringLiteral("ID"));
    std::vector<Key> keys;
    keys.reserve(m_order.size());
    for (int row = 0; row < m_rowCount; ++row) {
        const QVariant v = value(row, f);
        bool ok = false;
        // A null value or one that does not convert gives no figure.
        const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
        keys.push_back({ok ? std::optional<double>(d) : std::nullopt, idField < 0 ? 0 : intValue(row, idField),
                        m_order[static_cast<size_t>(row)]});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.figure.has_value() != b.figure.has_value())
            return !a.figure.has_value();
        if (a.figure && *a.figure != *b.figure)
            return *a.figure < *b.figure;
        return a.id < b.id;
    });
    // m_order is rewritten only after every value was read, because value(row, f) reaches the
    // stored row through m_order.
    for (size_t i = 0; i < keys.size(); ++i)
        m_order[i] = keys[i].stored;
}

} // namespace brevanta
