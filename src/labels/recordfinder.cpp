/*
 * Takes scanned text, parses it as a label code and brings the matching record into view. idsFor
 * looks up record ids in the kind's table by number, and for a strain also by species; go then
 * uses the optional hooks to switch to the kind's page, widen the list when the row is not loaded,
 * make the row current and, if the Scanner setting asks, open its editor. Each failure is reported
 * to the user and returns false.
 */
#include "labels/recordfinder.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "data/statementquery.h"
#include "labels/labellayout.h"

namespace brevanta
{

RecordFinder::RecordFinder(DataModule &dmod, Hooks hooks, QObject *parent)
    : QObject(parent), m_dmod(dmod), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("RecordFinder"));
}

QList<int> RecordFinder::idsFor(const LabelCode &code) const
{
    const LabelKindSpec *spec = labelKind(code.kind);
    StatementQuery *q = m_dmod.utilQuery();
    // Table and column names come from the kind table; the number and species go in as bound
    // parameters.
    QString sql = QStringLiteral("SELECT ID FROM ") + QLatin1String(spec->table) + QStringLiteral(" WHERE ") +
                  QLatin1String(spec->numberField) + QStringLiteral(" = :NUMBER");
    if (code.kind == Kind::Strain)
        sql += QStringLiteral(" AND SPECIESID = :SPECIESID");
    // Parameters are cleared before the statement is set so none from an earlier use of this query
    // remain.
    q->clearParams();
    // Ordering by ID makes the first id, the one go shows, the lowest.
    q->setSql(sql + QStringLiteral(" ORDER BY ID"));
    q->setParam(QStringLiteral("NUMBER"), code.number);
    if (code.kind == Kind::Strain)
        q->setParam(QStringLiteral("SPECIESID"), code.speciesId);
    QList<int> ids;
    q->open();
    while (!q->eof()) {
        ids << q->value(QStringLiteral("ID")).toInt();
        q->next();
    }
    q->close();
    return ids;
}

bool RecordFinder::go(const QString &text)
{
    const std::optional<LabelCode> code = LabelCode::parse(text);
    if (!code) {
        prompter().error(QStringLiteral("\"%1\" is not the code of a Brevanta label.").arg(text));
        return false;
    }
    const QString noun = QString(QLatin1String(labelKind(code->kind)->caption)).toLower();
    try {
        const QList<int> ids = idsFor(*code);
        if (ids.isEmpty()) {
            prompter().error(QStringLiteral("No %1 has the code \"%2\": it may have been deleted or renumbered.")
                                 .arg(noun, code->text()));
            return false;
        }
        if (m_hooks.showPage)
            m_hooks.showPage(code->kind);
        ClientDataset *ds = m_dmod.dataset(code->kind);
        int row = ds->rowById(ids.first());
        // The row may be outside the loaded list; showAll also gets the species, and the lookup is
        // tried once more.
        if (row < 0 && m_hooks.showAll) {
            m_hooks.showAll(code->kind, code->speciesId);
            row = ds->rowById(ids.first());
        }
        if (row < 0) {
            prompter().error(QStringLiteral("The %1 with the code \"%2\" is not in the list.").arg(noun, code->text()));
            return false;
        }
        ds->setCurrentRow(row);
        // With duplicates the first is made current and the user is told; the edit dialog is not
        // opened then.
        if (ids.size() > 1) {
            prompter().message(QStringLiteral("%1 %2s have the code \"%3\" (their numbers are the same); the first "
                                              "one is shown.")
                                   .arg(ids.size())
                                   .arg(noun, code->text()));
            return true;
        }
        // The edit dialog opens only when the Scanner setting is non-zero; it defaults to 0.
        if (settings().readInt(QStringLiteral("Scanner"), QStringLiteral("OpenEditDialog"), 0) != 0 &&
            m_hooks.editCurrent)
            m_hooks.editCurrent(code->kind);
        return true;
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Finding the scanned record"));
        return false;
    }
}

} // namespace brevanta
