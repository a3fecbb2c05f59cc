/*
 * Runs SQL straight through the Firebird client library on the attachment behind a Qt SQL
 * connection, and implements Transaction, whose handles a statement can borrow. prepare allocates
 * and prepares the statement, rewrites each result column to a form this code reads, and describes
 * the parameters. bind and bindBlob then fill the parameter buffers, execute runs the statement,
 * and fetch walks a SELECT's rows. A statement without a Transaction starts its own transaction in
 * begin and commits it after a non-SELECT or when its rows run out; failures roll back and throw
 * DbError. A Transaction passes its noted writes to ChangeJournal only after a successful commit.
 */
#include "data/fbstatement.h"

#include "core/errors.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "data/fbhandles.h"
#include "data/legacytext.h"
#include "data/textcolumns.h"
#include "data/transaction.h"

#include <QSqlDriver>

#include <cstdlib>
#include <cstring>
#include <ibase.h>
#include <limits>
#include <vector>

namespace brevanta
{

// fb_interpret moves p through the status vector one message per call and returns 0 when none is
// left. Each message is joined to the previous one with a newline.
QString firebirdStatusText(const std::intptr_t *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

namespace
{

// Owns a calloc'ed XSQLDA with room for n variables. resize frees the old block and zeroes a new
// one, so any types and pointers set in the old one are gone.
struct Sqlda {
    XSQLDA *da = nullptr;
    explicit Sqlda(int n = 1) { resize(n); }
    ~Sqlda() { std::free(da); }
    void resize(int n)
    {
        std::free(da);
        da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = static_cast<ISC_SHORT>(n);
    }
};

int baseType(const XSQLVAR &v)
{
    // The low bit of sqltype marks a nullable column; clearing it leaves the type alone, so
    // SQL_VARYING|1 becomes SQL_VARYING.
    return v.sqltype & ~1;
}
bool isTextVar(const XSQLVAR &v)
{
    const int t = baseType(v);
    return t == SQL_VARYING || t == SQL_TEXT;
}
// A text without a character set (NONE).
bool isLegacyVar(const XSQLVAR &v)
{
    // The low byte of sqlsubtype holds a text's character set number; 0 is NONE.
    return isTextVar(v) && (v.sqlsubtype & 0xFF) == 0;
}
bool isIntegerVar(const XSQLVAR &v)
{
    const int t = baseType(v);
    // Only unscaled integers count. A NUMERIC(9,2) stored as SQL_LONG has scale -2, so it is read
    // as text instead.
    return (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64) && v.sqlscale == 0;
}

// Bytes per character of a text column's character set.
int bytesPerChar(const XSQLVAR &v)
{
    // columnLength divides the byte length by this. For example, a UTF8 VARCHAR(10) has sqllen 40,
    // which gives 10 characters.
    switch (v.sqlsubtype & 0xFF) {
    case 4: // UTF8
        return 4;
    case 3: // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

} // namespace

struct FbStatement::Impl {
    isc_db_handle db = 0;
    // The transaction this statement started itself; 0 when none is running or when the statement
    // uses a borrowed one.
    isc_tr_handle own = 0;
    // The statement's own transaction, or the one it runs in.
    isc_tr_handle *tr = &own;
    // Set when tr points into a Transaction. commit and rollback then leave that transaction to
    // its owner.
    bool external = false;
    bool readOnly = false;
    bool snapshot = false;
    isc_stmt_handle stmt = 0;
    ISC_STATUS_ARRAY status = {};
    QString sql;
    Sqlda out;
    Sqlda in;
    // One buffer per result column; each XSQLVAR's sqldata points into it, and outNulls backs its
    // sqlind. prepare sets these pointers.
    std::vector<std::vector<char>> outBuffers;
    std::vector<short> outNulls;
    // Parameter bytes kept for as long as sqldata points at them, that is, until the same index is
    // bound again or the statement is prepared anew.
    std::vector<QByteArray> inData;
    std::vector<short> inNulls;
    // execute refuses to run while any of these is still false.
    std::vector<bool> inBound;
    std::vector<bool> outLegacy;
    std::vector<bool> outBlob;
    std::vector<bool> inLegacy;
    // The description from TextColumns::of; it may be null, and the code below checks it before
    // use.
    std::shared_ptr<TextColumns> texts;
    bool isSelect = false;
    bool cursorOpen = false;
    int rowsAffected = 0;

    // The message is read from status before rolling back. rollback uses its own status array, so
    // its errors neither throw nor replace the engine's text.
    [[noreturn]] void fail()
    {
        const QString text = firebirdStatusText(status);
        rollback();
        throw DbError(text, sql);
    }
    // Closes an open cursor and rolls back only a transaction this statement started. Errors are
    // ignored, and own is always cleared.
    void rollback()
    {
        ISC_STATUS_ARRAY s = {};
        if (stmt && cursorOpen)
            isc_dsql_free_statement(s, &stmt, DSQL_close);
        cursorOpen = false;
        if (!external && own)
            isc_rollback_transaction(s, &own);
        own = 0;
    }
    // Unlike rollback, a failed commit goes through fail, which rolls back and throws.
    void commit()
    {
        if (stmt && cursorOpen)
            isc_dsql_free_statement(status, &stmt, DSQL_close);
        cursorOpen = false;
        if (!external && own && isc_commit_transaction(status, &own))
            fail();
        own = 0;
    }
    // For a borrowed transaction, this only checks that the Transaction has not ended, since its
    // handle becomes 0 on commit or rollback. Otherwise a transaction starts only when none is
    // running. ReadWrite is a write, read-committed, record-version transaction that waits on
    // locks. ReadOnly is read-only read-committed. Snapshot is read-only concurrency.
    void begin()
    {
        static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_wait};
        static char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        static char snapshotTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency};
        if (external) {
            if (!*tr)
                throw DbError(QStringLiteral("The transaction of this statement has ended."), sql);
            return;
        }
        char *chosen = snapshot ? snapshotTpb : (readOnly ? readTpb : tpb);
        const size_t length = snapshot ? sizeof snapshotTpb : (readOnly ? sizeof readTpb : sizeof tpb);
        if (!own && isc_start_transaction(status, &own, 1, &db, static_cast<unsigned short>(length), chosen))
            fail();
    }
    // The reply is the item byte, a two-byte little-endian length, then the value. For example,
    // {item, 4, 0, 1, 0, 0, 0} gives 1. Any other first byte gives 0.
    int infoInt(char item)
    {
        char items[] = {item};
        char buffer[64] = {};
        if (isc_dsql_sql_info(status, &stmt, 1, items, sizeof buffer, buffer))
            fail();
        if (buffer[0] != item)
            return 0;
        const short len = static_cast<short>(isc_vax_integer(buffer + 1, 2));
        return static_cast<int>(isc_vax_integer(buffer + 3, len));
    }
    // After the item byte and its two-byte length come clusters of item, length and count, ending
    // with isc_info_end. Insert, update and delete counts are summed, and other counts are
    // skipped. A failing call gives 0 instead of throwing.
    int recordsAffected()
    {
        char items[] = {isc_info_sql_records};
        char buffer[128] = {};
        if (isc_dsql_sql_info(status, &stmt, 1, items, sizeof buffer, buffer) || buffer[0] != isc_info_sql_records)
            return 0;
        int total = 0;
        const char *p = buffer + 3;
        while (*p != isc_info_end && p < buffer + sizeof buffer - 3) {
            const char item = *p++;
            const short len = static_cast<short>(isc_vax_integer(p, 2));
            p += 2;
            const int count = static_cast<int>(isc_vax_integer(p, len));
            p += len;
            if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
                item == isc_info_req_delete_count)
                total += count;
        }
        return total;
    }
};

namespace
{
// The driver's handle() variant carries the isc_db_handle as raw bytes, which are copied out.
// Throws when there is no driver, the variant is empty or the handle is 0.
isc_db_handle attachmentOf(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || !h.constData())
        throw DbError(QStringLiteral("The database is not open."), QString());
    isc_db_handle handle = 0;
    std::memcpy(&handle, h.constData(), sizeof handle);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), QString());
    return handle;
}
} // namespace

