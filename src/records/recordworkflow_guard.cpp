/*
 * Saves an edit and deletes a row only while the row still carries the Firebird record version
 * read earlier, and turns a guarded write that changed nothing into a question for the user.
 * writeEdit throws ChangedMeanwhile when the row is still there under a newer version.
 * saveEditChecked reloads the row into a hidden dialog, lists the changed fields, and then either
 * retries under the new version or merges and reopens the dialog. removeGuarded repeats its
 * guarded delete the same way.
 */
#include "records/recordworkflow.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/statementquery.h"
#include "records/recorddialogs.h"
#include "records/recordstatements.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

// The saves and deletes that change a row only while it is the version read,
// and what the user is asked when another workstation changed it meanwhile.

namespace brevanta
{

namespace
{

// Converts a Latin-1 C string, such as a kind's table or column name, to a QString.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// A guarded write that changed nothing while the row is still there: another
// user changed it since it was read.
struct ChangedMeanwhile {
    // The version stored at the moment of the check, so that the next guarded write is made
    // against it.
    qint64 version;
};

// A field's value as the dialog shows it: a list's text, a box's text.
QString shownText(const RecordDialog &dialog, const QString &column)
{
    // Controls are tried as list, text box, then date box; a column with none of these falls back
    // to the dialog's value as text.
    QWidget *w = dialog.columnControl(column);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *date = qobject_cast<QDateEdit *>(w))
        return date->text();
    return dialog.values().value(column).toString();
}

// One line per column whose value differs between what was read and what is
// stored now: the caption, the value of mine and the other user's value.
QStringList differences(const ColumnValues &before, const RecordDialog &mine, const RecordDialog &theirs,
                        const QStringList &columns)
{
    // Only columns present in before are compared, and the comparison is read against stored, so a
    // column is listed when the other user changed it whether or not this user changed it too.
    const ColumnValues now = theirs.values();
    QStringList lines;
    for (const QString &column : columns) {
        if (!before.contains(column) || before.value(column) == now.value(column))
            continue;
        lines << QStringLiteral("%1: yours \"%2\", the other user's \"%3\"")
                     .arg(mine.columnCaption(column), shownText(mine, column), shownText(theirs, column));
    }
    return lines;
}

QString recordName(const RecordKind &k, int id)
{
    // For table T and ID 42 this gives "T, ID 42".
    return QStringLiteral("%1, ID %2").arg(s(k.table)).arg(id);
}
} // namespace

QVariant RecordWorkflow::writeEdit(const RecordKind &k, int id, const ColumnValues &entries,
                                   std::optional<qint64> version)
{
    const QString record = recordName(k, id);
    int affected = 0;
    ColumnValues bound;
    try {
        // The version travels as one more entry under RDB$RECORD_VERSION for the guarded update;
        // without a version the plain update runs.
        if (version) {
            ColumnValues guarded = entries;
            guarded.insert(QStringLiteral("RDB$RECORD_VERSION"), *version);
            bound =
                write(k, RecordStatements::guarded(RecordStatements::update(k, id)), guarded, -1, QString(), &affected);
            // Zero rows with the row still present means a newer version is stored; zero rows with
            // the row gone falls through to the deleted message below.
            if (affected == 0)
                if (const std::optional<qint64> now = recordVersion(k, id))
                    throw ChangedMeanwhile{*now};
        } else {
            bound = write(k, RecordStatements::update(k, id), entries, -1, QString(), &affected);
        }
    } catch (const DbError &e) {
        // Only an update conflict becomes the plain-words message; every other database error is
        // rethrown unchanged.
        if (Connection::classify(e.engineText()) != Connection::Failure::UpdateConflict)
            throw;
        throw AppError(QStringLiteral("Another user changed or deleted this record (%1) at the same moment, so your "
                                      "changes were not saved.\n\nYour entries are kept: press \"Save\" to store "
                                      "them over the other user's change, or \"Cancel\" to keep that change.")
                           .arg(record));
    }
    if (affected == 0)
        throw AppError(QStringLiteral("This record (%1) no longer exists: another user deleted it while you were "
                                      "editing it, so your changes were not saved.\n\nYour entries are kept: copy "
                                      "what you need, then press \"Cancel\" and add the record anew.")
                           .arg(record));
    // A kind with a relocate column is found again by the value just bound to it, else by its ID.
    return k.relocateColumn ? bound.value(s(k.relocateColumn)) : QVariant(id);
}

std::optional<qint64> RecordWorkflow::recordVersion(const RecordKind &k, int id) const
{
    StatementQuery &q = *m_dmod.utilQuery();
    // A row that is not found leaves the result nullopt; the shared utility query is closed before
    // returning.
    q.setSql(QStringLiteral("SELECT RDB$RECORD_VERSION AS ROW_VERSION FROM %1 WHERE ID = :ID").arg(s(k.table)));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    std::optional<qint64> version;
    if (!q.eof())
        version = q.value(QStringLiteral("ROW_VERSION")).toLongLong();
    q.close();
    return version;
}

