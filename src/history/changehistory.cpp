/*
 * Reads the change log and acts on it. `recordHistory` and `deletedRecords` first check that
 * CHANGELOG exists, then select its rows through `run`. `readEntries` turns each row into an
 * `Entry`: it decodes the OLDVALUES and NEWVALUES texts with `decodeValues` and merges them into
 * one `FieldChange` per column. `restore` reinserts a deleted row from its before values, but
 * first refuses if its ID or number has been taken. `purgeBefore` deletes old rows, and
 * `LookupTexts` turns species and location keys into their names, caching each answer.
 */
#include "history/changehistory.h"

#include "core/errors.h"
#include "data/changelogschema.h"
#include "data/connection.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace brevanta
{
namespace ChangeHistory
{

namespace
{

using ChangeLogSchema::LoggedTable;

// Prepares sql, binds values positionally to its ? marks in list order, and executes it. A failure
// at either stage throws `DbError` carrying the engine's text and the SQL. The query is
// forward-only because every caller only steps ahead with `next()`.
QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(Connection::engineText(q.lastError()), sql);
    return q;
}

// A null value gives an empty string, for which `decodeValues` returns no columns. A value
// delivered as bytes is decoded as UTF-8. Any other value goes through `toString()`.
QString textOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// Ends with a space so callers can append their WHERE clause directly. The column order here is
// the index order that `readEntries` reads, 0 to 7.
const QString kSelect =
    QStringLiteral("SELECT ID, CHANGED, ACCOUNT, TABLENAME, RECORDID, ACTION, OLDVALUES, NEWVALUES FROM CHANGELOG ");

// Builds one `Entry` per remaining row of q. Each column is placed once, in before-then-after
// order of first appearance. For example, before "A,B" and after "B,C" give A (before only), B
// (both) and C (after only).
std::vector<Entry> readEntries(QSqlQuery &q)
{
    std::vector<Entry> out;
    while (q.next()) {
        Entry e;
        e.id = q.value(0).toLongLong();
        e.time = q.value(1).toDateTime();
        // ACCOUNT and TABLENAME are trimmed so padding blanks do not reach the display or the
        // table-name lookup in `restore`.
        e.account = q.value(2).toString().trimmed();
        e.table = q.value(3).toString().trimmed();
        e.recordId = q.value(4).toInt();
        const QString action = q.value(5).toString();
        // An empty ACTION becomes a null `QChar`, which `actionText` shows as "Changed".
        e.action = action.isEmpty() ? QChar() : action.at(0);
        const auto before = decodeValues(textOf(q.value(6)));
        const auto after = decodeValues(textOf(q.value(7)));
        // An update logs the same columns before and after; an insert only
        // after, a delete only before.
        for (const auto &b : before)
            e.fields.push_back({b.first, b.second, LoggedValue()});
        // Each after column is matched by exact, case-sensitive name against the columns already
        // taken from before. A column seen only after gets a null before value.
        for (const auto &a : after) {
            auto it = std::find_if(e.fields.begin(), e.fields.end(),
                                   [&](const FieldChange &f) { return f.column == a.first; });
            if (it != e.fields.end())
                it->after = a.second;
            else
                e.fields.push_back({a.first, LoggedValue(), a.second});
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Returns the first column that matches case-insensitively. A missing column, a null value and a
// hidden value all give `nullopt`, so callers cannot tell them apart.
std::optional<QString> valueIn(const std::vector<FieldChange> &fields, const QString &column, bool before)
{
    for (const FieldChange &f : fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const LoggedValue &v = before ? f.before : f.after;
        if (v.null || v.hidden)
            return std::nullopt;
        return v.text;
    }
    return std::nullopt;
}

// Text columns bind the logged text unchanged. Any other column must parse as an int: "42" binds
// 42, while "12.5", "" or a missing value bind NULL.
QVariant bound(const ChangeLogSchema::LoggedColumn &c, const std::optional<QString> &value)
{
    if (!value)
        return QVariant();
    if (c.text)
        return *value;
    bool ok = false;
    const int n = value->toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

std::optional<QString> Entry::valueBefore(const QString &column) const
{
    return valueIn(fields, column, true);
}

std::optional<QString> Entry::valueAfter(const QString &column) const
{
    return valueIn(fields, column, false);
}

// Parses a sequence of items with no separators. An item is "name:-" for null, "name:*" for
// hidden, or "name:length:text". For example, "NAME:3:abcID:-" gives NAME="abc" and then ID null.
// Because the text is read by length, it may contain colons, but a name may not. On malformed
// input the parse stops and returns the items decoded so far.
std::vector<std::pair<QString, LoggedValue>> decodeValues(const QString &text)
{
    std::vector<std::pair<QString, LoggedValue>> out;
    int i = 0;
    const int size = text.size();
    while (i < size) {
        const int colon = text.indexOf(QLatin1Char(':'), i);
        // A colon at the very end leaves no mark to read, so decoding ends there.
        if (colon < 0 || colon + 1 >= size)
            break;
        const QString name = text.mid(i, colon - i);
        LoggedValue v;
        const QChar mark = text.at(colon + 1);
        if (mark == QLatin1Char('-') || mark == QLatin1Char('*')) {
            v.hidden = mark == QLatin1Char('*');
            v.null = !v.hidden;
            i = colon + 2;
        } else {
            const int second = text.indexOf(QLatin1Char(':'), colon + 1);
            if (second < 0)
                break;
            bool ok = false;
            const int length = text.mid(colon + 1, second - colon - 1).toInt(&ok);
            if (!ok || length < 0)
                break;
            // The length counts characters; a character beyond the basic
            // plane takes two places in a QString.
            int end = second + 1;
            // The `end < size` guard truncates a length that runs past the text instead of reading
            // beyond it. For example, a length of 1 over a single emoji advances end by 2.
            for (int n = 0; n < length && end < size; ++n)
                end += (text.at(end).isHighSurrogate() && end + 1 < size) ? 2 : 1;
            v.null = false;
            v.text = text.mid(second + 1, end - second - 1);
            i = end;
        }
        out.emplace_back(name, v);
    }
    return out;
}

// Any action other than 'I' or 'D', including 'U' and a null `QChar`, reads as "Changed".
QString actionText(QChar action)
{
    if (action == QLatin1Char('I'))
        return QStringLiteral("Added");
    if (action == QLatin1Char('D'))
        return QStringLiteral("Deleted");
    return QStringLiteral("Changed");
}

namespace
{

// A database whose owner has not opened it since the change log came (a lab
// user may not add tables) has no history yet: say so instead of the engine's text.
void requireChangeLog(QSqlDatabase &db)
{
    // Looks the table up in the engine's catalogue by its stored upper-case name. If no count row
    // comes back, no error is thrown.
    QSqlQuery q =
        run(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CHANGELOG'"), {});
    if (q.next() && q.value(0).toInt() == 0)
        throw AppError(QStringLiteral("This database keeps no history yet. It gets its change log the next time it "
                                      "is opened by a user allowed to change its structure (its owner)."));
}

} // namespace

// Matches on the logged table's name and the record ID, highest change-log ID first. Throws
// `AppError` when the change log is missing, and `DbError` from `run`.
std::vector<Entry> recordHistory(QSqlDatabase db, Kind kind, int recordId)
{
    requireChangeLog(db);
    const LoggedTable &t = ChangeLogSchema::loggedTable(kind);
    QSqlQuery q = run(db, kSelect + QStringLiteral("WHERE TABLENAME = ? AND RECORDID = ? ORDER BY ID DESC"),
                      {QString::fromLatin1(t.table), recordId});
    return readEntries(q);
}

// Only rows whose ACTION is 'D' are listed, so inserts and updates of the kind are left out.
std::vector<Entry> deletedRecords(QSqlDatabase db, Kind kind)
{
    requireChangeLog(db);
    const LoggedTable &t = ChangeLogSchema::loggedTable(kind);
    QSqlQuery q = run(db, kSelect + QStringLiteral("WHERE ACTION = 'D' AND TABLENAME = ? ORDER BY ID DESC"),
                      {QString::fromLatin1(t.table)});
    return readEntries(q);
}

// Performs its checks in order before inserting: the entry must name a logged table and be a
// deletion, then its ID must be free, then its number must be free. Only then is the row inserted
// with its old ID. The change log's existence is not checked here.
void restore(QSqlDatabase db, const Entry &deletion)
{
    const LoggedTable *t = ChangeLogSchema::loggedTable(deletion.table);
    if (!t || deletion.action != QLatin1Char('D'))
        throw AppError(QStringLiteral("This history entry is no deletion; there is nothing to restore."));
    const QString table = QLatin1String(t->table);
    const QString noun = kindNoun(t->kind);
    auto count = [&](const QString &sql, const QVariantList &values) {
        QSqlQuery q = run(db, sql, values);
        return q.next() ? q.value(0).toInt() : 0;
    };
    if (count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ID = ?"), {deletion.recordId}))
        throw AppError(QStringLiteral("The %1 cannot be restored: its ID %2 is now used by another %1.")
                           .arg(noun)
                           .arg(deletion.recordId));
    // The number is checked only for tables that have a number column and an entry with a
    // non-blank logged number. The number is compared as an int.
    if (t->numberColumn) {
        const QString column = QLatin1String(t->numberColumn);
        const std::optional<QString> number = deletion.valueBefore(column);
        if (number && !number->trimmed().isEmpty()) {
            QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + column +
                          QStringLiteral(" = ?");
            QVariantList values{number->toInt()};
            const std::optional<QString> species = deletion.valueBefore(QStringLiteral("SPECIESID"));
            // For numbers that are unique per species, the comparison is restricted to the logged
            // species. A missing species must use IS NULL, because "= NULL" matches no row in SQL.
            if (t->numberPerSpecies) {
                sql += species ? QStringLiteral(" AND SPECIESID = ?") : QStringLiteral(" AND SPECIESID IS NULL");
                if (species)
                    values << species->toInt();
            }
            if (count(sql, values))
                throw AppError(QStringLiteral("The %1 cannot be restored: its number %2 is now used by another %1.")
                                   .arg(noun, *number));
        }
    }
    // ID comes first, followed by each non-hidden logged column with its before value. Hidden
    // columns are left out of the INSERT entirely.
    QStringList columns{QStringLiteral("ID")};
    QVariantList values{deletion.recordId};
    for (const ChangeLogSchema::LoggedColumn &c : t->columns) {
        if (c.hidden)
            continue;
        columns << QLatin1String(c.name);
        values << bound(c, deletion.valueBefore(QLatin1String(c.name)));
    }
    // The colour and custom columns, where the table has them, are written as 0 and not taken from
    // the log.
    for (const char *zero : {t->colourColumn, t->customColumn})
        if (zero) {
            columns << QLatin1String(zero);
            values << 0;
        }
    // Adds one ? per column, so the marks line up with values in the same order.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    run(db,
        QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
        values);
}

// Deletes rows strictly older than before and returns the engine's count of affected rows. Because
// the change log's existence is not checked first, a missing table surfaces as `DbError` from
// `run`.
int purgeBefore(QSqlDatabase db, const QDateTime &before)
{
    QSqlQuery q = run(db, QStringLiteral("DELETE FROM CHANGELOG WHERE CHANGED < ?"), {before});
    return q.numRowsAffected();
}

// A hidden value shows "(hidden)" and a null one shows empty. A column with no lookup shows its
// text unchanged.
QString LookupTexts::text(Kind kind, const QString &column, const LoggedValue &value)
{
    if (value.hidden)
        return QStringLiteral("(hidden)");
    if (value.null)
        return {};
    const ChangeLogSchema::LoggedColumn *c = ChangeLogSchema::loggedTable(kind).column(column);
    if (!c || c->lookup == ChangeLogSchema::Lookup::None)
        return value.text;
    const bool species = c->lookup == ChangeLogSchema::Lookup::Species;
    // The prefix keeps species and location keys apart: species 5 is stored as "S5" and location 5
    // as "L5".
    const QString key = (species ? QStringLiteral("S") : QStringLiteral("L")) + value.text;
    const auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    // A non-integer key, or one with no matching row, shows the raw text. That result is cached
    // too, so the same key is never queried twice.
    QString shown = value.text;
    bool ok = false;
    const int id = value.text.toInt(&ok);
    if (ok) {
        QSqlQuery q = run(m_db,
                          species ? QStringLiteral("SELECT NAME FROM SPECIES WHERE ID = ?")
                                  : QStringLiteral("SELECT TEXT FROM LOCATIONS WHERE ID = ?"),
                          {id});
        if (q.next())
            shown = q.value(0).toString();
    }
    m_cache.insert(key, shown);
    return shown;
}

QString kindNoun(Kind kind)
{
    switch (kind) {
    case Kind::Strain:
        return QStringLiteral("strain");
    case Kind::Plasmid:
        return QStringLiteral("plasmid");
    case Kind::Oligo:
        return QStringLiteral("oligo");
    case Kind::Antibody:
        return QStringLiteral("antibody");
    case Kind::Inventory:
        return QStringLiteral("inventory item");
    case Kind::Species:
        return QStringLiteral("species");
    case Kind::Location:
        return QStringLiteral("location");
    case Kind::Antibiotic:
        return QStringLiteral("antibiotic");
    case Kind::User:
        return QStringLiteral("user account");
    }
    // Reached only for a value outside the listed kinds.
    return QStringLiteral("record");
}

} // namespace ChangeHistory
} // namespace brevanta