Transaction::Transaction() : Transaction(Connection::database()) {}

// Starts its transaction at once, with the same parameters a ReadWrite statement uses; a failure
// throws DbError with no SQL text.
Transaction::Transaction(const QSqlDatabase &db) : d(std::make_unique<Impl>())
{
    d->connection = db;
    d->db = attachmentOf(db);
    static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    ISC_STATUS_ARRAY status = {};
    if (isc_start_transaction(status, &d->tr, 1, &d->db, static_cast<unsigned short>(sizeof tpb), tpb))
        throw DbError(firebirdStatusText(status), QString());
}

// A Transaction dropped without commit undoes its writes and discards the writes it noted.
Transaction::~Transaction()
{
    rollback();
}

bool Transaction::isActive() const
{
    return d->tr != 0;
}

// On failure, the text is saved, rollback clears both the handle and the notes, and then it
// throws. After success, the zero handle makes the begin of any statement still bound to this
// Transaction throw. Only now are the noted writes reported, under the connection's name, so
// rolled-back writes never reach ChangeJournal.
void Transaction::commit()
{
    if (!d->tr)
        throw DbError(QStringLiteral("The transaction has already ended."), QString());
    ISC_STATUS_ARRAY status = {};
    if (isc_commit_transaction(status, &d->tr)) {
        const QString text = firebirdStatusText(status);
        rollback();
        throw DbError(text, QString());
    }
    d->tr = 0;
    for (const Impl::Written &w : d->written)
        ChangeJournal::note(d->connection.connectionName(), w.write.table, w.write.id, w.rows);
    d->written.clear();
}

