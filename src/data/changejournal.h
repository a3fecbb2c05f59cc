#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace brevanta
{

// What this program itself changed, table by table, beside each table's
// change counter in the database (a sequence that a trigger moves once for
// every inserted, updated or deleted row, whoever wrote it).
//
// A client dataset remembers the counter and the journal's position when it
// reads its rows. Before it patches rows instead of reading them all again,
// it compares how far the counter moved with the rows this program's own
// statements changed since: only when the two agree did nobody else write,
// and only then are the rows named in the journal all that changed.
namespace ChangeJournal
{

struct Entry {
    qint64 seq = 0;
    int id = 0;         // the record's ID when known
    bool known = false; // one record, by its ID
    int rows = 0;       // rows the statement changed
};

// "STRAINS" -> "STRAINS_CHANGES".
QString counterName(const QString &table);
// "STRAINS" -> "STRAINS_CHANGED": the event the table's counter trigger
// posts for every row it counts, delivered to listeners at commit.
QString eventName(const QString &table);
// The table of an event name; empty when it is not one of eventName's.
QString eventTable(const QString &event);

// The table's change counter read on the named connection, or none when
// that database has no counter for it.
std::optional<qint64> readCounter(const QString &table, const QString &connection);

// The position after the last entry.
qint64 lastSeq();
// Entries of table written on the connection after position seq, oldest
// first. Another connection's changes are someone else's, even in this
// program: a dataset that sees them in the counter reads in full.
std::vector<Entry> since(const QString &connection, const QString &table, qint64 seq);
// All rows this program's statements on the connection changed in table so
// far (a running total). The counter trigger posts the table's event once
// for every row, and the server counts each post at commit: the two can be
// held against each other.
qint64 rowsNoted(const QString &connection, const QString &table);
// A new database: forgets every entry and every missing counter (positions
// taken before no longer compare with anything after).
void reset();
// Counts how often reset() ran.
int epoch();

// Notes a statement the program ran with its named parameters and the rows
// it changed. "INSERT INTO T (.. ID ..) VALUES (.. :id ..)", "UPDATE T SET
// ... WHERE ID = n" and "DELETE FROM T WHERE ID = :id" name one record;
// any other insert, update or delete of T is noted as a change of unknown
// rows (readers of T then read it in full).
void noteStatement(const QString &connection, const QString &sql, const QHash<QString, QVariant> &params, int rows);
// What noteStatement would note for a statement: the table it writes and
// the one record when it names one; none for a statement that writes nothing.
struct Write {
    QString table;
    std::optional<int> id;
};
std::optional<Write> writeOf(const QString &sql, const QHash<QString, QVariant> &params);
void note(const QString &connection, const QString &table, std::optional<int> id, int rows);

// Creates whichever change counters, their triggers and the schema's indexes
// a database made before them lacks, gives counter triggers made before the
// events their POST_EVENT (the schema's text replaces theirs), adds the table
// of attachments (attachmentUpgrades) and runs the account storage's upgrades
// (accountUpgrades), all in one transaction. Throws DbError.
void install(QSqlDatabase db);

} // namespace ChangeJournal
} // namespace brevanta
