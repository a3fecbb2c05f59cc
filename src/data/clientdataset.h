#pragma once

#include "data/browseshape.h"
#include "data/heldfilter.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevanta
{

class FbStatement;

// The current row of a browse query read from first to last; texts decoded.
class BrowseRow
{
public:
    explicit BrowseRow(const FbStatement &statement) : m_statement(statement) {}
    // The value of a column by name (any case); throws DbError when there is none.
    QVariant value(const QString &field) const;

private:
    const FbStatement &m_statement;
};

// The browse query of a kind: the SQL text whose rows a client dataset holds.
// A search or sort replaces the text; every later reload runs it unchanged.
class BrowseQuery : public QObject
{
    Q_OBJECT
public:
    BrowseQuery(const QString &name, const QStringList &sql, QObject *parent = nullptr);

    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    QString text() const { return m_sql.join(QLatin1Char('\n')); }
    void setSql(const QStringList &lines) { m_sql = lines; }

    // The connection the statement runs on (the program's one by default).
    const QString &connectionName() const { return m_connection; }
    void setConnectionName(const QString &name) { m_connection = name; }

    // Runs the statement and calls rowFn for each row, first to last; throws DbError.
    void forEachRow(const std::function<void(const BrowseRow &)> &rowFn) const;

private:
    QStringList m_sql;
    QString m_connection;
};

// One field of a client dataset.
struct DatasetField {
    enum Type { Integer, Text };
    enum Kind { Data, Lookup, Calculated };
    QString name;
    Type type = Text;
    Kind kind = Data;
    int size = 0; // characters of a text field
    int storage = -1;
    // Text of a column without a character set: its table and column, and
    // whether the rows read held non-ASCII values in UTF-8 and in the legacy encoding.
    bool legacy = false;
    QString sourceTable, sourceColumn;
    bool sawUtf8 = false, sawLegacy = false;
    // Lookup: this dataset's key field, the other dataset and its result field.
    int keyField = -1;
    QString keyFieldName;
    class ClientDataset *lookupDataset = nullptr;
    QString lookupResult;
    // Calculated: computed from the row whenever it is read.
    std::function<QVariant(const class ClientDataset &, int row)> calc;
};

// All rows of a browse query, held in memory in compact columns: integers in
// one vector per column, texts as UTF-8 in one buffer per column with an end
// offset per row; the rows are shown in the order of a list of positions in
// those columns. Lookup and calculated fields are computed when read. The
// cursor (current row) and locate work as the record code expects.
//
// A refresh shows exactly the rows the browse statement gives at that
// moment. When only this program changed the table since the rows were read
// (the table's change counter moved by exactly the rows its own statements
// changed), it reads just the changed records by ID and puts each where the
// statement's order puts it; when only the order column of the statement
// changed, it sorts the rows it holds. Otherwise it reads every row again.
// Rows that compare equal in the order column come in the order of their ID,
// in memory and from the engine alike.
//
// A read may also begin with the first rows only (beginRead): the statement
// stays open in a snapshot of the database and readMoreRows adds the next
// rows at the end, announced by rowsAboutToArrive and rowsArrived, until
// allRowsRead. Whatever needs every row waits for the rest first: a refresh
// that keeps rows, readAllRows, and a look-up (findRow, rowById, locate)
// that does not find its row among those read so far. While rows arrive the
// cursor stays on its row.
//
// Beside the rows shown it keeps the rows of the last statement it read in
// full (or patched), the held rows: a search that narrows that statement is
// answered from them (showHeld) while nobody else has written to the table.
class ClientDataset : public QObject
{
    Q_OBJECT
public:
    ClientDataset(const QString &name, BrowseQuery *query, QObject *parent = nullptr);
    ~ClientDataset() override;

    BrowseQuery *query() const { return m_query; }

    // Table columns left out of the dataset (the field list of the design).
    void setExcludedColumns(const QStringList &columns) { m_excluded = columns; }
    // Adds a lookup field: text of lookupDataset.resultField where its ID equals keyField, cut to size.
    void addLookupField(const QString &name, const QString &keyField, ClientDataset *lookupDataset,
                        const QString &resultField, int size);
    void addCalculatedField(const QString &name, int size,
                            std::function<QVariant(const ClientDataset &, int row)> calc);

    // Keeps the rows ordered by a calculated field (by its number, rows
    // without one first, equal ones by ID) after every
    // refresh; an empty name orders by the statement alone again.
    void setCalculatedOrder(const QString &field) { m_calculatedOrder = field; }
    const QString &calculatedOrder() const { return m_calculatedOrder; }

    bool isActive() const { return m_active; }
    // Opens (first time) or refreshes: shows the rows of the browse query
    // (see above). On an error the rows held so far stay and DbError is thrown.
    void refresh();
    // Reads every row of the browse query, whatever changed.
    void refreshInFull();
    // Takes in what another workstation committed to the table: with
    // othersWrote every row is read again (which records they changed is not
    // known here); without, the rows are refreshed as by refresh() only when
    // the change counter moved since they were read. The cursor stays on the
    // record it was on (by ID), and while the rows change isFollowing() is
    // true, so views keep their selection of records. False when nothing
    // needed reading. Throws DbError.
    bool follow(bool othersWrote);
    bool isFollowing() const { return m_following; }

    // Reads the browse query anew, only its first firstRows rows now; the
    // statement stays open for readMoreRows. A dataset ordered by a
    // calculated field reads every row at once. Throws DbError.
    void beginRead(int firstRows);
    // Adds the next rows of a read in progress, for about budgetMs
    // milliseconds (at least one row); returns whether rows remain. On an
    // error (a lost connection) the read ends, the rows read so far stay and
    // DbError is thrown; the next refresh reads every row again.
    bool readMoreRows(int budgetMs);
    // Reads every row still to come, with the wait notice shown meanwhile.
    // Throws DbError.
    void readAllRows();
    // Ends a read in progress; the rows read so far stay, and the next
    // refresh reads every row again.
    void stopReading();
    // Whether a read is in progress.
    bool isReading() const { return m_reader != nullptr; }
    // True when the dataset is open and holds every row of its statement;
    // false while rows are still arriving or after a read that stopped short.
    bool holdsAllRows() const { return m_active && !m_partial; }

    // What the program shows while a command waits for rows still to come
    // (the splash window): called before the wait; what it returns is let go
    // after it. None by default.
    using WaitNotice = std::function<std::shared_ptr<void>()>;
    static void setWaitNotice(WaitNotice notice);
    // Shows the wait notice (once while it is held); null when there is none.
    static std::shared_ptr<void> showWaitNotice();

    // Shows the rows of the browse query's statement, picked from the held
    // rows of one of narrowing's statements by its filter and put in the
    // statement's order, without reading a row: exactly what the engine
    // would give. False, and nothing changed, when the held rows are not
    // those of any of them as the table stands now (another program wrote,
    // rows still arriving) or a test cannot be matched exactly in memory;
    // the caller then asks the engine.
    bool showHeld(const HeldNarrowing &narrowing);

    // How the last refresh came by its rows (for tests and the benchmark).
    enum class RefreshPath { Full, Kept, Held };
    RefreshPath lastRefreshPath() const { return m_lastPath; }

    int recordCount() const { return m_rowCount; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const DatasetField &field(int i) const { return m_fields[static_cast<size_t>(i)]; }
    // Case-insensitive; -1 when the dataset has no such field.
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;

    bool isNull(int row, int field) const;
    QVariant value(int row, int field) const;
    QString text(int row, int field) const;
    int intValue(int row, int field) const; // 0 when null
    QVariant value(int row, const QString &field) const;

    // The cursor.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(m_rowCount - 1); }
    QVariant fieldValue(const QString &field) const { return value(m_current, field); }

    // Finds the first row whose field equals value exactly (case-sensitive) and
    // makes it current; false and no move when none matches.
    bool locate(const QString &field, const QVariant &value);
    int findRow(int field, const QVariant &value) const;
    // The row whose ID field holds key, or -1 (used by lookups).
    int rowById(int key) const;

    // Memory figures for the benchmark: bytes held for the rows, bytes of their text.
    qint64 bytesHeld() const;
    qint64 textBytes() const;

signals:
    void aboutToRefresh();
    void refreshed();
    void currentRowChanged(int row);
    // Rows first..last are about to be added at the end, then are there.
    void rowsAboutToArrive(int first, int last);
    void rowsArrived(int first, int last);
    // The read in progress has its last row.
    void allRowsRead();

private:
    struct Storage;
    struct Reader;
    void defineFields(const class FbStatement &st);
    // Appends every row of st to storage; returns how many.
    int appendRows(class FbStatement &st, Storage &storage);
    // Appends rows of the reader's statement to storage until it ends or
    // more says stop (asked every few rows); sets ended at the end.
    int appendRows(Reader &reader, Storage &storage, const std::function<bool(int rows)> &more, bool &ended);
    void setUpReader(Reader &reader) const;
    // Opens the statement and reads its first rows (all when firstRows < 0).
    void readFromStart(int firstRows);
    void addArrivedRows(int rows);
    void endRead();
    // A look-up that missed while rows are still to come reads them (const:
    // the rows are the statement's rows, only read later).
    bool readRestForLookup() const;
    int findHeldRow(int field, const QVariant &value) const;
    // Whether the rows being read are still exactly what shape gives.
    bool unchangedSinceRead(const BrowseShape &shape) const;
    std::unique_ptr<Storage> emptyStorage() const;
    // The refresh without reading every row; false when it cannot be exact.
    bool keepRows(const BrowseShape &shape);
    // Orders the rows by field (nulls first, texts as the engine compares
    // them), then by ID; false when the field cannot be sorted in memory.
    bool sortRows(int field);
    bool sortStored(std::vector<int> &order, int field) const;
    int sortableField(const QString &column) const;
    int compareStored(int a, int b, int field, int idField) const;
    void compact();
    // Puts the records of ids (read anew from firstNew on) in place of the
    // held ones in order, a list of the rows of loaded; false when a new
    // record has no known place among unordered rows.
    bool patchOrder(std::vector<int> &order, const BrowseShape &loaded, int firstNew, const std::vector<int> &ids);
    // The held rows after a read or patch of the rows of shape.
    void noteHeld(const BrowseShape &shape);
    // Whether a LIKE pattern can be matched against f exactly as the engine
    // compares the column (text without a character set: as the program's
    // statement converts it).
    bool matchable(const DatasetField &f) const;
    // The table unchanged since the rows were read, by anyone.
    bool unchangedSinceRead() const;
    // Whether the held rows are every row of base, as the table stands now.
    bool holdsEveryRowOf(const QStringList &base) const;
    // Marks the held rows the filter keeps (keep: one entry a stored row);
    // false when it cannot be matched exactly.
    bool heldFilterRows(const HeldFilter &filter, std::vector<char> &keep) const;
    void sortByCalculated();
    void finishRefresh();
    int stored(int row) const { return m_order[static_cast<size_t>(row)]; }

    QString m_name;
    BrowseQuery *m_query;
    QStringList m_excluded;
    std::vector<DatasetField> m_fields;
    std::vector<DatasetField> m_derived; // declared before the first open
    std::unique_ptr<Storage> m_storage;
    std::vector<int> m_order; // shown row -> stored row
    int m_storedCount = 0;
    int m_rowCount = 0;
    // What the held rows are: the statement's shape when read, whether they
    // are ordered by its column and ID, the table's change counter and the
    // journal's position then.
    BrowseShape m_loaded;
    bool m_orderedById = false;
    std::optional<qint64> m_syncCounter;
    qint64 m_syncSeq = 0;
    int m_syncEpoch = -1;
    // The held rows (stored rows, in the order of heldShape) and whether
    // they are ordered by its order column and ID.
    std::vector<int> m_held;
    BrowseShape m_heldShape;
    bool m_heldValid = false;
    bool m_heldOrderedById = false;
    // The held rows sorted by one column and ID, kept for the next search in that order.
    std::vector<int> m_heldSorted;
    QString m_heldSortedColumn;
    std::shared_ptr<class TextColumns> m_texts; // the columns without a character set, if any
    RefreshPath m_lastPath = RefreshPath::Full;
    int m_current = -1;
    bool m_active = false;
    bool m_following = false;
    std::optional<qint32> m_keepId;   // the record the cursor stays on through a follow
    std::unique_ptr<Reader> m_reader; // the read in progress
    bool m_partial = false;           // only the first rows of the statement are held
    QString m_calculatedOrder;
    mutable QHash<qint32, int> m_idIndex;
    mutable bool m_idIndexValid = false;
};

} // namespace brevanta
