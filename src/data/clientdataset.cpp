#include "data/clientdataset.h"

#include "core/errors.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "data/fbstatement.h"
#include "data/legacytext.h"
#include "data/textcolumns.h"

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
        throw DbError(QStringLiteral("The database is not open."), statement);
    FbStatement st(Connection::database(m_connection), FbStatement::Access::ReadOnly);
    st.prepare(statement);
    st.execute();
    const BrowseRow row(st);
    while (st.fetch())
        rowFn(row);
}

// -------------------------------------------------------------------- Storage

namespace
{

struct IntColumn {
    std::vector<qint32> values;
    std::vector<bool> nulls;
};

// UTF-8 texts of one column back to back, with the end offset of each row.
struct TextColumn {
    char *data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    std::vector<quint32> ends;
    std::vector<bool> nulls;

    TextColumn() = default;
    TextColumn(const TextColumn &) = delete;
    TextColumn &operator=(const TextColumn &) = delete;
    TextColumn(TextColumn &&o) noexcept { *this = std::move(o); }
    TextColumn &operator=(TextColumn &&o) noexcept
    {
        std::swap(data, o.data);
        std::swap(size, o.size);
        std::swap(capacity, o.capacity);
        ends.swap(o.ends);
        nulls.swap(o.nulls);
        return *this;
    }
    ~TextColumn() { std::free(data); }

    void reserve(size_t need)
    {
        if (need <= capacity)
            return;
        size_t cap = capacity ? capacity : 4096;
        while (cap < need)
            cap += cap / 2 + 64; // a buffer shrunk to a few bytes still grows
        char *p = static_cast<char *>(std::realloc(data, cap));
        if (!p)
            throw std::bad_alloc();
        data = p;
        capacity = cap;
    }
    void shrink()
    {
        if (capacity > size && size > 0) {
            if (char *p = static_cast<char *>(std::realloc(data, size))) {
                data = p;
                capacity = size;
            }
        }
        ends.shrink_to_fit();
    }
    void append(const char *bytes, int length, bool isNull)
    {
        if (length > 0) {
            reserve(size + static_cast<size_t>(length));
            std::memcpy(data + size, bytes, static_cast<size_t>(length));
            size += static_cast<size_t>(length);
        }
        ends.push_back(static_cast<quint32>(size));
        nulls.push_back(isNull);
    }
    void append(QStringView s, QStringEncoder &enc, bool isNull)
    {
        if (!s.isEmpty()) {
            reserve(size + static_cast<size_t>(enc.requiredSpace(s.size())));
            char *end = enc.appendToBuffer(data + size, s);
            size = static_cast<size_t>(end - data);
        }
        ends.push_back(static_cast<quint32>(size));
        nulls.push_back(isNull);
    }
    size_t begin(int row) const { return row == 0 ? 0 : ends[static_cast<size_t>(row - 1)]; }
    void truncate(int rows)
    {
        size = begin(rows);
        ends.resize(static_cast<size_t>(rows));
        nulls.resize(static_cast<size_t>(rows));
    }
    QByteArray::size_type length(int row) const
    {
        return static_cast<QByteArray::size_type>(ends[static_cast<size_t>(row)] - begin(row));
    }
};

} // namespace

struct ClientDataset::Storage {
    std::vector<IntColumn> ints;
    std::vector<TextColumn> texts;

    // Drops the stored rows from rows on.
    void truncate(int rows)
    {
        for (IntColumn &c : ints) {
            c.values.resize(static_cast<size_t>(rows));
            c.nulls.resize(static_cast<size_t>(rows));
        }
        for (TextColumn &c : texts)
            c.truncate(rows);
    }
};

// -------------------------------------------------------------- ClientDataset

ClientDataset::ClientDataset(const QString &name, BrowseQuery *query, QObject *parent)
    : QObject(parent), m_name(name), m_query(query), m_storage(std::make_unique<Storage>())
{
    setObjectName(name);
}

ClientDataset::~ClientDataset() = default;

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

