/*
 * Copies the open database into a new file whose text columns are UTF8, with OCTETS columns kept
 * as OCTETS. The structure of the user tables is read from the system tables, and every check runs
 * before the target file is created. The tables are then created with their primary keys and plain
 * indexes. Each table's rows are read through the program's own reading and inserted, after which
 * both files are read back and compared. CHANGELOG and ATTACHMENTS are left out of the table copy,
 * and attachments are copied separately. Any AppError removes the new file and reports that the
 * source is unchanged.
 */
#include "data/utf8conversion.h"

#include "core/errors.h"
#include "data/attachmentcopy.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "data/fbstatement.h"
#include "data/textcolumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <ibase.h>

namespace brevanta
{
namespace Utf8Conversion
{

namespace
{

struct Column {
    QString name;
    QString type; // as in CREATE TABLE
    bool blob = false;
};

struct Index {
    QString name;
    bool unique = false;
    bool descending = false;
    QStringList columns;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<Index> indexes;
};

// Doubles embedded quotes and keeps the case: a"b becomes "a""b".
QString quoted(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// O'Neil becomes 'O''Neil'. Used to put names into the system-table queries.
QString literal(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Rows of a statement on the open database, each value as the program reads it.
QList<QVariantList> rows(const QString &sql)
{
    // Every row is collected in memory before the result is returned.
    FbStatement st(Connection::database());
    st.prepare(sql);
    st.execute();
    QList<QVariantList> out;
    while (st.fetch()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.value(i);
        out << row;
    }
    return out;
}

// A negative scale marks a scaled type, written as NUMERIC(precision, -scale). With precision 0
// the default for the type is used, so scale -2 on the type whose default is 9 gives NUMERIC(9,
// 2). Types not listed give an empty string, which readStructure() refuses.
QString typeText(int type, int subType, int length, int scale, int precision, int charLength, int charset)
{
    const bool scaled = scale < 0;
    auto numeric = [&](int defaultPrecision) {
        return QStringLiteral("NUMERIC(%1, %2)").arg(precision > 0 ? precision : defaultPrecision).arg(-scale);
    };
    auto text = [&](const char *kind) {
        // The character length is preferred over the byte length, and the size is at least 1.
        // Character set 1 stays OCTETS and every other set becomes UTF8.
        const int n = charLength > 0 ? charLength : length;
        // OCTETS holds bytes, not text: it stays as it is.
        return QStringLiteral("%1(%2) CHARACTER SET %3")
            .arg(QLatin1String(kind))
            .arg(qMax(n, 1))
            .arg(charset == 1 ? QStringLiteral("OCTETS") : QStringLiteral("UTF8"));
    };
    switch (type) {
    case 7:
        return scaled ? numeric(4) : QStringLiteral("SMALLINT");
    case 8:
        return scaled ? numeric(9) : QStringLiteral("INTEGER");
    case 16:
        return scaled ? numeric(18) : QStringLiteral("BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return scaled ? numeric(15) : QStringLiteral("DOUBLE PRECISION");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 23:
        return QStringLiteral("BOOLEAN");
    case 14:
        return text("CHAR");
    case 37:
        return text("VARCHAR");
    case 261:
        return QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    default:
        return QString();
    }
}

// Only tables without view BLR are read, ordered by name. Their columns follow field position, and
// primary-key columns follow segment position. Indexes are taken only when they are non-system,
// not expression-based and not behind a constraint.
QList<Table> readStructure()
{
    QList<Table> tables;
    for (const QVariantList &t :
         rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                             "AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME"))) {
        Table table;
        table.name = t.value(0).toString();
        // The table name enters each query below as a literal with escaped quotes.
        const QString name = literal(table.name);
        for (const QVariantList &c :
             rows(QStringLiteral(
                      "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                      "F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_LENGTH, "
                      "F.RDB$CHARACTER_SET_ID, RF.RDB$NULL_FLAG, F.RDB$COMPUTED_BLR IS NOT NULL "
                      "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                      "WHERE RF.RDB$RELATION_NAME = ") +
                  name + QStringLiteral(" ORDER BY RF.RDB$FIELD_POSITION"))) {
            // The computed flag is accepted either as the text TRUE or as the integer 1.
            if (c.value(9).toString() == QLatin1String("TRUE") || c.value(9).toInt() == 1)
                continue; // computed columns are computed again, not copied
            Column col;
            col.name = c.value(0).toString();
            const int type = c.value(1).toInt();
            col.type = typeText(type, c.value(2).toInt(), c.value(3).toInt(), c.value(4).toInt(), c.value(5).toInt(),
                                c.value(6).toInt(), c.value(7).toInt());
            if (col.type.isEmpty())
                throw AppError(QStringLiteral("The column %1 of the table %2 has a type the conversion does not know "
                                              "(%3); nothing was converted.")
                                   .arg(col.name, table.name)
                                   .arg(type));
            col.blob = type == 261;
            // NOT NULL is appended after the type, so the prefix checks in integerKey() still
            // match, e.g. "INTEGER NOT NULL".
            if (c.value(8).toInt() == 1)
                col.type += QStringLiteral(" NOT NULL");
            table.columns << col;
        }
        for (const QVariantList &k :
             rows(QStringLiteral(
                      "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S "
                      "ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                      "AND RC.RDB$RELATION_NAME = ") +
                  name + QStringLiteral(" ORDER BY S.RDB$FIELD_POSITION")))
            table.primaryKey << k.value(0).toString();
        for (const QVariantList &i :
             rows(QStringLiteral(
                      "SELECT TRIM(I.RDB$INDEX_NAME), I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE FROM RDB$INDICES I "
                      "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$EXPRESSION_BLR IS NULL AND NOT EXISTS "
                      "(SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                      "AND I.RDB$RELATION_NAME = ") +
                  name + QStringLiteral(" ORDER BY I.RDB$INDEX_NAME"))) {
            Index index;
            index.name = i.value(0).toString();
            index.unique = i.value(1).toInt() == 1;
            // Index type 1 is written as DESCENDING.
            index.descending = i.value(2).toInt() == 1;
            for (const QVariantList &s :
                 rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ") +
                      literal(index.name) + QStringLiteral(" ORDER BY RDB$FIELD_POSITION")))
                index.columns << s.value(0).toString();
            table.indexes << index;
        }
        tables << table;
    }
    return tables;
}

// The first element is the CREATE TABLE statement, followed by one CREATE INDEX per index. For key
// ID the table ends with PRIMARY KEY ("ID").
QStringList definition(const Table &t)
{
    QStringList columns;
    for (const Column &c : t.columns)
        columns << quoted(c.name) + QLatin1Char(' ') + c.type;
    QStringList keys;
    for (const QString &k : t.primaryKey)
        keys << quoted(k);
    if (!keys.isEmpty())
        columns << QStringLiteral("PRIMARY KEY (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList out{QStringLiteral("CREATE TABLE ") + quoted(t.name) + QStringLiteral(" (") +
                    columns.join(QStringLiteral(", ")) + QLatin1Char(')')};
    for (const Index &i : t.indexes) {
        QStringList cols;
        for (const QString &c : i.columns)
            cols << quoted(c);
        out << QStringLiteral("CREATE %1%2INDEX %3 ON %4 (%5)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
                        i.descending ? QStringLiteral("DESCENDING ") : QString(), quoted(i.name), quoted(t.name),
                        cols.join(QStringLiteral(", ")));
    }
    return out;
}

// Called only when integerKey() is true, so the key list is never empty here.
QString orderBy(const Table &t)
{
    QStringList keys;
    for (const QString &k : t.primaryKey)
        keys << quoted(k);
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

QString selectAll(const Table &t)
{
    QStringList cols;
    for (const Column &c : t.columns)
        cols << quoted(c.name);
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted(t.name);
}

// Key values for error messages, e.g. " (ID=42)". The result is empty for a table without a
// primary key.
QString rowKey(const Table &t, const QVariantList &row)
{
    QStringList parts;
    for (int i = 0; i < t.columns.size(); ++i)
        if (t.primaryKey.contains(t.columns[i].name))
            parts << t.columns[i].name + QLatin1Char('=') + row.value(i).toString();
    return parts.isEmpty() ? QString() : QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// One target transaction per table. Source rows are streamed one at a time and bound by position,
// in the column order shared by selectAll() and the INSERT. count grows across tables.
void copyRows(const Table &t, QSqlDatabase &target, qint64 &count)
{
    QStringList marks;
    QStringList cols;
    for (const Column &c : t.columns) {
        cols << quoted(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO ") + quoted(t.name) + QStringLiteral(" (") +
                           cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!target.transaction())
        throw DbError(Connection::engineText(target.lastError()), insert);
    QSqlQuery q(target);
    if (!q.prepare(insert))
        throw DbError(Connection::engineText(q.lastError()), insert);
    FbStatement st(Connection::database());
    st.prepare(selectAll(t));
    st.execute();
    while (st.fetch()) {
        for (int i = 0; i < t.columns.size(); ++i)
            q.bindValue(i, st.value(i));
        if (!q.exec()) {
            const QString text = Connection::engineText(q.lastError());
            target.rollback();
            throw DbError(text, insert);
        }
        ++count;
    }
    if (!target.commit())
        throw DbError(Connection::engineText(target.lastError()), insert);
}

// True only if every key column is SMALLINT, INTEGER or BIGINT. A scaled key becomes NUMERIC and
// so returns false.
bool integerKey(const Table &t)
{
    if (t.primaryKey.isEmpty())
        return false;
    for (const Column &c : t.columns)
        if (t.primaryKey.contains(c.name) && !c.type.startsWith(QLatin1String("SMALLINT")) &&
            !c.type.startsWith(QLatin1String("INTEGER")) && !c.type.startsWith(QLatin1String("BIGINT")))
            return false;
    return true;
}

// Each value is followed by a NUL separator. Null is written as \x01null so that it differs from
// an empty value and from the text "null".
QString rowText(const FbStatement &st, int columns)
{
    QString text;
    for (int i = 0; i < columns; ++i) {
        const QVariant v = st.value(i);
        text += v.isNull() ? QStringLiteral("\x01null") : v.toString();
        text += QChar(0);
    }
    return text;
}

// Reads the table from both databases and compares every value: in key order
// when the key is a number (texts without a character set sort by their
// bytes, so another key orders the two files differently), else as sorted rows.
void verify(const Table &t, const QSqlDatabase &target)
{
    // The same SQL text runs on both files.
    const bool keyed = integerKey(t);
    const QString sql = selectAll(t) + (keyed ? orderBy(t) : QString());
    FbStatement source(Connection::database());
    FbStatement copy(target);
    source.prepare(sql);
    copy.prepare(sql);
    source.execute();
    copy.execute();
    const int n = static_cast<int>(t.columns.size());
    // After sorting, the two lists are equal only if the rows match as a multiset, whatever order
    // each file returned them in.
    if (!keyed) {
        QStringList a, b;
        while (source.fetch())
            a << rowText(source, n);
        while (copy.fetch())
            b << rowText(copy, n);
        a.sort();
        b.sort();
        if (a != b)
            throw AppError(QStringLiteral("The rows of the table %1 differ in the new file.").arg(t.name));
        return;
    }
    qint64 row = 0;
    for (;;) {
        // Both sides are fetched each round, so a table whose row count differs fails as soon as
        // one side runs out first.
        const bool a = source.fetch(), b = copy.fetch();
        if (a != b)
            throw AppError(
                QStringLiteral("The table %1 has not as many rows in the new file as in the database.").arg(t.name));
        if (!a)
            break;
        ++row;
        // The source values are copied first so that rowKey() and the message can use them.
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << source.value(i);
        for (int i = 0; i < n; ++i) {
            const QVariant x = values[i], y = copy.value(i);
            // Values are compared by null-ness and by their string form.
            if (x.isNull() != y.isNull() || x.toString() != y.toString())
                throw AppError(QStringLiteral("Row %1%2 of the table %3 differs in the column %4 after the "
                                              "conversion: \"%5\" became \"%6\".")
                                   .arg(row)
                                   .arg(rowKey(t, values), t.name, t.columns[i].name, x.toString(), y.toString()));
        }
    }
}

} // namespace

// The FbStatement is built only to reach the connection's TextColumns. A null result, as while the
// columns are being read, counts as not needed.
bool isNeeded()
{
    FbStatement st(Connection::database());
    return st.textColumns() && st.textColumns()->hasLegacy();
}

Result convert(const QString &target)
{
    // The path is taken only for the error message.
    const QString source = Connection::path();
    if (!Connection::isOpen())
        throw AppError(QStringLiteral("No database is open."));
    // Refusing an existing file makes sure the cleanup below deletes only a file this call
    // created.
    if (QFileInfo::exists(target))
        throw AppError(QStringLiteral("The file \"%1\" already exists; the converted database needs a new file.")
                           .arg(QDir::toNativeSeparators(target)));
    // The change log holds its values in BLOBs; the converted file starts its
    // own log when it is first opened.
    QList<Table> tables = readStructure();
    // The files kept with records are copied apart, each streamed (their
    // texts are UTF8 already).
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [](const Table &t) {
                                    // Both names are compared without regard to case.
                                    return t.name.compare(QLatin1String("CHANGELOG"), Qt::CaseInsensitive) == 0 ||
                                           t.name.compare(QLatin1String("ATTACHMENTS"), Qt::CaseInsensitive) == 0;
                                }),
                 tables.end());
    // Checked before the target file exists, so a refusal here leaves nothing behind.
    for (const Table &t : tables)
        for (const Column &c : t.columns)
            if (c.blob)
                throw AppError(QStringLiteral("The column %1 of the table %2 is a BLOB, which the conversion cannot "
                                              "copy; nothing was converted.")
                                   .arg(c.name, t.name));
    Result result;
    // The target's connection name, which is also the key under which TextColumns caches it, hence
    // forget() below.
    const QString name = QStringLiteral("brevanta-convert");
    try {
        createEmptyDatabaseFile(target);
        {
            // The handle lives in this inner scope so that no QSqlDatabase copy is left when
            // removeDatabase() runs.
            QSqlDatabase db = Connection::openExtra(name, target);
            QSqlQuery q(db);
            for (const Table &t : tables)
                for (const QString &sql : definition(t))
                    if (!q.exec(sql))
                        throw DbError(Connection::engineText(q.lastError()), sql);
            for (const Table &t : tables) {
                // Rows are added to the result as they are copied. A table is counted only after
                // verify() passes.
                copyRows(t, db, result.rows);
                verify(t, db);
                ++result.tables;
            }
            // Attachments are reported as one more table, with their files counted as rows.
            if (const qint64 files = copyAttachments(Connection::database(), db); files > 0) {
                result.rows += files;
                ++result.tables;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        TextColumns::forget(name);
    } catch (const AppError &e) {
        {
            // Gets the handle without opening it, then closes whatever connection is open.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        TextColumns::forget(name);
        QFile::remove(target); // our own half-made file, never the user's
        // The message carries the cause from the caught error.
        throw AppError(QStringLiteral("The database \"%1\" could not be converted to \"%2\": %3\n\nThe database "
                                      "itself is unchanged.")
                           .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), e.message()));
    }
    return result;
}

} // namespace Utf8Conversion
} // namespace brevanta