std::unique_ptr<RecordDialog> RecordWorkflow::shownRow(Kind kind, int row)
{
    std::unique_ptr<RecordDialog> dialog(createRecordDialog(kind, true, nullptr));
    fillCombos(*dialog);
    fillFromRow(*dialog, *m_dmod.dataset(kind), row);
    return dialog;
}

std::unique_ptr<RecordDialog> RecordWorkflow::storedRow(Kind kind, int id)
{
    // After the reload, findRow returns a negative row when the row of id is no longer among the
    // kind's rows.
    m_dmod.reloadAndRelocate(kind, QStringLiteral("ID"), id);
    const ClientDataset &rows = *m_dmod.dataset(kind);
    const int row = rows.findRow(rows.fieldIndex(QStringLiteral("ID")), id);
    return row < 0 ? nullptr : shownRow(kind, row);
}

bool RecordWorkflow::saveEditChecked(const RecordKind &k, RecordDialog &dialog, ColumnValues &read,
                                     std::optional<qint64> &version, const ColumnValues &entries, QVariant &relocate)
{
    const int id = dialog.recordId();
    QStringList columns;
    // Only the columns the update binds are compared, so fields outside the statement never show
    // as differences.
    for (const StatementParam &p : RecordStatements::update(k, id).params)
        columns << p.column;
    for (;;) {
        try {
            relocate = writeEdit(k, id, entries, version);
            return true;
        } catch (const ChangedMeanwhile &changed) {
            // Each retry is guarded against the version now stored, so Overwrite succeeds unless
            // the row changes yet again.
            version = changed.version;
            std::unique_ptr<RecordDialog> theirs = storedRow(k.kind, id);
            if (!theirs)
                continue; // deleted just now: the next write says so
            const QStringList lines = differences(read, dialog, *theirs, columns);
            if (lines.isEmpty())
                continue; // the other change left every field of this dialog as read
            const int answer = prompter().choice(
                QStringLiteral("Another user changed this record (%1) while you were editing it:\n\n%2\n\nYour "
                               "entries are kept. \"Keep editing\" puts the other user's values into the fields "
                               "you did not change; \"Overwrite\" stores your entries over the other user's.")
                    .arg(recordName(k, id), lines.join(QLatin1Char('\n'))),
                {QStringLiteral("Keep editing"), QStringLiteral("Overwrite")});
            if (answer == 1)
                continue;
            // Keep editing merges: a field the user left as read takes the other user's differing
            // value. For example, COLOR read as "red", left as "red" and now stored as "blue"
            // becomes "blue", while a retyped field stays as typed.
            const ColumnValues now = theirs->values();
            for (const QString &column : columns)
                if (read.contains(column) && entries.value(column) == read.value(column) &&
                    now.value(column) != read.value(column))
                    dialog.setValue(column, now.value(column));
            // The stored values become the baseline for the next comparison; false reopens the
            // dialog.
            read = now;
            return false;
        }
    }
}

bool RecordWorkflow::removeGuarded(const RecordKind &k, int id, std::optional<qint64> version,
                                   std::unique_ptr<RecordDialog> asked)
{
    // The row goes only while it is still what the question named; a row
    // another user changed meanwhile is shown and asked about again.
    while (version) {
        int affected = 0;
        write(k, RecordStatements::guarded(RecordStatements::remove(k)),
              {{QStringLiteral("ID"), id}, {QStringLiteral("RDB$RECORD_VERSION"), *version}}, -1, QString(), &affected);
        if (affected > 0)
            break;
        // Zero rows deleted: the version is read again, and a row that is gone ends the loop with
        // true.
        version = recordVersion(k, id);
        std::unique_ptr<RecordDialog> now = version ? storedRow(k.kind, id) : nullptr;
        if (!now)
            break; // deleted by the other user
        // Only the columns the asked dialog holds are compared, reworded as was and now.
        const QStringList columns = asked->values().keys();
        QStringList lines = differences(asked->values(), *asked, *now, columns);
        for (QString &line : lines)
            line.replace(QStringLiteral(": yours \""), QStringLiteral(": was \""))
                .replace(QStringLiteral("the other user's"), QStringLiteral("now"));
        // With no visible difference the loop retries silently under the new version; a refusal
        // keeps the row.
        if (!lines.isEmpty() &&
            !prompter().question(QStringLiteral("Another user changed this record (%1) after you chose to delete "
                                                "it:\n\n%2\n\nDo you still want to delete it permanently?")
                                     .arg(recordName(k, id), lines.join(QLatin1Char('\n')))))
            return false;
        asked = std::move(now);
    }
    // Also reached when no version was given at the start, in which case nothing is written here.
    return true;
}

} // namespace brevanta
