// How a client dataset reads the rows of its statement: all at once, or the
// first rows now and the rest a slice at a time while the program goes on.

#include "data/clientdataset.h"
#include "data/clientdatasetstorage.h"

#include "core/errors.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "data/fbstatement.h"
#include "data/legacytext.h"
#include "data/textcolumns.h"

#include <QElapsedTimer>

#include <climits>

namespace brevanta
{

namespace
{

ClientDataset::WaitNotice &waitNotice()
{
    static ClientDataset::WaitNotice notice;
    return notice;
}

// Gives the columns of a dataset's storage (a private type) their spare room back.
template <typename Storage> void shrinkColumns(Storage &storage)
{
    for (IntColumn &c : storage.ints) {
        c.values.shrink_to_fit();
        c.nulls.shrink_to_fit();
    }
    for (TextColumn &c : storage.texts)
        c.shrink();
}

} // namespace

void ClientDataset::setWaitNotice(WaitNotice notice)
{
    waitNotice() = std::move(notice);
}

std::shared_ptr<void> ClientDataset::showWaitNotice()
{
    // One notice for waits inside a wait (every list of the data module).
    static std::weak_ptr<void> shown;
    if (std::shared_ptr<void> held = shown.lock())
        return held;
    std::shared_ptr<void> notice = waitNotice() ? waitNotice()() : nullptr;
    shown = notice;
    return notice;
}

void ClientDataset::setUpReader(Reader &reader) const
{
    const FbStatement &st = *reader.st;
    // Which column of the result feeds each stored field; a statement that
    // lacks a column leaves it null.
    reader.source.assign(m_fields.size(), -1);
    for (int c = 0; c < st.columnCount(); ++c) {
        const QString name = st.columnName(c);
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].kind == DatasetField::Data && reader.source[i] < 0 &&
                m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                reader.source[i] = static_cast<int>(c);
    }
    // Columns without a character set are decoded value by value; what they
    // held (UTF-8 or legacy text) is told to the database's column list.
    reader.legacy.assign(m_fields.size(), 0);
    reader.sawUtf8.assign(m_fields.size(), 0);
    reader.sawLegacy.assign(m_fields.size(), 0);
    reader.anyLegacy = false;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (reader.source[i] >= 0 && m_fields[i].type == DatasetField::Text && st.columnIsLegacyText(reader.source[i]))
            reader.legacy[i] = 1, reader.anyLegacy = true;
}

int ClientDataset::appendRows(FbStatement &st, Storage &storage)
{
    Reader reader;
    reader.st = &st;
    setUpReader(reader);
    bool ended = false;
    return appendRows(
        reader, storage, [](int) { return true; }, ended);
}

int ClientDataset::appendRows(Reader &reader, Storage &storage, const std::function<bool(int rows)> &more, bool &ended)
{
    FbStatement &st = *reader.st;
    const LegacyCodec &codec = st.legacyCodec();
    int rows = 0;
    ended = false;
    while (more(rows)) {
        if (!st.fetch()) {
            ended = true;
            break;
        }
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const DatasetField &f = m_fields[i];
            if (f.kind != DatasetField::Data)
                continue;
            const int c = reader.source[i];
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
                    col.append(QString::number(st.intValue(c)), reader.enc, false);
                } else {
                    int length = 0;
                    const char *bytes = st.textData(c, &length);
                    if (!reader.legacy[i] || LegacyText::isAscii(bytes, length)) {
                        col.append(bytes, length, false);
                    } else if (LegacyText::isUtf8(bytes, length)) {
                        reader.sawUtf8[i] = 1;
                        col.append(bytes, length, false);
                    } else {
                        reader.sawLegacy[i] = 1;
                        col.append(codec.decode(bytes, length), reader.enc, false);
                    }
                }
            }
        }
        ++rows;
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].sawUtf8 = m_fields[i].sawUtf8 || reader.sawUtf8[i];
        m_fields[i].sawLegacy = m_fields[i].sawLegacy || reader.sawLegacy[i];
    }
    if (ended && reader.anyLegacy && st.textColumns())
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (reader.legacy[i])
                st.textColumns()->noteRead(st.columnTable(reader.source[i]), st.columnSource(reader.source[i]),
                                           reader.sawUtf8[i], reader.sawLegacy[i]);
    return rows;
}

bool ClientDataset::unchangedSinceRead(const BrowseShape &shape) const
{
    // The same statement, rows in the same order, and nobody wrote since.
    return shape.simple && m_loaded.simple && shape.table == m_loaded.table && shape.baseKey == m_loaded.baseKey &&
           shape.orderColumn == m_loaded.orderColumn && m_calculatedOrder.isEmpty() && unchangedSinceRead();
}

