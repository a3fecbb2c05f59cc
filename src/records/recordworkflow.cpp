/*
 * Runs the create, edit, duplicate and delete commands for every record kind, driven by the kind's
 * RecordKind description and the statements built from it. Each command runs inside command(),
 * which reports any AppError. It then checks the kind's rights gate and opens a dialog filled from
 * the combo lists or the current row. The entries are checked against the statement's parameters,
 * and write() binds each parameter from its ParamSource, retrying when a freshly taken ID
 * collides. RecordContext supplies the current row, the selection, the rights and the modal
 * display. After a successful write the kind's data is reloaded and the new, copied or edited row
 * is placed as current.
 */
#include "records/recordworkflow.h"

#include "components/databasetrouble.h"
#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "core/errors.h"
#include "core/fieldtext.h"
#include "core/prompter.h"
#include "core/recordquestion.h"
#include "data/allocation.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/statementquery.h"
#include "records/dialogspecs.h"
#include "records/recorddialog.h"
#include "records/recorddialogs.h"
#include "records/recordstatements.h"

#include <memory>

namespace brevanta
{

namespace
{

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// A dialog's entry for a column.
QVariant entry(const ColumnValues &entries, const QString &column)
{
    // A missing key throws instead of binding null, so a statement that names a column the dialog
    // lacks fails before it executes.
    const auto it = entries.constFind(column);
    if (it == entries.constEnd())
        throw AppError(QStringLiteral("The dialog has no entry for the column \"%1\".").arg(column));
    return *it;
}

// The text of a column as a parameter: null stays null, an empty text stays empty.
QVariant columnValue(const ClientDataset &rows, int row, const QString &column)
{
    const int field = rows.fieldIndex(column);
    if (field < 0)
        throw AppError(QStringLiteral("The field \"%1\" is not in the data.").arg(column));
    if (rows.isNull(row, field))
        return {};
    QVariant v = rows.value(row, field);
    // A non-null field whose text reads as a null QString is turned into an empty string, so the
    // copy binds '' where the source held '' and binds null only where the field was null.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        v = QStringLiteral("");
    return v;
}

// The delete question of a kind for one row: the kind's question, then the
// row's number and name (or its text), since the row the command acts on is
// the current row, which need not be the one a Ctrl+click left highlighted.
QString deleteQuestion(const RecordKind &k, const ClientDataset &rows, int row)
{
    QList<std::pair<QString, QString>> naming;
    // Only kinds with a number column list "Number" first; every kind then lists its name caption
    // with the row's name.
    if (k.naming.numberColumn)
        naming.append({QStringLiteral("Number"), rows.text(row, rows.fieldIndex(s(k.naming.numberColumn)))});
    naming.append({s(k.naming.nameCaption), rows.text(row, rows.fieldIndex(s(k.naming.nameColumn)))});
    return recordQuestion(s(k.deleteQuestion), naming);
}

// The refusal to delete a row that records still use (naming how many of
// which kind), or an empty text when nothing uses it.
QString useRefusal(const RecordKind &k, const ClientDataset &rows, int row, StatementQuery &query)
{
    const KindUses &uses = kindUses(k.kind);
    if (uses.uses.empty())
        return QString();
    const int id = rows.intValue(row, rows.fieldIndex(QStringLiteral("ID")));
    const QString name = rows.text(row, rows.fieldIndex(s(k.naming.nameColumn)));
    QStringList counts;
    for (const RecordUse &use : uses.uses) {
        if (use.byName && name.trimmed().isEmpty())
            continue; // an empty name is in every text
        query.setSql(RecordStatements::useCount(use).text);
        if (use.byName)
            query.setParam(QStringLiteral("NAME"), name.trimmed());
        else
            query.setParam(QStringLiteral("ID"), id);
        query.open();
        // A query that returns no row counts as zero uses.
        const int n = query.eof() ? 0 : query.value(QStringLiteral("USES")).toInt();
        query.close();
        if (n > 0)
            counts << QStringLiteral("%1 %2").arg(n).arg(s(n == 1 ? use.one : use.many));
    }
    if (counts.isEmpty())
        return QString();
    const QString last = counts.takeLast();
    // Example: "11 strains", "2 oligos" and "1 plasmid" become "11 strains, 2 oligos and 1
    // plasmid"; a single count stands alone.
    const QString list = counts.isEmpty() ? last : counts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    // %1 takes the name as stored, untrimmed, although the by-name search used the trimmed name.
    return s(uses.refusal).arg(name, list);
}

} // namespace

// ---------------------------------------------------------------- the context

QList<int> RecordContext::selectedIds(Kind kind, const ClientDataset &rows) const
{
    // This context has no multiple selection: it yields the current row's ID alone, or nothing
    // when no row is current. So the selection guards and the many-row duplicate path only act
    // under a context that returns more.
    const int row = currentRow(kind, rows);
    if (row < 0)
        return {};
    return {rows.intValue(row, rows.fieldIndex(QStringLiteral("ID")))};
}

int RecordContext::currentRow(Kind, const ClientDataset &rows) const
{
    return rows.currentRow();
}

int RecordContext::showModal(RecordDialog &dialog)
{
    return dialog.exec();
}

// --------------------------------------------------------------- the workflow

RecordWorkflow::RecordWorkflow(DataModule &dmod, RecordContext &context)
    : m_dmod(dmod), m_context(context), m_attachments(dmod)
{
}

QString RecordWorkflow::rightsMessage()
{
    return QStringLiteral("This account has insufficient rights to perform this action.");
}

// Only AppError is caught and reported here; exceptions of any other type leave the command.
void RecordWorkflow::command(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, prompter(), e);
    }
}

