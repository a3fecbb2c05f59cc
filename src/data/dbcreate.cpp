/*
 * Creates new databases and checks open ones against a schema kept as a Qt resource. The schema
 * script is loaded and cut into single statements by splitStatements. It is then either run
 * statement by statement on a fresh file or scanned for CREATE TABLE names to find the tables an
 * open database lacks. createDatabase first makes an empty file through the Firebird C API and
 * then fills it through a named Qt connection. On any failure it closes that connection, deletes a
 * local file it created and rethrows.
 */
#include "data/dbcreate.h"
#include "data/changelogschema.h"

#include "core/errors.h"
#include "data/connection.h"
#include "data/demodata.h"
#include "data/fbstatement.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <ibase.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so registering the compiled schema resource
// lives in this global helper.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace brevanta
{

namespace
{

// Every failure becomes a DbError carrying the engine's message and the statement, so the caller
// can report which statement broke.
void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
}

} // namespace

QStringList splitStatements(const QString &script)
{
    // Statements end with the terminator (";" until a "SET TERM" changes it,
    // as trigger bodies need); "--" comment lines are left out.
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        // Only whole comment lines are dropped; a "--" after code on the same line stays in the
        // statement.
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        current += line + QLatin1Char('\n');
        const QString trimmed = current.trimmed();
        // A statement can span many lines; the check looks at all the text gathered so far, so a
        // terminator at the end of any line closes it.
        if (!trimmed.endsWith(terminator))
            continue;
        const QString statement = trimmed.left(trimmed.size() - terminator.size()).trimmed();
        current.clear();
        // Trace: "SET TERM ^ ;" ends with ";" and leaves "SET TERM ^", and mid(9) makes "^" the
        // terminator until a later "SET TERM ; ^" brings back ";". The SET TERM statement itself
        // is never returned.
        if (statement.startsWith(QStringLiteral("SET TERM "), Qt::CaseInsensitive)) {
            terminator = statement.mid(9).trimmed();
            continue;
        }
        if (!statement.isEmpty())
            statements << statement;
    }
    // Text left after the last terminator is still returned as a final statement rather than
    // dropped.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QStringList schemaStatements()
{
    initSchemaResource();
    QFile file(QStringLiteral(":/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("The schema resource is missing."));
    return splitStatements(QString::fromUtf8(file.readAll()));
}

QStringList missingTables(QSqlDatabase db)
{
    // System tables are listed too; they never match a schema table name, so they do no harm.
    const QString sql = QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
    QStringList present;
    // Relation names come back padded with blanks, hence the trim, and both sides are upper-cased
    // so the comparison ignores case.
    while (q.next())
        present << q.value(0).toString().trimmed().toUpper();
    static const QRegularExpression table(QStringLiteral(R"(^CREATE\s+TABLE\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Tables that a first open adds to an older database are not asked for.
    static const QStringList addedOnFirstOpen = {QStringLiteral("PROGRAMINFO"), QStringLiteral("CHANGELOG"),
                                                 QStringLiteral("ATTACHMENTS")};
    QStringList missing;
    for (const QString &st : schemaStatements()) {
        const QRegularExpressionMatch m = table.match(st);
        if (m.hasMatch() && !present.contains(m.captured(1).toUpper()) &&
            !addedOnFirstOpen.contains(m.captured(1).toUpper()))
            missing << m.captured(1).toUpper();
    }
    return missing;
}

// CREATE DATABASE through the C API: Qt's driver cannot create a file.
void createEmptyDatabaseFile(const QString &path)
{
    auto quoted = [](QString text) -> QString {
        // Single quotes are doubled for the SQL literal, so a path O'Neil.fdb becomes
        // 'O''Neil.fdb'.
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    // Embedded use needs no password; a server checks the user's.
    const bool server = Connection::isServerPath(path);
    const QString user = server ? Connection::user() : QStringLiteral("sysdba");
    const QString password = server ? Connection::password() : QStringLiteral("quillbarn");
    const QByteArray sql = (QStringLiteral("CREATE DATABASE ") + quoted(path) + QStringLiteral(" USER ") +
                            quoted(user) + QStringLiteral(" PASSWORD ") + quoted(password) +
                            QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8"))
                               .toUtf8();
    // Both handles start at zero; CREATE DATABASE fills in the database handle, and the argument 3
    // selects SQL dialect 3.
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        throw DbError(firebirdStatusText(status), QString());
    // Detaching closes the new file so that the Qt connection opened next can attach to it.
    isc_detach_database(status, &db);
}

void createDatabase(const QString &path, bool demo)
{
    const bool server = Connection::isServerPath(path);
    // A server path names a file on another machine, so the existence check is only possible for
    // local paths.
    if (!server && QFileInfo::exists(path))
        throw AppError(QStringLiteral("The file \"%1\" already exists; it is not replaced.").arg(path));
    createEmptyDatabaseFile(path);
    const QString name = QStringLiteral("brevanta-create");
    try {
        {
            QSqlDatabase db = Connection::openExtra(name, path);
            QSqlQuery q(db);
            // Schema statements run first, then the change-log statements, and only then the rows
            // inserted into their tables.
            for (const QString &st : schemaStatements())
                exec(q, st);
            for (const QString &st : ChangeLogSchema::statements())
                exec(q, st);
            exec(q, QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (1, 'admin', 0, '')"));
            // A new database keeps its passwords protected from the start.
            exec(q, QStringLiteral("INSERT INTO PROGRAMINFO (NAME, INFO) VALUES ('PASSWORDS', 'argon2id')"));
            if (demo)
                DemoData::fill(db, DemoData::Size::demo());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        {
            // The false argument fetches the connection without opening it, since opening may be
            // what failed.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!server)
            QFile::remove(path); // a half-made file of our own, never the user's
        throw;
    }
}

} // namespace brevanta
