#include "data/clientdataset.h"

#include "core/errors.h"
#include "data/connection.h"
#include "data/fbstatement.h"
#include "data/legacytext.h"
#include "data/textcolumns.h"

#include <QStringEncoder>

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
    FbStatement st(Connection::database(m_connection));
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
            cap += cap / 2;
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
    QByteArray::size_type length(int row) const
    {
        return static_cast<QByteArray::size_type>(ends[static_cast<size_t>(row)] - begin(row));
    }
};

} // namespace

struct ClientDataset::Storage {
    std::vector<IntColumn> ints;
    std::vector<TextColumn> texts;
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

void ClientDataset::refresh()
{
    if (!Connection::isOpen(m_query->connectionName()))
        throw DbError(QStringLiteral("The database is not open."), m_query->text());
    FbStatement st(Connection::database(m_query->connectionName()));
    st.prepare(m_query->text());
    st.execute();
    if (!m_active)
        defineFields(st);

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

    auto fresh = std::make_unique<Storage>();
    for (const DatasetField &f : m_fields) {
        if (f.kind != DatasetField::Data)
            continue;
        if (f.type == DatasetField::Integer)
            fresh->ints.emplace_back();
        else
            fresh->texts.emplace_back();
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
                IntColumn &col = fresh->ints[static_cast<size_t>(f.storage)];
                col.values.push_back(null ? 0 : static_cast<qint32>(st.intValue(c)));
                col.nulls.push_back(null);
            } else {
                TextColumn &col = fresh->texts[static_cast<size_t>(f.storage)];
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
    for (IntColumn &c : fresh->ints)
        c.values.shrink_to_fit();
    for (TextColumn &c : fresh->texts)
        c.shrink();

    emit aboutToRefresh();
    m_storage = std::move(fresh);
    m_rowCount = rows;
    m_active = true;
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
    if (f.type == DatasetField::Integer)
        return m_storage->ints[static_cast<size_t>(f.storage)].nulls[static_cast<size_t>(row)];
    return m_storage->texts[static_cast<size_t>(f.storage)].nulls[static_cast<size_t>(row)];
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
            return m_storage->ints[static_cast<size_t>(f.storage)].values[static_cast<size_t>(row)];
        else {
            const TextColumn &c = m_storage->texts[static_cast<size_t>(f.storage)];
            return QString::fromUtf8(c.data + c.begin(row), c.length(row));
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
        return m_storage->ints[static_cast<size_t>(f.storage)].values[static_cast<size_t>(row)];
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
        for (int r = 0; r < m_rowCount; ++r)
            if (c.values[static_cast<size_t>(r)] == wanted && !c.nulls[static_cast<size_t>(r)])
                return r;
        return -1;
    }
    if (f.kind == DatasetField::Data) {
        const QByteArray wanted = value.toString().toUtf8();
        const TextColumn &c = m_storage->texts[static_cast<size_t>(f.storage)];
        for (int r = 0; r < m_rowCount; ++r) {
            if (c.length(r) == wanted.size() && !c.nulls[static_cast<size_t>(r)] &&
                std::memcmp(c.data + c.begin(r), wanted.constData(), static_cast<size_t>(wanted.size())) == 0)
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