bool RecordWorkflow::passes(RecordGate gate) const
{
    // None always passes; Write and Delete ask the context. A refusal is already shown to the
    // user, so callers simply return.
    const bool ok = gate == RecordGate::None || (gate == RecordGate::Write && m_context.canWrite()) ||
                    (gate == RecordGate::Delete && m_context.canDelete());
    if (!ok)
        prompter().message(rightsMessage());
    return ok;
}

void RecordWorkflow::fillCombos(RecordDialog &dialog)
{
    // A strain dialog gets the data module before its lists are filled.
    if (auto *strain = qobject_cast<TNewStrainForm *>(&dialog))
        strain->setDataModule(&m_dmod);
    for (const ControlSpec &c : dialog.spec()->controls) {
        if (c.type != Ctl::Combo)
            continue;
        KeyedComboBox *cb = dialog.combo(s(c.name));
        switch (c.list) {
        case ComboList::Species:
            populateSpecies(m_dmod, cb);
            break;
        case ComboList::Locations:
            populateLocations(m_dmod, cb);
            break;
        case ComboList::Plasmids:
            populatePlasmids(m_dmod, cb);
            break;
        case ComboList::None:
            break;
        }
    }
}

void RecordWorkflow::fillFromRow(RecordDialog &dialog, const ClientDataset &rows, int row)
{
    for (const ControlSpec &c : dialog.spec()->controls) {
        // Controls without a column are skipped; the record's ID is set separately, after all
        // controls.
        if (!c.column)
            continue;
        const int field = rows.fieldIndex(s(c.column));
        switch (c.type) {
        case Ctl::Text:
        case Ctl::Number:
            dialog.setText(s(c.name), rows.text(row, field));
            break;
        case Ctl::Combo:
            // A null key reads as 0; a key missing from the list selects nothing (-1).
            dialog.combo(s(c.name))->setKeyValue(rows.intValue(row, field));
            break;
        case Ctl::Button:
        case Ctl::DatePicker:
            break;
        }
    }
    dialog.setRecordId(rows.intValue(row, rows.fieldIndex(QStringLiteral("ID"))));
}

// Each call queries the database afresh, so a later call can give a larger number after another
// workstation's insert. PerSpecies numbers within the given species, Global calls the kind's own
// function, and None gives 0.
int RecordWorkflow::proposedNumber(const RecordKind &k, int speciesKey) const
{
    StatementQuery &util = *m_dmod.utilQuery();
    switch (k.numberRule) {
    case NumberRule::PerSpecies:
        return Allocation::nextFreeStrainNumber(util, speciesKey);
    case NumberRule::Global:
        return k.nextNumber(util);
    case NumberRule::None:
        break;
    }
    return 0;
}