// writeOf picks out the statements it recognises as writes; for anything else it returns nothing
// and nothing is noted.
void Transaction::noteWrite(const QString &sql, const QHash<QString, QVariant> &values, int rows)
{
    if (std::optional<ChangeJournal::Write> w = ChangeJournal::writeOf(sql, values))
        d->written.push_back({std::move(*w), rows});
}

// Calling it again after the transaction has ended does nothing.
void Transaction::rollback()
{
    if (!d->tr)
        return;
    ISC_STATUS_ARRAY status = {};
    isc_rollback_transaction(status, &d->tr);
    d->tr = 0;
    d->written.clear();
}

// ReadOnly and Snapshot both set readOnly; begin checks snapshot first. No transaction starts
// before prepare.
FbStatement::FbStatement(const QSqlDatabase &db, Access access) : d(std::make_unique<Impl>())
{
    d->db = attachmentOf(db);
    d->readOnly = access != Access::ReadWrite;
    d->snapshot = access == Access::Snapshot;
    d->texts = TextColumns::of(db, static_cast<quintptr>(d->db));
}

// tr points at the Transaction's own handle, so the Transaction has to outlive this statement, and
// its commit or rollback ends the statement's transaction too.
FbStatement::FbStatement(Transaction &transaction) : d(std::make_unique<Impl>())
{
    d->db = transaction.d->db;
    d->tr = &transaction.d->tr;
    d->external = true;
    d->texts = TextColumns::of(transaction.d->connection, static_cast<quintptr>(d->db));
}

FbStatement::~FbStatement()
{
    // Then the statement handle is dropped, after any cursor has been closed.
    d->rollback(); // a statement left half-read changed nothing
    if (d->stmt) {
        ISC_STATUS_ARRAY s = {};
        isc_dsql_free_statement(s, &d->stmt, DSQL_drop);
    }
}

