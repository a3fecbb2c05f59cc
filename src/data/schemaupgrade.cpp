/*
 * Works out which statements an older database needs before this program can use it, and runs
 * them. accountUpgrades and attachmentUpgrades only read the system tables and take their
 * statements from schemaStatements(), so upgraded objects are created as a new database has them.
 * runInOneTransaction then applies the collected list as a unit, and every failure is thrown as
 * DbError with the engine's text.
 */
#include "data/schemaupgrade.h"

#include "core/errors.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/dbcreate.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace brevanta
{

namespace
{
// Runs one statement forward-only, since each result here is read once in order. A failure throws
// DbError carrying the statement text.
QSqlQuery run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
    return q;
}
} // namespace

QStringList accountUpgrades(QSqlDatabase db)
{
    QStringList out;
    QSqlQuery tables = run(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                              "'PROGRAMINFO'"));
    // Statements are added only when the count row is there and is zero. A query that returns no
    // row adds nothing.
    if (tables.next() && tables.value(0).toInt() == 0) {
        // Anchored at the start, so a statement that merely mentions PROGRAMINFO is not picked.
        static const QRegularExpression create(QStringLiteral(R"(^CREATE\s+TABLE\s+PROGRAMINFO\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (const QString &st : schemaStatements())
            if (create.match(st).hasMatch())
                out << st;
    }
    // Field type 37 is VARCHAR. The character length is used when it is set, and the byte length
    // otherwise. The character set name is trimmed, and it is empty when the column has none.
    QSqlQuery pwd = run(db, QStringLiteral("SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
                                           "TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
                                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                           "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = "
                                           "F.RDB$CHARACTER_SET_ID WHERE RF.RDB$RELATION_NAME = 'USERACCOUNT' "
                                           "AND RF.RDB$FIELD_NAME = 'PWD' AND F.RDB$FIELD_TYPE = 37"));
    // A missing PWD column, or one that is not VARCHAR, yields no row and no change. A column
    // already kMaxLength or longer is left as it is.
    if (pwd.next() && pwd.value(0).toInt() < PasswordHash::kMaxLength) {
        // The column keeps its character set: a database without one stays so.
        const QString charset = pwd.value(1).toString();
        out << QStringLiteral("ALTER TABLE USERACCOUNT ALTER PWD TYPE VARCHAR(%1)").arg(PasswordHash::kMaxLength) +
                   (charset.isEmpty() ? QString() : QStringLiteral(" CHARACTER SET ") + charset);
    }
    return out;
}

QStringList attachmentUpgrades(QSqlDatabase db)
{
    QSqlQuery tables = run(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                              "'ATTACHMENTS'"));
    // A count query with no row is also treated as nothing to do.
    if (!tables.next() || tables.value(0).toInt() > 0)
        return {};
    // Matches the CREATE TABLE statement and GRANT ... ON ATTACHMENTS statements. The whitespace
    // required after the name keeps out grants on tables whose names only begin with ATTACHMENTS.
    static const QRegularExpression table(
        QStringLiteral(R"(^(?:CREATE\s+TABLE\s+ATTACHMENTS\b|GRANT\s+[\w\s,]+\s+ON\s+ATTACHMENTS\s))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &st : schemaStatements())
        if (table.match(st).hasMatch())
            out << st;
    return out;
}

void runInOneTransaction(QSqlDatabase db, const QStringList &statements)
{
    if (!db.transaction())
        throw DbError(Connection::engineText(db.lastError()), QString());
    for (const QString &st : statements) {
        QSqlQuery q(db);
        if (!q.exec(st)) {
            // The error text is read before rollback, so the rollback cannot replace it.
            const QString text = Connection::engineText(q.lastError());
            q.finish();
            db.rollback();
            throw DbError(text, st);
        }
    }
    if (!db.commit()) {
        const QString text = Connection::engineText(db.lastError());
        // A failed commit is rolled back so the connection is not left inside the transaction.
        db.rollback();
        throw DbError(text, QString());
    }
}

} // namespace brevanta