// Only Entry and Integer parameters whose entries are strings are checked. An Integer text that
// textToInt rejects, or an Entry text longer than the column's width, stops the save. The first
// problem found is shown and focus moves to its field, so the user can correct it.
bool RecordWorkflow::checkEntries(const RecordKind &k, const RecordStatement &statement, RecordDialog &dialog) const
{
    const ColumnValues entries = dialog.values();
    for (const StatementParam &p : statement.params) {
        if (p.source != ParamSource::Integer && p.source != ParamSource::Entry)
            continue;
        const QVariant value = entries.value(p.column);
        if (value.typeId() != QMetaType::QString)
            continue; // keys of lists
        const QString text = value.toString();
        QString problem;
        if (p.source == ParamSource::Integer) {
            if (!textToInt(text))
                problem = invalidIntegerMessage(text) +
                          QStringLiteral(" (field \"%1\").").arg(dialog.columnCaption(p.column));
        } else {
            const int width = k.columnWidth(p.column);
            const int characters = characterCount(text);
            if (characters > width)
                problem = QStringLiteral("The text of the field \"%1\" is too long: %2 characters, at most %3 are "
                                         "allowed.")
                              .arg(dialog.columnCaption(p.column))
                              .arg(characters)
                              .arg(width);
        }
        if (!problem.isEmpty()) {
            prompter().error(problem);
            dialog.focusColumn(p.column);
            return false;
        }
    }
    return true;
}

// Returns the values actually bound, keyed by upper-case column, so callers can read the new ID or
// the number stored. row is the source row for Copy and NextNumber; a new record passes -1 and
// binds neither. If affected is given, it receives execSql's count.
ColumnValues RecordWorkflow::write(const RecordKind &k, const RecordStatement &statement, const ColumnValues &entries,
                                   int row, const QString &proposed, int *affected)
{
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    const ClientDataset &rows = *m_dmod.dataset(k.kind);
    const RecordColumn *numberColumn = k.numberColumn();
    const QString number = numberColumn ? numberColumn->columnName().toUpper() : QString();
    // Records that the statement took a fresh ID, the only case in which a key collision is
    // retried.
    bool newKey = false;
    // Each attempt sets the text and binds every parameter again, so a retry takes a new free ID
    // and new numbers.
    for (int attempt = 1;; ++attempt) {
        q.setSql(statement.text);
        ColumnValues bound;
        for (const StatementParam &p : statement.params) {
            QVariant v;
            switch (p.source) {
            case ParamSource::Entry:
                v = entry(entries, p.column);
                break;
            case ParamSource::Integer: {
                const QString text = entry(entries, p.column).toString();
                const std::optional<int> n = textToInt(text);
                if (!n)
                    throw AppError(invalidIntegerMessage(text));
                v = *n;
                break;
            }
            case ParamSource::Zero:
                v = 0;
                break;
            case ParamSource::NextId:
                v = Allocation::nextFreeId(*m_dmod.utilQuery(), s(k.table));
                newKey = true;
                break;
            case ParamSource::NextNumber:
                // The copied row's species chooses the strain numbering; Global numbering ignores
                // the key.
                v = proposedNumber(k, rows.intValue(row, rows.fieldIndex(QStringLiteral("SPECIESID"))));
                break;
            case ParamSource::Stamp:
                v = timeStamp();
                break;
            case ParamSource::Copy:
                v = columnValue(rows, row, p.column);
                break;
            }
            q.setParam(p.name, v);
            bound.insert(p.column, v);
        }
        // Numbers are read once more after the key: a number read before
        // another workstation's insert with a key read after it would repeat
        // that workstation's number without a key collision to catch it. A
        // number the user typed is stored as typed; an untouched proposal that
        // another workstation took since the dialog opened becomes the next.
        for (const StatementParam &p : statement.params) {
            QVariant v;
            // Example: the dialog proposed 12 and the entry is still "12". If the number query now
            // gives 13, the parameter is rebound to 13, as text for an Entry parameter. If it
            // gives 12 or less, 12 stays. A missing species entry reads as key 0.
            if (!proposed.isEmpty() && p.column == number && entries.value(p.column).toString() == proposed) {
                const int next = proposedNumber(k, entries.value(QStringLiteral("SPECIESID")).toInt());
                if (next > proposed.toInt())
                    v = p.source == ParamSource::Entry ? QVariant(QString::number(next)) : QVariant(next);
            } else if (p.source == ParamSource::NextNumber) {
                // A copy's number is read again after its ID, for the same reason.
                v = proposedNumber(k, rows.intValue(row, rows.fieldIndex(QStringLiteral("SPECIESID"))));
            }
            if (v.isValid()) {
                q.setParam(p.name, v);
                bound.insert(p.column, v);
            }
        }
        // A key collision is retried only when this statement took a new ID, and at most up to the
        // 50th attempt; any other failure, or a collision on the last attempt, is rethrown.
        try {
            const int n = q.execSql();
            if (affected)
                *affected = n;
            return bound;
        } catch (const DbError &e) {
            // The free ID is MAX(ID)+1 read just before the insert: another
            // workstation saving at the same moment may have taken it first.
            if (!newKey || attempt >= 50 || Connection::classify(e.engineText()) != Connection::Failure::KeyCollision)
                throw;
        }
    }
}

