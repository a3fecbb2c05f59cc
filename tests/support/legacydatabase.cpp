/*
 * Builds and reads databases through the raw Firebird client calls instead of the program's own
 * connection, so text goes in and comes out as bytes with no character-set conversion. Each call
 * attaches through its own Attachment and detaches when it returns. Any failing call ends the test
 * program through check, with the server's messages joined.
 */
#include "legacydatabase.h"

#include "data/dbcreate.h"

#include <QTest>

#include <cstring>
#include <ibase.h>

namespace brevanta
{
namespace LegacyDatabase
{

namespace
{

// fb_interpret advances p through the status vector, one message per call, until none is left;
// each message is followed by a space.
QByteArray statusText(const ISC_STATUS *status)
{
    QByteArray text;
    char buffer[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p))
        text += QByteArray(buffer) + ' ';
    return text;
}

void check(bool failed, const ISC_STATUS *status, const QByteArray &what)
{
    if (failed)
        qFatal("%s: %s", what.constData(), statusText(status).constData());
}

// An attachment whose texts are bytes (lc_ctype NONE).
struct Attachment {
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    explicit Attachment(const QString &path)
    {
        QByteArray dpb;
        // The parameter block is a version byte, then for each item its tag, a one-byte length and
        // the value.
        dpb.append(char(isc_dpb_version1));
        auto add = [&dpb](char item, const QByteArray &value) {
            dpb.append(item);
            dpb.append(char(value.size()));
            dpb.append(value);
        };
        add(isc_dpb_user_name, "sysdba");
        add(isc_dpb_password, "quillbarn");
        add(isc_dpb_lc_ctype, "NONE");
        const QByteArray file = path.toUtf8();
        check(isc_attach_database(status, 0, file.constData(), &db, static_cast<short>(dpb.size()), dpb.constData()),
              status, "attach " + file);
    }
    ~Attachment()
    {
        ISC_STATUS_ARRAY s = {};
        isc_detach_database(s, &db);
    }
};

} // namespace

void create(const QString &path)
{
    {
        // CREATE DATABASE with a zero handle creates the file and attaches to it; the block
        // detaches before exec attaches again.
        const QByteArray sql =
            "CREATE DATABASE '" + path.toUtf8() + "' USER 'sysdba' PASSWORD 'quillbarn' PAGE_SIZE 8192";
        ISC_STATUS_ARRAY status = {};
        isc_db_handle db = 0;
        isc_tr_handle tr = 0;
        check(isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr), status, sql);
        isc_detach_database(status, &db);
    }
    QList<QByteArray> statements;
    for (const QString &st : schemaStatements())
        statements << st.toUtf8();
    statements << "INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (1, 'admin', 0, '')";
    exec(path, statements);
}

void exec(const QString &path, const QList<QByteArray> &statements)
{
    Attachment a(path);
    // Each statement runs in its own committed transaction, so a table created by one statement
    // exists for the next one.
    for (const QByteArray &sql : statements) {
        isc_tr_handle tr = 0;
        check(isc_start_transaction(a.status, &tr, 1, &a.db, 0, nullptr), a.status, "start");
        check(isc_dsql_execute_immediate(a.status, &a.db, &tr, 0, sql.constData(), 3, nullptr), a.status, sql);
        check(isc_commit_transaction(a.status, &tr), a.status, "commit");
    }
}

QByteArray raw(const QString &path, const QByteArray &select)
{
    Attachment a(path);
    isc_tr_handle tr = 0;
    isc_stmt_handle st = 0;
    check(isc_start_transaction(a.status, &tr, 1, &a.db, 0, nullptr), a.status, "start");
    check(isc_dsql_allocate_statement(a.status, &a.db, &st), a.status, "allocate");
    XSQLDA *out = static_cast<XSQLDA *>(calloc(1, XSQLDA_LENGTH(1)));
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    check(isc_dsql_prepare(a.status, &tr, &st, 0, select.constData(), 3, out), a.status, select);
    XSQLVAR &v = out->sqlvar[0];
    // The two extra bytes hold the length prefix of a varying value.
    QByteArray buffer(v.sqllen + 2, '\0');
    short null = 0;
    // The column is asked for as nullable varying text whatever its declared type, so the fetch
    // writes a two-byte length and then the bytes; a stored "abc" comes back as length 3 followed
    // by abc.
    v.sqltype = static_cast<short>(SQL_VARYING | 1);
    v.sqldata = buffer.data();
    v.sqlind = &null;
    check(isc_dsql_execute(a.status, &tr, &st, SQLDA_VERSION1, nullptr), a.status, select);
    QByteArray result = "<no row>";
    // A fetch result other than 0 means there is no row, and "<no row>" is returned.
    if (isc_dsql_fetch(a.status, &st, SQLDA_VERSION1, out) == 0) {
        unsigned short length = 0;
        std::memcpy(&length, buffer.constData(), 2);
        result = null ? QByteArray("<null>") : buffer.mid(2, length);
    }
    isc_dsql_free_statement(a.status, &st, DSQL_drop);
    isc_commit_transaction(a.status, &tr);
    free(out);
    return result;
}

} // namespace LegacyDatabase
} // namespace brevanta
