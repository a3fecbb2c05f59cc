/*
 * Builds and runs the updates that set the COLOR mark on records of a kind, one statement per id,
 * against the table that kind maps to. Kinds without a table cannot be marked: hasMarks reports
 * this and mark throws. markRows runs each statement through the kind's utility query, then
 * reloads the kind and moves to the last id whether or not a statement failed, and only then
 * rethrows the failure.
 */
#include "browse/markstatements.h"

#include "core/errors.h"
#include "data/statementquery.h"

#include <exception>

namespace brevanta
{
namespace MarkStatements
{

namespace
{

const char *markTable(Kind kind)
{
    // Null for kinds with no table, which is what hasMarks and mark test.
    switch (kind) {
    case Kind::Strain:
        return "STRAINS";
    case Kind::Plasmid:
        return "PLASMID";
    case Kind::Oligo:
        return "OLIGO";
    case Kind::Antibody:
        return "ANTIBODY";
    case Kind::Inventory:
        return "INVENTORY";
    case Kind::Species:
        return "SPECIES";
    case Kind::Location:
    case Kind::Antibiotic:
    case Kind::User:
        break;
    }
    return nullptr;
}

} // namespace

bool hasMarks(Kind kind)
{
    return markTable(kind) != nullptr;
}

FlagStatement mark(Kind kind, int value, int id)
{
    const char *table = markTable(kind);
    if (!table)
        throw AppError(QStringLiteral("Rows of this list cannot be highlighted."));
    // The id is written into the text and only the colour is bound as a parameter; id 42 gives an
    // update ending in WHERE ID = 42.
    return {QString(QStringLiteral("UPDATE ") + QLatin1String(table) +
                    QStringLiteral(" SET COLOR = :color WHERE ID = ") + QString::number(id)),
            QStringLiteral("COLOR"), value};
}

void markRows(DataModule &dmod, Kind kind, const QList<int> &ids, int value)
{
    if (ids.isEmpty())
        return;
    StatementQuery &util = *dmod.utilQuery(kind);
    // The first exception stops the loop, so later ids are not updated; it is held so the reload
    // below still runs.
    std::exception_ptr failure;
    try {
        for (int id : ids) {
            const FlagStatement statement = mark(kind, value, id);
            util.clearParams();
            util.setSql(statement.text);
            util.setParam(statement.param, statement.value);
            util.execSql();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The cursor is left on the last id of the list, even when a failure stopped the loop
    // part-way.
    dmod.reloadAndRelocate(kind, QStringLiteral("ID"), ids.last());
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace MarkStatements
} // namespace brevanta