// The transaction starts first because isc_dsql_prepare takes one. The statement handle is
// allocated once and reused by later prepares.
void FbStatement::prepare(const QString &sql)
{
    d->sql = sql;
    d->begin();
    if (!d->stmt && isc_dsql_allocate_statement(d->status, &d->db, &d->stmt))
        d->fail();
    // The SQL goes through adapt only when the database has columns without a character set; it is
    // sent as UTF-8.
    const QByteArray text = (d->texts && d->texts->hasLegacy() ? d->texts->adapt(sql) : sql).toUtf8();
    d->out.resize(32);
    if (isc_dsql_prepare(d->status, d->tr, &d->stmt, 0, text.constData(), SQL_DIALECT_V6, d->out.da))
        d->fail();
    // With 40 columns, the first pass reports sqld 40 against sqln 32, so the block is resized to
    // 40 and described again.
    if (d->out.da->sqld > d->out.da->sqln) {
        d->out.resize(d->out.da->sqld);
        if (isc_dsql_describe(d->status, &d->stmt, SQLDA_VERSION1, d->out.da))
            d->fail();
    }
    const int type = d->infoInt(isc_info_sql_stmt_type);
    // This decides whether execute opens a cursor or runs the statement and commits; SELECT ...
    // FOR UPDATE counts as a select too.
    d->isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

    // Output buffers: integers stay integers, everything else comes as text.
    const int n = d->out.da->sqld;
    d->outBuffers.assign(static_cast<size_t>(n), {});
    d->outNulls.assign(static_cast<size_t>(n), 0);
    d->outLegacy.assign(static_cast<size_t>(n), false);
    d->outBlob.assign(static_cast<size_t>(n), false);
    // Each result variable is rewritten to the form the engine should deliver: an unscaled integer
    // as a nullable 8-byte INT64, text with its own length and character set, or a BLOB as its
    // 8-byte ID. Anything else becomes VARYING text of up to 64 bytes with subtype 0. Every type
    // gets the nullable bit, so sqlind is always consulted.
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = d->out.da->sqlvar[i];
        const int t = baseType(v);
        d->outLegacy[static_cast<size_t>(i)] = isLegacyVar(v);
        if (isIntegerVar(v)) {
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof(ISC_INT64);
        } else if (t == SQL_VARYING || t == SQL_TEXT) {
            v.sqltype = static_cast<ISC_SHORT>(t | 1);
        } else if (t == SQL_BLOB) {
            // The BLOB's ID: its contents are read through BlobReader; as a value it reads as null.
            v.sqltype = SQL_BLOB | 1;
            v.sqllen = sizeof(ISC_QUAD);
            d->outBlob[static_cast<size_t>(i)] = true;
        } else if (t == SQL_ARRAY) {
            v.sqltype = SQL_VARYING | 1; // the engine does not convert these: read as null below
            v.sqllen = 0;
        } else {
            v.sqltype = SQL_VARYING | 1; // numbers with a scale, dates, ...: the engine writes the text
            v.sqllen = 64;
            v.sqlsubtype = 0;
        }
        // The buffer holds sqllen bytes, plus 2 for a VARYING length prefix, plus 8 spare. A UTF8
        // VARCHAR(10) therefore gets 40 + 2 + 8 = 50 bytes.
        d->outBuffers[static_cast<size_t>(i)].assign(static_cast<size_t>(v.sqllen) + 2 + 8, 0);
        v.sqldata = d->outBuffers[static_cast<size_t>(i)].data();
        v.sqlind = &d->outNulls[static_cast<size_t>(i)];
        // An ARRAY column keeps no data pointer, and isNull reads a null sqldata as null.
        if (t == SQL_ARRAY)
            v.sqldata = nullptr;
    }

    // Input parameters.
    d->in.resize(16);
    // Parameters are first described with room for 16, then again with the exact count when there
    // are more.
    if (isc_dsql_describe_bind(d->status, &d->stmt, SQLDA_VERSION1, d->in.da))
        d->fail();
    if (d->in.da->sqld > d->in.da->sqln) {
        d->in.resize(d->in.da->sqld);
        if (isc_dsql_describe_bind(d->status, &d->stmt, SQLDA_VERSION1, d->in.da))
            d->fail();
    }
    // A fresh prepare resets every parameter to unbound.
    const size_t params = static_cast<size_t>(d->in.da->sqld);
    d->inData.assign(params, {});
    d->inNulls.assign(params, 0);
    d->inBound.assign(params, false);
    d->inLegacy.assign(params, false);
    for (size_t i = 0; i < params; ++i)
        d->inLegacy[i] = isLegacyVar(d->in.da->sqlvar[i]);
}

bool FbStatement::paramIsLegacyText(int index) const
{
    // An index out of range gives false instead of throwing.
    return index >= 0 && index < paramCount() && d->inLegacy[static_cast<size_t>(index)];
}

int FbStatement::paramCount() const
{
    return d->in.da ? d->in.da->sqld : 0;
}