void ClientDataset::refresh()
{
    if (!Connection::isOpen(m_query->connectionName()))
        throw Connection::notOpen(m_query->connectionName(), m_query->text());
    const BrowseShape shape = BrowseShape::parse(m_query->sql());
    if (m_reader) {
        // The rows on their way are what the statement gives now: they come
        // on. The same rows otherwise wanted in another order or with this
        // program's changes: every row first, then kept below. Other rows:
        // the read gives way to a new one.
        if (unchangedSinceRead(shape)) {
            // Shown anew as a kept refresh is (calculated fields read their
            // settings again).
            emit aboutToRefresh();
            m_lastPath = RefreshPath::Kept;
            finishRefresh();
            return;
        }
        if (shape.simple && m_loaded.simple && shape.table == m_loaded.table && shape.baseKey == m_loaded.baseKey)
            readAllRows();
        else
            stopReading();
    }
    if (m_active && !m_partial && shape.simple) {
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
    readFromStart(-1);
}

void ClientDataset::beginRead(int firstRows)
{
    // Rows ordered by a figure are sorted when all are there.
    readFromStart(m_calculatedOrder.isEmpty() ? std::max(firstRows, 0) : -1);
}

void ClientDataset::readFromStart(int firstRows)
{
    stopReading();
    if (!Connection::isOpen(m_query->connectionName()))
        throw Connection::notOpen(m_query->connectionName(), m_query->text());
    const BrowseShape shape = BrowseShape::parse(m_query->sql());
    // The counter before the rows: a change by anyone after it shows as a
    // counter that moved more than this program's own changes.
    const std::optional<qint64> counter =
        shape.simple ? ChangeJournal::readCounter(shape.table, m_query->connectionName()) : std::optional<qint64>();
    const qint64 seq = ChangeJournal::lastSeq();
    const int epoch = ChangeJournal::epoch();

    // A read in slices keeps one view of the database from its first row to
    // its last, whatever is written meanwhile.
    auto reader = std::make_unique<Reader>();
    reader->owned =
        std::make_unique<FbStatement>(Connection::database(m_query->connectionName()),
                                      firstRows < 0 ? FbStatement::Access::ReadOnly : FbStatement::Access::Snapshot);
    reader->st = reader->owned.get();
    reader->st->prepare(shape.fetchText(m_query->text()));
    reader->st->execute();
    if (!m_active)
        defineFields(*reader->st);
    setUpReader(*reader);

    std::unique_ptr<Storage> fresh = emptyStorage();
    bool ended = false;
    const int rows = appendRows(
        *reader, *fresh, [firstRows](int n) { return firstRows < 0 || n < firstRows; }, ended);
    if (ended)
        shrinkColumns(*fresh);

    emit aboutToRefresh();
    m_storage = std::move(fresh);
    m_storedCount = rows;
    m_order.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        m_order[static_cast<size_t>(r)] = r;
    m_rowCount = rows;
    m_active = true;
    m_partial = !ended;
    if (!ended)
        m_reader = std::move(reader);
    m_loaded = shape;
    const int id = fieldIndex(QStringLiteral("ID"));
    m_orderedById = shape.simple && shape.ordered() && id >= 0 && field(id).kind == DatasetField::Data &&
                    field(id).type == DatasetField::Integer;
    m_syncCounter = counter;
    m_syncSeq = seq;
    m_syncEpoch = epoch;
    m_lastPath = RefreshPath::Full;
    // Searches pick from the held rows once every row is there.
    if (ended) {
        noteHeld(shape);
    } else {
        m_heldValid = false;
        m_held.clear();
    }
    finishRefresh();
}

bool ClientDataset::readMoreRows(int budgetMs)
{
    if (!m_reader)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    int rows = 0;
    try {
        // The clock is asked every 64 rows: a row costs microseconds.
        rows = appendRows(
            *m_reader, *m_storage, [&](int n) { return n == 0 || n % 64 != 0 || clock.elapsed() < budgetMs; }, ended);
    } catch (...) {
        // The rows held stay as they were; the next refresh reads them all.
        m_storage->truncate(m_storedCount);
        m_reader.reset();
        throw;
    }
    addArrivedRows(rows);
    if (ended)
        endRead();
    return !ended;
}

void ClientDataset::addArrivedRows(int rows)
{
    if (rows <= 0)
        return;
    const int first = m_rowCount;
    emit rowsAboutToArrive(first, first + rows - 1);
    m_order.reserve(m_order.size() + static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        m_order.push_back(m_storedCount + r);
    m_storedCount += rows;
    m_rowCount += rows;
    m_idIndexValid = false;
    m_idIndex.clear();
    emit rowsArrived(first, first + rows - 1);
    if (m_current < 0)
        setCurrentRow(0);
}

void ClientDataset::endRead()
{
    m_reader.reset();
    m_partial = false;
    shrinkColumns(*m_storage);
    noteHeld(m_loaded);
    emit allRowsRead();
}

void ClientDataset::readAllRows()
{
    if (!m_reader)
        return;
    const std::shared_ptr<void> notice = showWaitNotice();
    while (readMoreRows(INT_MAX)) {
    }
}

void ClientDataset::stopReading()
{
    m_reader.reset(); // its transaction ends; nothing was written in it
}

bool ClientDataset::readRestForLookup() const
{
    if (!m_reader)
        return false;
    const_cast<ClientDataset *>(this)->readAllRows();
    return true;
}

} // namespace brevanta
