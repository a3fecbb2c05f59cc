#include "records/recordworkflow.h"

#include "components/databasetrouble.h"
#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/allocation.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/statementquery.h"
#include "records/dialogspecs.h"
#include "records/fieldtext.h"
#include "records/recorddialog.h"
#include "records/recorddialogs.h"

#include <QDateEdit>
#include <QLineEdit>

#include <memory>

namespace brevanta
{

namespace
{

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The control a binding reads: its own name, or the parameter's.
QString controlName(const Binding &b)
{
    return s(b.from ? b.from : b.param);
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
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        v = QStringLiteral("");
    return v;
}

} // namespace

// ---------------------------------------------------------------- the context

QList<int> RecordContext::selectedIds(Kind kind, const ClientDataset &rows) const
{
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

RecordWorkflow::RecordWorkflow(DataModule &dmod, RecordContext &context) : m_dmod(dmod), m_context(context) {}

QString RecordWorkflow::rightsMessage()
{
    return QStringLiteral("This account has insufficient rights to perform this action.");
}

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
    const bool ok = gate == RecordGate::None || (gate == RecordGate::Write && m_context.canWrite()) ||
                    (gate == RecordGate::Delete && m_context.canDelete());
    if (!ok)
        prompter().message(rightsMessage());
    return ok;
}

void RecordWorkflow::fillCombos(RecordDialog &dialog)
{
    if (auto *strain = qobject_cast<TNewStrainForm *>(&dialog))
        strain->setDataModule(&m_dmod);
    for (const ControlSpec &c : dialog.spec()->controls) {
        if (c.type != Ctl::Combo)
            continue;
        KeyedComboBox *cb = dialog.combo(s(c.name));
        switch (c.list) {
        case ComboList::Species:
            PopulateSpeciesCB(m_dmod, cb);
            break;
        case ComboList::Locations:
            PopulateLocationsCB(m_dmod, cb);
            break;
        case ComboList::Plasmids:
            PopulatePlasmidsCB(m_dmod, cb);
            break;
        case ComboList::None:
            break;
        }
    }
}

void RecordWorkflow::fillFromRow(RecordDialog &dialog, const ClientDataset &rows, int row)
{
    for (const ControlSpec &c : dialog.spec()->controls) {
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
            dialog.combo(s(c.name))->SetKeyValue(rows.intValue(row, field));
            break;
        case Ctl::Button:
        case Ctl::DatePicker:
            break;
        }
    }
    dialog.setRecordId(rows.intValue(row, rows.fieldIndex(QStringLiteral("ID"))));
}

int RecordWorkflow::proposedNumber(const RecordKind &k, int speciesKey) const
{
    StatementQuery &util = *m_dmod.UtilQuery();
    switch (k.numberRule) {
    case NumberRule::PerSpecies:
        return Allocation::GetNextSpeciesFreeSTRAINNO(util, speciesKey);
    case NumberRule::Global:
        return k.nextNumber(util);
    case NumberRule::None:
        break;
    }
    return 0;
}

bool RecordWorkflow::checkEntries(const RecordKind &k, const StatementSpec &statement, RecordDialog &dialog) const
{
    for (const Binding &b : statement.bindings) {
        if (b.src != Src::Integer && b.src != Src::Text)
            continue;
        QWidget *w = dialog.control(controlName(b));
        if (!w)
            continue;
        const QString text = dialog.text(w->objectName());
        QString problem;
        if (b.src == Src::Integer) {
            if (!StrToInt(text))
                problem = invalidIntegerMessage(text) +
                          QStringLiteral(" (field \"%1\").").arg(dialog.fieldCaption(w->objectName()));
        } else {
            const ControlSpec *c = dialog.spec()->control(w->objectName().toLatin1().constData());
            const int width = c && c->column ? k.columnWidth(s(c->column)) : 255;
            if (text.size() > width)
                problem = QStringLiteral("The text of the field \"%1\" is too long: %2 characters, at most %3 are "
                                         "allowed.")
                              .arg(dialog.fieldCaption(w->objectName()))
                              .arg(text.size())
                              .arg(width);
        }
        if (!problem.isEmpty()) {
            prompter().error(problem);
            w->setFocus(Qt::OtherFocusReason);
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->selectAll();
            return false;
        }
    }
    return true;
}