// bind rewrites the parameter's type, so a later bind of the same index tests the type set here.
// After a text bind, an integer value goes as text too.
void FbStatement::bind(int index, const QVariant &value)
{
    if (index < 0 || index >= paramCount())
        throw DbError(QStringLiteral("There is no parameter %1.").arg(index + 1), d->sql);
    XSQLVAR &v = d->in.da->sqlvar[index];
    const size_t i = static_cast<size_t>(index);
    d->inBound[i] = true;
    v.sqlind = &d->inNulls[i];
    // For a null, the indicator is -1 and sqldata points at a shared static buffer, since there
    // are no bytes of the value to keep.
    if (value.isNull()) {
        d->inNulls[i] = -1;
        v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
        static char dummy[8] = {};
        v.sqldata = dummy;
        return;
    }
    d->inNulls[i] = 0;
    // Only an unscaled integer parameter given an int, qlonglong, uint or short value is sent as
    // an 8-byte INT64.
    if (isIntegerVar(v) && (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong ||
                            value.metaType().id() == QMetaType::UInt || value.metaType().id() == QMetaType::Short)) {
        const ISC_INT64 n = value.toLongLong();
        d->inData[i] = QByteArray(reinterpret_cast<const char *>(&n), sizeof n);
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = sizeof n;
    } else {
        // Text (and anything else): the engine converts it to the parameter's
        // type and reports a value that does not fit. Bytes go as they are.
        d->inData[i] = value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        v.sqltype = SQL_TEXT | 1;
        // sqllen is a short, so at most 32000 bytes of the data are sent.
        v.sqllen = static_cast<ISC_SHORT>(qMin<qsizetype>(d->inData[i].size(), 32000));
        if (!isIntegerVar(v) && baseType(v) != SQL_TEXT && baseType(v) != SQL_VARYING)
            v.sqlsubtype = 0;
        else if (isIntegerVar(v))
            v.sqlsubtype = 0;
    }
    v.sqldata = d->inData[i].data();
}

void FbStatement::execute()
{
    // Every parameter must be bound before running. The error numbers parameters from 1.
    for (size_t i = 0; i < d->inBound.size(); ++i)
        if (!d->inBound[i])
            throw DbError(QStringLiteral("The parameter %1 has no value.").arg(i + 1), d->sql);
    d->begin();
    // With no parameters, no input descriptor is passed.
    XSQLDA *in = d->in.da->sqld > 0 ? d->in.da : nullptr;
    // A SELECT only opens its cursor; its transaction stays open until fetch reaches the end or
    // close is called.
    if (d->isSelect) {
        if (isc_dsql_execute(d->status, d->tr, &d->stmt, SQLDA_VERSION1, in))
            d->fail();
        d->cursorOpen = true;
        d->rowsAffected = 0;
        return;
    }
    XSQLDA *out = d->out.da->sqld > 0 ? d->out.da : nullptr;
    // execute2 lets a statement that returns one row, such as EXECUTE PROCEDURE, fill the output
    // buffers directly.
    if (isc_dsql_execute2(d->status, d->tr, &d->stmt, SQLDA_VERSION1, in, out))
        d->fail();
    // The count is read before commit; commit then ends only a transaction this statement started
    // itself.
    d->rowsAffected = d->recordsAffected();
    d->commit();
}

int FbStatement::rowsAffected() const
{
    return d->rowsAffected;
}

bool FbStatement::fetch()
{
    if (!d->cursorOpen)
        return false;
    // Each fetch overwrites the output buffers, so pointers from textData go stale.
    const ISC_STATUS rc = isc_dsql_fetch(d->status, &d->stmt, SQLDA_VERSION1, d->out.da);
    // A return of 100 means no more rows: commit closes the cursor and ends the statement's own
    // transaction, after which further fetches return false.
    if (rc == 100) {
        d->commit();
        return false;
    }
    if (rc)
        d->fail();
    return true;
}

void FbStatement::close()
{
    // Remaining rows are left unread; a borrowed transaction stays open.
    d->commit();
}

// The column accessors below do not check i, which has to lie in [0, columnCount).
int FbStatement::columnCount() const
{
    return d->out.da ? d->out.da->sqld : 0;
}

QString FbStatement::columnName(int i) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    return QString::fromUtf8(v.aliasname, v.aliasname_length);
}

bool FbStatement::columnIsInteger(int i) const
{
    // prepare rewrote every unscaled integer column to SQL_INT64 and every other column to a text,
    // BLOB or other type, so this test finds exactly the integer columns.
    return baseType(d->out.da->sqlvar[i]) == SQL_INT64;
}

