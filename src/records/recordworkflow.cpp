#include "records/recordworkflow.h"

#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/recordquestion.h"
#include "data/allocation.h"
#include "data/clientdataset.h"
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

// The delete question of a kind for one row: the kind's question, then the
// row's number and name (or its text), since the row the command acts on is
// the current row, which need not be the one a Ctrl+click left highlighted.
QString deleteQuestion(const RecordKind &k, const ClientDataset &rows, int row)
{
    QList<std::pair<QString, QString>> naming;
    if (k.naming.numberColumn)
        naming.append({QStringLiteral("Number"), rows.text(row, rows.fieldIndex(s(k.naming.numberColumn)))});
    naming.append({s(k.naming.nameCaption), rows.text(row, rows.fieldIndex(s(k.naming.nameColumn)))});
    return recordQuestion(s(k.deleteQuestion), naming);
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
        prompter().error(e.message());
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
            const int characters = characterCount(text);
            if (characters > width)
                problem = QStringLiteral("The text of the field \"%1\" is too long: %2 characters, at most %3 are "
                                         "allowed.")
                              .arg(dialog.fieldCaption(w->objectName()))
                              .arg(characters)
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

QVariant RecordWorkflow::writeNew(const RecordKind &k, RecordDialog &dialog)
{
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    q.setSql(s(k.insert.text));
    bind(k, k.insert, &dialog, -1);
    q.execSql();
    return {};
}

QVariant RecordWorkflow::writeEdit(const RecordKind &k, RecordDialog &dialog)
{
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    q.setSql(QString(s(k.update.text) + QStringLiteral(" WHERE ID = ") + QString::number(dialog.recordId())));
    QVariant relocate = bind(k, k.update, &dialog, -1, k.relocateParam);
    q.execSql();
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
            prompter().error(e.message());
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
        if (k.numberBox)
            dialog->setText(s(k.numberBox), QString::number(proposedNumber(k, speciesKey)));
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
    StatementQuery &q = *m_dmod.utilQuery(k.kind);
    q.setSql(s(k.duplicateInsert.text));
    bind(k, k.duplicateInsert, nullptr, row);
    q.execSql();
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
        if (!prompter().question(deleteQuestion(k, rows, row)))
            return;
        StatementQuery &q = *m_dmod.utilQuery(kind);
        q.setSql(s(k.deleteSql));
        q.setParam(QStringLiteral("ID"), rows.intValue(row, rows.fieldIndex(QStringLiteral("ID"))));
        q.execSql();
        m_dmod.reload(kind);
    });
}

} // namespace brevanta