QVariant RecordWorkflow::bind(const RecordKind &k, const StatementSpec &statement, const RecordDialog *dialog, int row,
                              const char *relocateParam)
{
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    const ClientDataset &rows = *m_dmod.dataset(k.kind);
    QVariant relocateValue;
    for (const Binding &b : statement.bindings) {
        QVariant v;
        switch (b.src) {
        case Src::Text:
            v = dialog->text(controlName(b));
            break;
        case Src::Integer: {
            const QString text = dialog->text(controlName(b));
            const std::optional<int> n = StrToInt(text);
            if (!n)
                throw AppError(invalidIntegerMessage(text));
            v = *n;
            if (&statement == &k.insert && k.numberBox && controlName(b) == s(k.numberBox))
                v = keepNumberFree(k, *dialog, *n);
            break;
        }
        case Src::Key:
            v = dialog->combo(controlName(b))->KeyValue();
            break;
        case Src::Date:
            v = ShortDateText(dialog->datePicker(controlName(b))->date());
            break;
        case Src::Zero:
            v = 0;
            break;
        case Src::NextId:
            v = Allocation::GetNextFreeID(*m_dmod.UtilQuery(), s(k.table));
            break;
        case Src::NextNumber:
            v = proposedNumber(k, rows.intValue(row, rows.fieldIndex(QStringLiteral("SPECIESID"))));
            break;
        case Src::Stamp:
            v = TimeStamp();
            break;
        case Src::Column:
            v = columnValue(rows, row, controlName(b));
            break;
        }
        q.setParam(s(b.param), v);
        if (relocateParam && QString::compare(s(b.param), s(relocateParam), Qt::CaseInsensitive) == 0)
            relocateValue = v;
    }
    return relocateValue;
}

int RecordWorkflow::keepNumberFree(const RecordKind &k, const RecordDialog &dialog, int number) const
{
    // A number the user typed is stored as typed. The proposal of an untouched
    // box may have been taken by another workstation since the dialog opened:
    // then the next one is taken instead, so numbers saved at the same time
    // stay distinct.
    QLineEdit *box = dialog.edit(s(k.numberBox));
    if (!box || k.numberRule == NumberRule::None || box->text() != box->property(kProposedNumber).toString())
        return number;
    int species = 0;
    for (const ControlSpec &c : dialog.spec()->controls)
        if (c.list == ComboList::Species)
            species = dialog.combo(s(c.name))->KeyValue();
    const int next = proposedNumber(k, species);
    if (next <= number)
        return number;
    box->setText(QString::number(next));
    box->setProperty(kProposedNumber, box->text());
    return next;
}

void RecordWorkflow::insertWithFreeKey(const RecordKind &k, const StatementSpec &statement, const RecordDialog *dialog,
                                       int row)
{
    // The free ID is MAX(ID)+1 read just before the insert; another
    // workstation saving at the same moment may take it first. The insert
    // then runs again with the key (and an untouched number) read anew.
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    for (int attempt = 1;; ++attempt) {
        q.setSql(s(statement.text));
        bind(k, statement, dialog, row);
        // The number is read once more after the key: a number read before
        // another workstation's insert with a key read after it would repeat
        // that workstation's number without a key collision to catch it.
        for (const Binding &b : statement.bindings) {
            if (b.src == Src::NextNumber) {
                const ClientDataset &rows = *m_dmod.dataset(k.kind);
                q.setParam(s(b.param),
                           proposedNumber(k, rows.intValue(row, rows.fieldIndex(QStringLiteral("SPECIESID")))));
            } else if (b.src == Src::Integer && dialog && k.numberBox && controlName(b) == s(k.numberBox)) {
                if (const std::optional<int> n = StrToInt(dialog->text(controlName(b))))
                    q.setParam(s(b.param), keepNumberFree(k, *dialog, *n));
            }
        }
        try {
            q.execSql();
            return;
        } catch (const DbError &e) {
            if (attempt >= 50 || Connection::classify(e.engineText()) != Connection::Failure::KeyCollision)
                throw;
        }
    }
}

QVariant RecordWorkflow::writeNew(const RecordKind &k, RecordDialog &dialog)
{
    insertWithFreeKey(k, k.insert, &dialog, -1);
    return {};
}

QVariant RecordWorkflow::writeEdit(const RecordKind &k, RecordDialog &dialog)
{
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    q.setSql(QString(s(k.update.text) + QStringLiteral(" WHERE ID = ") + QString::number(dialog.recordId())));
    QVariant relocate = bind(k, k.update, &dialog, -1, k.relocateParam);
    const QString record = QStringLiteral("%1, ID %2").arg(s(k.table)).arg(dialog.recordId());
    int written = 0;
    try {
        written = q.execSql();
    } catch (const DbError &e) {
        if (Connection::classify(e.engineText()) != Connection::Failure::UpdateConflict)
            throw;
        throw AppError(QStringLiteral("Another user changed or deleted this record (%1) at the same moment, so your "
                                      "changes were not saved.\n\nYour entries are kept: press \"Save\" to store "
                                      "them over the other user's change, or \"Cancel\" to keep that change.")
                           .arg(record));
    }
    if (written == 0)
        throw AppError(QStringLiteral("This record (%1) no longer exists: another user deleted it while you were "
                                      "editing it, so your changes were not saved.\n\nYour entries are kept: copy "
                                      "what you need, then press \"Cancel\" and add the record anew.")
                           .arg(record));
    return k.relocateParam ? relocate : QVariant(dialog.recordId());
}

void RecordWorkflow::reloadToLastRow(Kind kind)
{
    m_dmod.reload(kind);
    m_dmod.dataset(kind)->last();
}