ColumnValues RecordWorkflow::writeNew(const RecordKind &k, const ColumnValues &entries, const QString &proposed)
{
    return write(k, RecordStatements::insertNew(k), entries, -1, proposed);
}

void RecordWorkflow::reloadToLastRow(Kind kind)
{
    m_dmod.reload(kind);
    m_dmod.dataset(kind)->last();
}

void RecordWorkflow::reloadAfterEdit(const RecordKind &k, int id, const QVariant &relocateValue)
{
    // With a relocate column, the row whose column now holds the written value becomes current;
    // otherwise the edited ID does.
    if (k.relocateColumn)
        m_dmod.reloadAndRelocate(k.kind, s(k.relocateColumn), relocateValue);
    else
        m_dmod.reloadAndRelocate(k.kind, QStringLiteral("ID"), id);
}

bool RecordWorkflow::runDialog(RecordDialog &dialog, const std::function<bool(const ColumnValues &)> &write)
{
    // The dialog is shown again, with the entries as the user left them, after any failed or
    // refused write. It returns true only after a write succeeds, and false as soon as the user
    // cancels.
    for (;;) {
        if (m_context.showModal(dialog) != QDialog::Accepted)
            return false;
        try {
            if (write(dialog.values()))
                return true;
        } catch (const AppError &e) {
            // Nothing was written: show why and give the entries back.
            reportDatabaseError(m_dmod, prompter(), e, true);
        }
    }
}

// ------------------------------------------------------------------ create