bool FbStatement::columnIsLegacyText(int i) const
{
    return d->outLegacy[static_cast<size_t>(i)];
}

QString FbStatement::columnTable(int i) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    return QString::fromUtf8(v.relname, v.relname_length);
}

QString FbStatement::columnSource(int i) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    return QString::fromUtf8(v.sqlname, v.sqlname_length);
}

std::shared_ptr<TextColumns> FbStatement::sharedTextColumns() const
{
    return d->texts;
}

TextColumns *FbStatement::textColumns() const
{
    return d->texts.get();
}

const LegacyCodec &FbStatement::legacyCodec() const
{
    // Without TextColumns, a default-constructed codec is used.
    static const LegacyCodec fallback;
    return d->texts ? d->texts->codec() : fallback;
}

int FbStatement::columnLength(int i) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    // Integers give 0. Columns the engine turned into text have subtype 0, so they count 64
    // characters.
    return columnIsInteger(i) ? 0 : v.sqllen / bytesPerChar(v);
}

bool FbStatement::isNull(int i) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    // A BLOB column always reads as null here; its ID is available through blobId.
    return !v.sqldata || d->outBlob[static_cast<size_t>(i)] || d->outNulls[static_cast<size_t>(i)] == -1;
}

std::optional<BlobId> FbStatement::blobId(int i) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    if (!d->outBlob[static_cast<size_t>(i)] || !v.sqldata || d->outNulls[static_cast<size_t>(i)] == -1)
        return std::nullopt;
    BlobId id;
    std::memcpy(id.quad, v.sqldata, sizeof id.quad);
    return id;
}

// The ID is copied into inData, so the caller's BlobId need not outlive the call.
void FbStatement::bindBlob(int index, const BlobId &id)
{
    if (index < 0 || index >= paramCount())
        throw DbError(QStringLiteral("There is no parameter %1.").arg(index + 1), d->sql);
    XSQLVAR &v = d->in.da->sqlvar[index];
    const size_t i = static_cast<size_t>(index);
    d->inBound[i] = true;
    d->inNulls[i] = 0;
    d->inData[i] = QByteArray(reinterpret_cast<const char *>(id.quad), sizeof id.quad);
    v.sqlind = &d->inNulls[i];
    v.sqltype = SQL_BLOB | 1;
    v.sqllen = sizeof(ISC_QUAD);
    v.sqldata = d->inData[i].data();
}

qint64 FbStatement::intValue(int i) const
{
    // Null and non-integer columns both give 0, so a caller has to ask isNull to tell a null from
    // a real 0.
    if (isNull(i) || !columnIsInteger(i))
        return 0;
    ISC_INT64 n = 0;
    std::memcpy(&n, d->out.da->sqlvar[i].sqldata, sizeof n);
    return n;
}

const char *FbStatement::textData(int i, int *length) const
{
    const XSQLVAR &v = d->out.da->sqlvar[i];
    if (isNull(i) || columnIsInteger(i)) {
        *length = 0;
        return "";
    }
    // A VARYING buffer starts with a two-byte length, and the bytes follow it.
    if (baseType(v) == SQL_VARYING) {
        unsigned short len = 0;
        std::memcpy(&len, v.sqldata, sizeof len);
        *length = len;
        return v.sqldata + 2;
    }
    // CHAR: fixed width, padded with blanks.
    int len = v.sqllen;
    // For example, a CHAR buffer holding "AB  " gives length 2.
    while (len > 0 && v.sqldata[len - 1] == ' ')
        --len;
    *length = len;
    return v.sqldata;
}

QVariant FbStatement::value(int i) const
{
    // A null keeps its column's type: a null int for an integer column, a null QString otherwise.
    if (isNull(i))
        return columnIsInteger(i) ? QVariant(QMetaType::fromType<int>()) : QVariant(QMetaType::fromType<QString>());
    if (columnIsInteger(i)) {
        const qint64 n = intValue(i);
        // Values within the int range come back as int, while 3000000000 comes back as qint64.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
        return n;
    }
    int length = 0;
    const char *data = textData(i, &length);
    if (columnIsLegacyText(i))
        return legacyCodec().read(data, length);
    return QString::fromUtf8(data, length);
}

} // namespace brevanta