bool RecordWorkflow::runDialog(RecordDialog &dialog, const std::function<QVariant()> &write, QVariant &written)
{
    for (;;) {
        if (m_context.showModal(dialog) != QDialog::Accepted)
            return false;
        try {
            written = write();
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
        if (!passes(k.createGate))
            return;
        std::unique_ptr<RecordDialog> dialog(createRecordDialog(kind, false, m_context.dialogOwner()));
        const int speciesKey = m_context.speciesFilterKey();
        if (k.numberBox) {
            dialog->setText(s(k.numberBox), QString::number(proposedNumber(k, speciesKey)));
            if (QLineEdit *box = dialog->edit(s(k.numberBox)))
                box->setProperty(kProposedNumber, box->text());
        }
        fillCombos(*dialog);
        for (const ControlSpec &c : dialog->spec()->controls) {
            if (c.list == ComboList::Species)
                dialog->combo(s(c.name))->SetKeyValue(speciesKey);
            if (c.list == ComboList::Locations && k.newLocationFromCurrentRow) {
                // A new record starts where the current row is stored.
                const ClientDataset &rows = *m_dmod.dataset(kind);
                const int row = m_context.currentRow(kind, rows);
                dialog->combo(s(c.name))->SetKeyValue(row < 0 ? 0 : rows.intValue(row, rows.fieldIndex(s(c.column))));
            }
        }
        RecordDialog *d = dialog.get();
        dialog->setSaveCheck([this, &k, d] { return checkEntries(k, k.insert, *d); });
        QVariant written;
        if (runDialog(
                *dialog, [&] { return writeNew(k, *dialog); }, written))
            reloadToLastRow(kind);
    });
}

void RecordWorkflow::saveNew(Kind kind, RecordDialog &dialog)
{
    writeNew(recordKind(kind), dialog);
    reloadToLastRow(kind);
}

// -------------------------------------------------------------------- edit

void RecordWorkflow::reloadAfterEdit(const RecordKind &k, RecordDialog &dialog, const QVariant &relocateValue)
{
    if (k.relocateParam)
        m_dmod.reloadAndRelocate(k.kind, s(k.relocateField), relocateValue);
    else
        m_dmod.reloadAndRelocate(k.kind, QStringLiteral("ID"), dialog.recordId());
}

void RecordWorkflow::editCurrent(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
        const ClientDataset &rows = *m_dmod.dataset(kind);
        if (k.selectionGuard && m_context.selectedIds(kind, rows).size() >= 2) {
            prompter().message(QStringLiteral("Multiple selections not allowed when editing data."));
            return;
        }
        if (!passes(k.editGate))
            return;
        const int row = m_context.currentRow(kind, rows);
        if (row < 0)
            return;
        std::unique_ptr<RecordDialog> dialog(createRecordDialog(kind, true, m_context.dialogOwner()));
        fillCombos(*dialog);
        fillFromRow(*dialog, rows, row);
        RecordDialog *d = dialog.get();
        dialog->setSaveCheck([this, &k, d] { return checkEntries(k, k.update, *d); });
        QVariant relocate;
        if (runDialog(
                *dialog, [&] { return writeEdit(k, *dialog); }, relocate))
            reloadAfterEdit(k, *dialog, relocate);
    });
}

void RecordWorkflow::saveEdit(Kind kind, RecordDialog &dialog)
{
    const RecordKind &k = recordKind(kind);
    reloadAfterEdit(k, dialog, writeEdit(k, dialog));
}

// --------------------------------------------------------------- duplicate

bool RecordWorkflow::duplicateRow(const RecordKind &k, int row)
{
    if (!passes(k.duplicateGate))
        return false;
    insertWithFreeKey(k, k.duplicateInsert, nullptr, row);
    reloadToLastRow(k.kind);
    return true;
}

void RecordWorkflow::duplicateCurrent(Kind kind)
{
    command([&] {
        const RecordKind &k = recordKind(kind);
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
        if (ids.size() > 1) {
            const int idField = rows.fieldIndex(QStringLiteral("ID"));
            for (int id : ids) {
                const int row = rows.findRow(idField, id);
                if (row < 0) {
                    all = false;
                    continue;
                }
                rows.setCurrentRow(row);
                all = duplicateRow(k, row) && all;
            }
        } else if (ids.size() == 1) {
            const int row = m_context.currentRow(kind, rows);
            all = row >= 0 && duplicateRow(k, row);
        } else {
            return;
        }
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
        if (k.selectionGuard && m_context.selectedIds(kind, rows).size() >= 2) {
            prompter().message(QStringLiteral("Multiple selections not allowed when deleting data."));
            return;
        }
        if (!passes(k.deleteGate))
            return;
        const int row = m_context.currentRow(kind, rows);
        if (row < 0)
            return;
        if (!prompter().question(s(k.deleteQuestion)))
            return;
        StatementQuery &q = *m_dmod.utilQuery(kind);
        q.setSql(s(k.deleteSql));
        q.setParam(QStringLiteral("ID"), rows.intValue(row, rows.fieldIndex(QStringLiteral("ID"))));
        q.execSql();
        m_dmod.reload(kind);
    });
}

} // namespace brevanta
