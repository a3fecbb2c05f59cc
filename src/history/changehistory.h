#pragma once

#include "core/kind.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace brevanta
{

// Reading the change log (CHANGELOG, see data/changelogschema.h): a record's
// changes, the records deleted, putting one back, removing old history.
namespace ChangeHistory
{

// One column's value as logged: null, hidden (a password) or a text.
struct LoggedValue {
    bool null = true;
    bool hidden = false;
    QString text;
};

struct FieldChange {
    QString column;
    LoggedValue before; // null for an insert
    LoggedValue after;  // null for a delete
};

struct Entry {
    qint64 id = 0;
    QDateTime time;
    QString account;
    QString table;
    int recordId = 0;
    QChar action; // 'I', 'U', 'D'
    std::vector<FieldChange> fields;

    // The value a column had before (a delete: the whole row) or after.
    std::optional<QString> valueBefore(const QString &column) const;
    std::optional<QString> valueAfter(const QString &column) const;
};

// The columns of a logged values text, in their order.
std::vector<std::pair<QString, LoggedValue>> decodeValues(const QString &text);

// "Added", "Changed", "Deleted".
QString actionText(QChar action);

// A record's changes, newest first. Throws DbError.
std::vector<Entry> recordHistory(QSqlDatabase db, Kind kind, int recordId);

// The deletions of a kind's records, newest first. Throws DbError.
std::vector<Entry> deletedRecords(QSqlDatabase db, Kind kind);

// Puts a deleted record back with its ID and number (colour mark and custom
// flag cleared). Throws AppError saying so when another record took its ID
// or number since, DbError when the database refuses.
void restore(QSqlDatabase db, const Entry &deletion);

// Removes every history row older than before; returns how many. Throws DbError.
int purgeBefore(QSqlDatabase db, const QDateTime &before);

// What a key of a list column shows: the species' name, the location's
// text; the value itself for other columns or a key not (or no longer) found.
class LookupTexts
{
public:
    explicit LookupTexts(QSqlDatabase db) : m_db(db) {}
    QString text(Kind kind, const QString &column, const LoggedValue &value);

private:
    QSqlDatabase m_db;
    QHash<QString, QString> m_cache;
};

// "strain", "plasmid", ... for messages.
QString kindNoun(Kind kind);

} // namespace ChangeHistory
} // namespace brevanta