void RecordWorkflow::create(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
        if (!passes(k.gates.create))
            return;
        std::unique_ptr<RecordDialog> dialog(createRecordDialog(kind, false, m_context.dialogOwner()));
        // The species filter's key both drives the proposed number and preselects the species
        // combo, so a per-species proposal matches the species shown.
        const int speciesKey = m_context.speciesFilterKey();
        if (const RecordColumn *number = k.numberColumn()) {
            const QString proposal = QString::number(proposedNumber(k, speciesKey));
            dialog->setValue(number->columnName(), proposal);
            // The proposal is kept beside the entry, so the save can tell an untouched proposal
            // (entry equal to it) from a number the user typed.
            dialog->setProperty(kProposedNumber, proposal);
        }
        // The lists are filled before any key is selected, since a key missing from a list selects
        // nothing.
        fillCombos(*dialog);
        for (const ControlSpec &c : dialog->spec()->controls) {
            if (c.list == ComboList::Species)
                dialog->combo(s(c.name))->setKeyValue(speciesKey);
            if (c.list == ComboList::Locations && k.has(KindOption::NewAtCurrentLocation)) {
                // A new record starts where the current row is stored.
                const ClientDataset &rows = *m_dmod.dataset(kind);
                const int row = m_context.currentRow(kind, rows);
                // With no current row the location key is 0.
                dialog->combo(s(c.name))->setKeyValue(row < 0 ? 0 : rows.intValue(row, rows.fieldIndex(s(c.column))));
            }
        }
        // -1 because the record has no ID yet; the files gathered before saving are stored under
        // newId once the save succeeds.
        AttachmentPane *files = addAttachments(*dialog, kind, -1);
        RecordDialog *d = dialog.get();
        const RecordStatement statement = RecordStatements::insertNew(k);
        // The check uses the same statement that write will bind, so it checks exactly the
        // parameters taken from entries.
        dialog->setSaveCheck([this, &k, &statement, d] { return checkEntries(k, statement, *d); });
        const QString proposed = d->property(kProposedNumber).toString();
        QString told;
        int newId = -1;
        if (runDialog(*dialog, [&](const ColumnValues &entries) {
                const ColumnValues bound = writeNew(k, entries, proposed);
                // The ID of the attempt that succeeded; -1 if the statement bound no ID.
                newId = bound.value(QStringLiteral("ID"), -1).toInt();
                // An untouched proposal another workstation took meanwhile was stored as the next number.
                if (const RecordColumn *number = k.numberColumn(); number && !proposed.isEmpty()) {
                    const QString column = number->columnName().toUpper();
                    const QString stored = bound.value(column).toString();
                    // Example: with noun "strain", proposal 12, entry "12" and 13 stored, the user
                    // is told "Saved as strain 13: number 12 was taken meanwhile." A typed number
                    // never triggers this message.
                    if (entries.value(column).toString() == proposed && !stored.isEmpty() && stored != proposed)
                        told = QStringLiteral("Saved as %1 %2: number %3 was taken meanwhile.")
                                   .arg(s(k.naming.noun), stored, proposed);
                }
                return true;
            })) {
            // The files added before the first save go with it.
            storeAttachments(files, kind, newId);
            reloadToLastRow(kind);
            if (!told.isEmpty())
                prompter().message(told);
        }
    });
}

// No dialog, entry check or proposal is involved here, and errors are not caught: they reach the
// caller.
void RecordWorkflow::saveNew(Kind kind, const ColumnValues &entries)
{
    writeNew(recordKind(kind), entries);
    reloadToLastRow(kind);
}

// -------------------------------------------------------------------- edit

void RecordWorkflow::editCurrent(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
        const ClientDataset &rows = *m_dmod.dataset(kind);
        // The selection guard runs before the rights gate, so a multiple selection is refused
        // without a rights message.
        if (k.has(KindOption::SelectionGuard) && m_context.selectedIds(kind, rows).size() >= 2) {
            prompter().message(QStringLiteral("Multiple selections not allowed when editing data."));
            return;
        }
        if (!passes(k.gates.edit))
            return;
        int row = m_context.currentRow(kind, rows);
        if (row < 0)
            return;
        // The version first, then the row as stored now: a grid that does not
        // show another workstation's change yet must not fill the dialog with
        // the old values (the save would then write them back over it).
        const int idField = rows.fieldIndex(QStringLiteral("ID"));
        const int id = rows.intValue(row, idField);
        // Without a version the row is used as the grid holds it, and nothing is reloaded.
        std::optional<qint64> version = recordVersion(k, id);
        if (version) {
            m_dmod.reloadAndRelocate(kind, QStringLiteral("ID"), id);
            // The reload can move or drop the row, so its position is found again by ID; a row
            // deleted meanwhile ends the edit without a message.
            row = rows.findRow(idField, id);
            if (row < 0)
                return;
        }
        std::unique_ptr<RecordDialog> dialog(createRecordDialog(kind, true, m_context.dialogOwner()));
        fillCombos(*dialog);
        fillFromRow(*dialog, rows, row);
        addHistoryButton(*dialog, kind);
        AttachmentPane *files = addAttachments(*dialog, kind, id);
        RecordDialog *d = dialog.get();
        const RecordStatement statement = RecordStatements::update(k, id);
        dialog->setSaveCheck([this, &k, &statement, d] { return checkEntries(k, statement, *d); });
        // The row changes only while it is still what the dialog read.
        ColumnValues read = dialog->values();
        QVariant relocate;
        if (runDialog(*dialog, [&](const ColumnValues &entries) {
                return saveEditChecked(k, *d, read, version, entries, relocate);
            })) {
            storeAttachments(files, kind, id);
            reloadAfterEdit(k, id, relocate);
        }
    });
}

