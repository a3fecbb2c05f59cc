/*
 * Keeps an in-memory journal of the writes the program itself made, by connection and table, and
 * reads the engine's per-table change counters. noteStatement() recognises an INSERT, an UPDATE or
 * DELETE by ID, or any other write. note() then appends an entry with a rising sequence number,
 * which since() filters by. reset() drops the journal and moves the epoch on. install() compares
 * the schema's objects with the database catalogue and runs what is missing in one transaction.
 */
#include "data/changejournal.h"

#include "core/errors.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "data/fbstatement.h"
#include "data/schemaupgrade.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace brevanta
{
namespace ChangeJournal
{

namespace
{

// g_seq only rises and reset() does not clear it, so a sequence number from before a reset is
// never handed out again.
QHash<QString, std::vector<Entry>> g_entries; // by connection and table
QSet<QString> g_noCounter;                    // connection and table
QHash<QString, qint64> g_rows;                // rows noted, by connection and table
qint64 g_seq = 0;
// epoch() lets a reader see that reset() ran since it last looked, meaning its stored entries are
// gone.
int g_epoch = 0;

QString entryKey(const QString &connection, const QString &table)
{
    // Connection names keep their case while table names are upper-cased, so "strains" and
    // "STRAINS" share one entry.
    return connection + QLatin1Char('\n') + table.toUpper();
}

const QRegularExpression &insertPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+(\w+)\s*\(([^)]*)\)\s*VALUES\s*\(([^)]*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &byIdPattern()
{
    // Matches only a write whose whole WHERE is "ID = number or parameter", optionally with a
    // record-version check; "DELETE FROM OLIGO WHERE ID = :ID" gives table OLIGO and token ":ID".
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:UPDATE\s+(\w+)\s+SET\s.*|DELETE\s+FROM\s+(\w+))\s+WHERE\s+ID\s*=\s*(\d+|:\w+))"
                       R"((?:\s+AND\s+RDB\$RECORD_VERSION\s*=\s*:\w+)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression &anyWritePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(\w+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The ID named by a value token: a number, or a parameter's value.
std::optional<int> idOf(const QString &token, const QHash<QString, QVariant> &params)
{
    const QString t = token.trimmed();
    bool ok = false;
    int id = 0;
    // Parameters are looked up in upper case without the colon, and their value is read through
    // its text, so a string "12" and an int 12 both give 12; a null or absent parameter gives no
    // ID.
    if (t.startsWith(QLatin1Char(':'))) {
        const QVariant v = params.value(t.mid(1).toUpper());
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        id = v.toString().trimmed().toInt(&ok);
    } else {
        id = t.toInt(&ok);
    }
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace

QString counterName(const QString &table)
{
    return table.toUpper() + QStringLiteral("_CHANGES");
}

std::optional<qint64> readCounter(const QString &table, const QString &connection)
{
    const QString t = table.toUpper();
    const QString key = entryKey(connection, t);
    // A table once found without a counter is not asked again until reset().
    if (g_noCounter.contains(key) || !Connection::isOpen(connection))
        return std::nullopt;
    try {
        FbStatement st(Connection::database(connection), FbStatement::Access::ReadOnly);
        st.prepare(QStringLiteral("SELECT GEN_ID(") + counterName(t) + QStringLiteral(", 0) FROM RDB$DATABASE"));
        st.execute();
        if (!st.fetch())
            return std::nullopt;
        const qint64 value = st.intValue(0);
        st.close();
        return value;
    } catch (const DbError &) {
        // A database without counters: its readers always read in full.
        g_noCounter.insert(key);
        return std::nullopt;
    }
}

QString eventName(const QString &table)
{
    return table.toUpper() + QStringLiteral("_CHANGED");
}

QString eventTable(const QString &event)
{
    static const QString suffix = QStringLiteral("_CHANGED");
    // A name without the suffix, or made of the suffix alone, names no table: "STRAINS_CHANGED"
    // gives STRAINS, and "_CHANGED" gives an empty name.
    if (!event.endsWith(suffix) || event.size() == suffix.size())
        return QString();
    return event.left(event.size() - suffix.size());
}

qint64 rowsNoted(const QString &connection, const QString &table)
{
    return g_rows.value(entryKey(connection, table));
}

qint64 lastSeq()
{
    return g_seq;
}

std::vector<Entry> since(const QString &connection, const QString &table, qint64 seq)
{
    std::vector<Entry> out;
    const auto it = g_entries.constFind(entryKey(connection, table));
    if (it == g_entries.constEnd())
        return out;
    for (const Entry &e : *it)
        if (e.seq > seq)
            out.push_back(e);
    return out;
}

void reset()
{
    g_entries.clear();
    g_rows.clear();
    g_noCounter.clear();
    ++g_epoch;
}

int epoch()
{
    return g_epoch;
}

void note(const QString &connection, const QString &table, std::optional<int> id, int rows)
{
    // Rows are added even when the ID is unknown, so rowsNoted() counts every row written through
    // noted statements.
    g_rows[entryKey(connection, table)] += rows;
    Entry e;
    e.seq = ++g_seq;
    e.known = id.has_value();
    e.id = id.value_or(0);
    e.rows = rows;
    g_entries[entryKey(connection, table)].push_back(e);
}

std::optional<Write> writeOf(const QString &sql, const QHash<QString, QVariant> &params)
{
    const QRegularExpressionMatch insert = insertPattern().match(sql);
    if (insert.hasMatch()) {
        const QStringList columns = insert.captured(2).split(QLatin1Char(','));
        const QStringList values = insert.captured(3).split(QLatin1Char(','));
        std::optional<int> id;
        // The ID is taken only when the column and value lists have equal length; a quoted text
        // holding a comma makes the counts differ and leaves the ID unknown.
        if (columns.size() == values.size())
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].trimmed().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    id = idOf(values[i], params);
        return Write{insert.captured(1), id};
    }
    const QRegularExpressionMatch byId = byIdPattern().match(sql);
    if (byId.hasMatch()) {
        const QString table = byId.captured(1).isEmpty() ? byId.captured(2) : byId.captured(1);
        return Write{table, idOf(byId.captured(3), params)};
    }
    // Any other write still names its table, with no ID, so readers learn that the table changed
    // but not which row.
    const QRegularExpressionMatch any = anyWritePattern().match(sql);
    if (any.hasMatch())
        return Write{any.captured(1), std::nullopt};
    return std::nullopt;
}

void noteStatement(const QString &connection, const QString &sql, const QHash<QString, QVariant> &params, int rows)
{
    if (const std::optional<Write> w = writeOf(sql, params))
        note(connection, w->table, w->id, rows);
}

void install(QSqlDatabase db)
{
    // Each catalogue name is trimmed, since the catalogue pads names with blanks, and upper-cased
    // so the names compare with the schema's.
    auto names = [&](const QString &sql) {
        QSet<QString> out;
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw DbError(Connection::engineText(q.lastError()), sql);
        while (q.next())
            out.insert(q.value(0).toString().trimmed().toUpper());
        return out;
    };
    QSet<QString> existing = names(QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS"));
    existing += names(QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS"));
    // Counter triggers made before the events: they count, but post nothing.
    const QSet<QString> silent = names(QStringLiteral(
        "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) LIKE '%\\_CHANGED' ESCAPE '\\' "
        "AND RDB$TRIGGER_SOURCE NOT CONTAINING 'POST_EVENT'"));
    existing += names(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES"));
    // Every user may move and read the counters (the triggers move them for
    // whoever writes): "GRANT USAGE ON SEQUENCE X TO PUBLIC" shows as X.
    const QSet<QString> granted = names(QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' AND RDB$PRIVILEGE = 'G'"));

    static const QRegularExpression object(
        QStringLiteral(R"(^CREATE\s+(?:SEQUENCE|TRIGGER|(?:ASCENDING\s+|DESCENDING\s+)?INDEX)\s+(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression usage(QStringLiteral(R"(^GRANT\s+USAGE\s+ON\s+SEQUENCE\s+(\w+)\s+TO\s+PUBLIC)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createTrigger(QStringLiteral(R"(^CREATE\s+TRIGGER\s)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QStringList missing;
    // A CREATE of a sequence, trigger or index runs only when its name is absent. An existing
    // counter trigger that posts no event is rewritten as CREATE OR ALTER. A GRANT runs only when
    // PUBLIC lacks it.
    for (const QString &st : schemaStatements()) {
        const QRegularExpressionMatch m = object.match(st);
        if (m.hasMatch() && !existing.contains(m.captured(1).toUpper()))
            missing << st;
        else if (m.hasMatch() && silent.contains(m.captured(1).toUpper()))
            missing << QString(st).replace(createTrigger, QStringLiteral("CREATE OR ALTER TRIGGER "));
        const QRegularExpressionMatch g = usage.match(st);
        if (g.hasMatch() && !granted.contains(g.captured(1).toUpper()))
            missing << st;
    }
    // The table of attachments comes before its index and triggers; the
    // account storage's upgrades go in the same transaction.
    missing = attachmentUpgrades(db) + missing;
    missing << accountUpgrades(db);
    // When the database already has everything, no transaction is opened.
    if (missing.isEmpty())
        return;
    runInOneTransaction(db, missing);
}

} // namespace ChangeJournal
} // namespace brevanta