void ClientDataset::defineFields(const FbStatement &st)
{
    m_fields.clear();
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

int ClientDataset::appendRows(FbStatement &st, Storage &storage)
{
    // Which column of the result feeds each stored field; a statement that
    // lacks a column leaves it null.
    std::vector<int> source(m_fields.size(), -1);
    for (int c = 0; c < st.columnCount(); ++c) {
        const QString name = st.columnName(c);
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].kind == DatasetField::Data && source[i] < 0 &&
                m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                source[i] = c;
    }
    QStringEncoder enc(QStringEncoder::Utf8);
    // Columns without a character set are decoded value by value; what they
    // held (UTF-8 or legacy text) is told to the database's column list.
    std::vector<char> legacy(m_fields.size(), 0), sawUtf8(m_fields.size(), 0), sawLegacy(m_fields.size(), 0);
    bool anyLegacy = false;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (source[i] >= 0 && m_fields[i].type == DatasetField::Text && st.columnIsLegacyText(source[i]))
            legacy[i] = 1, anyLegacy = true;
    const LegacyCodec &codec = st.legacyCodec();
    int rows = 0;
    while (st.fetch()) {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const DatasetField &f = m_fields[i];
            if (f.kind != DatasetField::Data)
                continue;
            const int c = source[i];
            const bool null = c < 0 || st.isNull(c);
            if (f.type == DatasetField::Integer) {
                IntColumn &col = storage.ints[static_cast<size_t>(f.storage)];
                col.values.push_back(null ? 0 : static_cast<qint32>(st.intValue(c)));
                col.nulls.push_back(null);
            } else {
                TextColumn &col = storage.texts[static_cast<size_t>(f.storage)];
                if (null) {
                    col.append(nullptr, 0, true);
                } else if (st.columnIsInteger(c)) {
                    col.append(QString::number(st.intValue(c)), enc, false);
                } else {
                    int length = 0;
                    const char *bytes = st.textData(c, &length);
                    if (!legacy[i] || LegacyText::isAscii(bytes, length)) {
                        col.append(bytes, length, false);
                    } else if (LegacyText::isUtf8(bytes, length)) {
                        sawUtf8[i] = 1;
                        col.append(bytes, length, false);
                    } else {
                        sawLegacy[i] = 1;
                        col.append(codec.decode(bytes, length), enc, false);
                    }
                }
            }
        }
        ++rows;
    }
    if (anyLegacy && st.textColumns())
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (legacy[i])
                st.textColumns()->noteRead(st.columnTable(source[i]), st.columnSource(source[i]), sawUtf8[i],
                                           sawLegacy[i]);
    return rows;
}

void ClientDataset::refresh()
{
    if (!Connection::isOpen(m_query->connectionName()))
        throw DbError(QStringLiteral("The database is not open."), m_query->text());
    const BrowseShape shape = BrowseShape::parse(m_query->sql());
    if (m_active && shape.simple) {
        try {
            if (keepRows(shape))
                return;
        } catch (const DbError &) {
            // Read in full below; that reports what the engine refuses.
        }
    }
    refreshInFull();
}

void ClientDataset::refreshInFull()
{
    if (!Connection::isOpen(m_query->connectionName()))
        throw DbError(QStringLiteral("The database is not open."), m_query->text());
    const BrowseShape shape = BrowseShape::parse(m_query->sql());
    // The counter before the rows: a change by anyone after it shows as a
    // counter that moved more than this program's own changes.
    const std::optional<qint64> counter =
        shape.simple ? ChangeJournal::readCounter(shape.table, m_query->connectionName()) : std::optional<qint64>();
    const qint64 seq = ChangeJournal::lastSeq();
    const int epoch = ChangeJournal::epoch();

    FbStatement st(Connection::database(m_query->connectionName()), FbStatement::Access::ReadOnly);
    st.prepare(shape.fetchText(m_query->text()));
    st.execute();
    if (!m_active)
        defineFields(st);

    std::unique_ptr<Storage> fresh = emptyStorage();
    const int rows = appendRows(st, *fresh);
    for (IntColumn &c : fresh->ints)
        c.values.shrink_to_fit();
    for (TextColumn &c : fresh->texts)
        c.shrink();

    emit aboutToRefresh();
    m_storage = std::move(fresh);
    m_storedCount = rows;
    m_order.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        m_order[static_cast<size_t>(r)] = r;
    m_rowCount = rows;
    m_active = true;
    m_loaded = shape;
    const int id = fieldIndex(QStringLiteral("ID"));
    m_orderedById = shape.simple && shape.ordered() && id >= 0 && field(id).kind == DatasetField::Data &&
                    field(id).type == DatasetField::Integer;
    m_syncCounter = counter;
    m_syncSeq = seq;
    m_syncEpoch = epoch;
    m_lastPath = RefreshPath::Full;
    finishRefresh();
}