void RecordWorkflow::saveEdit(Kind kind, int id, const ColumnValues &entries)
{
    const RecordKind &k = recordKind(kind);
    // The value that writeEdit returns is the one reloadAfterEdit relocates by.
    reloadAfterEdit(k, id, writeEdit(k, id, entries));
}

// --------------------------------------------------------------- duplicate

bool RecordWorkflow::duplicateRow(const RecordKind &k, int row)
{
    if (!passes(k.gates.duplicate))
        return false;
    // A copy binds no dialog entries: every parameter comes from the source row, the next ID or
    // number, zero, or the time stamp, so empty entries suffice.
    write(k, RecordStatements::duplicate(k), {}, row);
    reloadToLastRow(k.kind);
    return true;
}

void RecordWorkflow::duplicateCurrent(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
        // Both the Selection and the CurrentRowOnly rules allow copying the current row.
        if (k.duplicate == DuplicateRule::None)
            return;
        const int row = m_context.currentRow(kind, *m_dmod.dataset(kind));
        if (row >= 0)
            duplicateRow(k, row);
    });
}

void RecordWorkflow::duplicateSelection(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
        if (k.duplicate != DuplicateRule::Selection)
            return;
        ClientDataset &rows = *m_dmod.dataset(kind);
        // Every selected row is copied exactly once: the keys are taken before
        // the first copy, since each copy reloads the rows.
        const QList<int> ids = m_context.selectedIds(kind, rows);
        bool all = true;
        // Each row is found again by ID after the previous copy's reload and made current; an ID
        // no longer found counts as a failure, and the other rows are still copied.
        if (ids.size() > 1) {
            const int idField = rows.fieldIndex(QStringLiteral("ID"));
            for (int id : ids) {
                const int row = rows.findRow(idField, id);
                if (row < 0) {
                    all = false;
                    continue;
                }
                rows.setCurrentRow(row);
                // duplicateRow is called before the && so that an earlier failure does not skip
                // the remaining copies.
                all = duplicateRow(k, row) && all;
            }
        } else if (ids.size() == 1) {
            const int row = m_context.currentRow(kind, rows);
            // A single ID means the current row itself is copied.
            all = row >= 0 && duplicateRow(k, row);
        } else {
            // Nothing is selected or current: no copy and no message.
            return;
        }
        // The message appears only if every copy was made. For example, three selected rows with
        // one deleted meanwhile give two copies and no message.
        if (all)
            prompter().message(s(ids.size() > 1 ? k.duplicatedMany : k.duplicatedOne));
    });
}

// ------------------------------------------------------------------ delete

void RecordWorkflow::remove(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
        const ClientDataset &rows = *m_dmod.dataset(kind);
        if (k.has(KindOption::SelectionGuard) && m_context.selectedIds(kind, rows).size() >= 2) {
            prompter().message(QStringLiteral("Multiple selections not allowed when deleting data."));
            return;
        }
        if (!passes(k.gates.remove))
            return;
        const int row = m_context.currentRow(kind, rows);
        if (row < 0)
            return;
        // Whatever the rights: records must not be left pointing at nothing.
        if (const QString refusal = useRefusal(k, rows, row, *m_dmod.utilQuery()); !refusal.isEmpty()) {
            prompter().message(refusal);
            return;
        }
        const int id = rows.intValue(row, rows.fieldIndex(QStringLiteral("ID")));
        // The version and the shown row are taken before the question, so the user confirms the
        // row as it was read then; removeGuarded receives both.
        std::optional<qint64> version = recordVersion(k, id);
        std::unique_ptr<RecordDialog> asked = shownRow(kind, row);
        if (!prompter().question(deleteQuestion(k, rows, row)))
            return;
        // Its files go with it (the database deletes them with the row), or neither goes.
        if (!attachmentsMayGo(k, id))
            return;
        // The data is reloaded only when removeGuarded reports success.
        if (removeGuarded(k, id, version, std::move(asked)))
            m_dmod.reload(kind);
    });
}

} // namespace brevanta