void ClientDataset::finishRefresh()
{
    m_idIndexValid = false;
    m_idIndex.clear();
    if (m_rowCount == 0)
        m_current = -1;
    else if (m_current < 0)
        m_current = 0;
    else if (m_current >= m_rowCount)
        m_current = m_rowCount - 1;
    emit refreshed();
    emit currentRowChanged(m_current);
}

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
    const quint32 n = std::min(la, lb);
    if (n > 0) {
        const int r = std::memcmp(a, b, n);
        if (r != 0)
            return r < 0 ? -1 : 1;
    }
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

int ClientDataset::compareStored(int a, int b, int fieldNo, int idField) const
{
    const DatasetField &f = m_fields[static_cast<size_t>(fieldNo)];
    int result = 0;
    if (f.type == DatasetField::Integer) {
        const IntColumn &c = m_storage->ints[static_cast<size_t>(f.storage)];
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
    const IntColumn &ids = m_storage->ints[static_cast<size_t>(m_fields[static_cast<size_t>(idField)].storage)];
    const qint32 x = ids.values[static_cast<size_t>(a)], y = ids.values[static_cast<size_t>(b)];
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool ClientDataset::sortRows(int fieldNo)
{
    const int idField = fieldIndex(QStringLiteral("ID"));
    if (fieldNo < 0 || idField < 0)
        return false;
    const DatasetField &f = m_fields[static_cast<size_t>(fieldNo)];
    const IntColumn &ids = m_storage->ints[static_cast<size_t>(m_fields[static_cast<size_t>(idField)].storage)];
    const size_t n = m_order.size();
    std::vector<int> rows(m_order);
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
        for (size_t i = 0; i < n; ++i)
            rows[i] = keys[i].row;
    }
    m_order.swap(rows);
    return true;
}

bool ClientDataset::keepRows(const BrowseShape &shape)
{
    if (!m_loaded.simple || shape.table != m_loaded.table || shape.baseKey != m_loaded.baseKey ||
        m_syncEpoch != ChangeJournal::epoch() || !m_syncCounter)
        return false;
    const int idField = fieldIndex(QStringLiteral("ID"));
    if (idField < 0 || field(idField).kind != DatasetField::Data || field(idField).type != DatasetField::Integer)
        return false;
    // The new order: held rows that are ordered by column and ID can be sorted
    // by another of their fields; unordered rows keep the engine's order.
    int orderField = -1;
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
    if (*counter - *m_syncCounter != own || ids.size() > 500)
        return false;

    const IntColumn *idColumn = &m_storage->ints[static_cast<size_t>(field(idField).storage)];
    const int firstNew = m_storedCount;
    if (!ids.empty()) {
        try {
            FbStatement st(Connection::database(m_query->connectionName()), FbStatement::Access::ReadOnly);
            st.prepare(shape.rowsText(ids));
            st.execute();
            m_storedCount += appendRows(st, *m_storage);
        } catch (...) {
            m_storage->truncate(firstNew);
            throw;
        }
        idColumn = &m_storage->ints[static_cast<size_t>(field(idField).storage)];
    }

    // The held rows of the changed records go; their rows as read now come in.
    std::vector<int> order;
    order.reserve(m_order.size() + static_cast<size_t>(m_storedCount - firstNew));
    std::vector<int> placeOf(static_cast<size_t>(m_storedCount - firstNew), -1);
    auto changed = [&](qint32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (int s : m_order) {
        if (!changed(idColumn->values[static_cast<size_t>(s)])) {
            order.push_back(s);
            continue;
        }
        if (!m_loaded.ordered()) {
            // Unordered rows: the record keeps its place (an update never moves it).
            for (int n = firstNew; n < m_storedCount; ++n)
                if (idColumn->values[static_cast<size_t>(n)] == idColumn->values[static_cast<size_t>(s)] &&
                    placeOf[static_cast<size_t>(n - firstNew)] < 0) {
                    placeOf[static_cast<size_t>(n - firstNew)] = static_cast<int>(order.size());
                    order.push_back(n);
                    break;
                }
        }
    }
    if (!m_loaded.ordered()) {
        // A record that newly belongs has no known place among unordered rows.
        for (int p : placeOf)
            if (p < 0) {
                m_storedCount = firstNew;
                m_storage->truncate(firstNew);
                return false;
            }
    } else {
        const int loadedField = sortableField(m_loaded.orderColumn);
        if (loadedField < 0) {
            m_storedCount = firstNew;
            m_storage->truncate(firstNew);
            return false;
        }
        for (int n = firstNew; n < m_storedCount; ++n) {
            const auto at = std::lower_bound(order.begin(), order.end(), n, [&](int a, int b) {
                return compareStored(a, b, loadedField, idField) < 0;
            });
            order.insert(at, n);
        }
    }

    emit aboutToRefresh();
    m_order.swap(order);
    m_rowCount = static_cast<int>(m_order.size());
    if (shape.ordered() && shape.orderColumn != m_loaded.orderColumn)
        sortRows(orderField);
    m_loaded = shape;
    m_syncCounter = counter;
    m_syncSeq = ChangeJournal::lastSeq();
    m_lastPath = RefreshPath::Kept;
    if (m_storedCount > 2 * m_rowCount + 1024)
        compact();
    finishRefresh();
    return true;
}

void ClientDataset::compact()
{
    std::unique_ptr<Storage> fresh = emptyStorage();
    for (size_t i = 0; i < m_storage->ints.size(); ++i) {
        const IntColumn &from = m_storage->ints[i];
        IntColumn &to = fresh->ints[i];
        to.values.reserve(m_order.size());
        for (int s : m_order) {
            to.values.push_back(from.values[static_cast<size_t>(s)]);
            to.nulls.push_back(from.nulls[static_cast<size_t>(s)]);
        }
    }
    for (size_t i = 0; i < m_storage->texts.size(); ++i) {
        const TextColumn &from = m_storage->texts[i];
        TextColumn &to = fresh->texts[i];
        for (int s : m_order)
            to.append(from.data + from.begin(s), static_cast<int>(from.length(s)), from.nulls[static_cast<size_t>(s)]);
        to.shrink();
    }
    m_storage = std::move(fresh);
    m_storedCount = static_cast<int>(m_order.size());
    for (int r = 0; r < m_storedCount; ++r)
        m_order[static_cast<size_t>(r)] = r;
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
            return QString::fromUtf8(c.data + c.begin(s), c.length(s));
        }
    case DatasetField::Lookup: {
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
    if (f.kind == DatasetField::Data && f.type == DatasetField::Integer)
        return m_storage->ints[static_cast<size_t>(f.storage)].values[static_cast<size_t>(stored(row))];
    return value(row, field).toInt();
}

void ClientDataset::setCurrentRow(int row)
{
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
    if (field < 0 || field >= fieldCount() || value.isNull())
        return -1;
    const DatasetField &f = m_fields[static_cast<size_t>(field)];
    if (f.kind == DatasetField::Data && f.type == DatasetField::Integer) {
        bool ok = false;
        const qint32 wanted = value.toString().toInt(&ok);
        if (!ok)
            return -1;
        const IntColumn &c = m_storage->ints[static_cast<size_t>(f.storage)];
        for (int r = 0; r < m_rowCount; ++r) {
            const size_t s = static_cast<size_t>(stored(r));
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
    return m_idIndex.value(key, -1);
}

qint64 ClientDataset::bytesHeld() const
{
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
    qint64 bytes = 0;
    for (const TextColumn &c : m_storage->texts)
        bytes += static_cast<qint64>(c.size);
    return bytes;
}

} // namespace brevanta
