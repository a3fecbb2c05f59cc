/*
 * Builds the UPDATE statements that set or clear a kind's custom-list flag, and the menu texts of
 * each list, all looked up by kind in the kKinds table. A statement's text comes from the kind's
 * table and flag column in browseKind plus the kind's parameter name; the flag value is bound as a
 * parameter, while the ID is written into the text. setFlags and clear run their statements on the
 * kind's util query through runThenReread, which closes the query and reloads the custom list
 * before any failure goes on to the caller.
 */
#include "browse/customliststatements.h"

#include "browse/browsekinds.h"
#include "core/errors.h"
#include "data/clientdataset.h"
#include "data/statementquery.h"

#include <exception>
#include <functional>

namespace brevanta
{
namespace CustomListStatements
{

namespace
{

// How the custom lists of the kinds differ.
struct CustomListKind {
    Kind kind;
    const char *param;    // the flag statement's parameter
    const char *menuItem; // the custom-list menu item
    int menuPosition;
    const char *captionStart; // before the count, as the add and remove write it
    const char *countStart;   // before the count, as the count refresh writes it
    const char *plainCaption; // without a count
    const char *clearedCaption;
    const char *addedSeveral;
    const char *addedOne;
};

// The count-refresh prefix of antibodies and inventories has a space after the bracket, so
// countCaption gives "Antibodies ( 4)" where changeCaption gives "Antibodies (4)". The cleared
// caption of antibodies is the singular word. The table order is not menuPosition order.
const CustomListKind kKinds[] = {
    {Kind::Strain, "customstrain", "Strains1", 0, "Strains (", "Strains (", "Strains", "Strains",
     "Strains added to custom list.", "Strain added to custom list."},
    {Kind::Plasmid, "customplasmid", "Plasmidsmenu1", 2, "Plasmids (", "Plasmids (", "Plasmids", "Plasmids",
     "Plasmids added to custom list.", "Plasmid added to custom list."},
    {Kind::Oligo, "customoligo", "OligosMenu1", 1, "Oligos (", "Oligos (", "Oligos", "Oligos",
     "Oligos added to custom list.", "Oligo added to custom list."},
    {Kind::Antibody, "customantibody", "Antibodies1", 3, "Antibodies (", "Antibodies ( ", "Antibodies", "Antibody",
     "Antibodies added to custom list.", "Antibody added to custom list."},
    {Kind::Inventory, "CUSTOMID", "Inventories1", 4, "Inventories (", "Inventories ( ", "Inventories", "Inventories",
     "Inventories added to custom list.", "Inventory added to custom list."},
};

// Linear search by kind; any kind missing from kKinds raises AppError, so every public function
// here throws for it.
const CustomListKind &listKind(Kind kind)
{
    for (const CustomListKind &k : kKinds)
        if (k.kind == kind)
            return k;
    throw AppError(QStringLiteral("This list has no custom list."));
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds "UPDATE <table> SET <flag column> = :<param>" with no WHERE clause; setFlag appends one
// and clearFlags uses the text as it is.
QString updateText(Kind kind)
{
    const BrowseKind &b = browseKind(kind);
    return QString(QStringLiteral("UPDATE ") + s(b.table) + QStringLiteral(" SET ") + s(b.flagColumn) +
                   QStringLiteral(" = :") + s(listKind(kind).param));
}

void execute(StatementQuery &util, const FlagStatement &statement)
{
    // Every statement reuses the same query, so the previous statement's parameters are cleared
    // before the new text is set.
    util.clearParams();
    util.setSql(statement.text);
    util.setParam(statement.param, statement.value);
    util.execSql();
}

// Runs the statements, then re-reads the list whatever happened; the first
// failure goes on to the caller after the re-read.
int runThenReread(DataModule &dmod, Kind kind, const std::function<void(StatementQuery &)> &statements)
{
    StatementQuery &util = *dmod.utilQuery(kind);
    // Any exception type is caught and held, so the close and the reload below run whatever
    // failed.
    std::exception_ptr failure;
    try {
        statements(util);
    } catch (...) {
        failure = std::current_exception();
    }
    // The query is closed before the custom list is reloaded.
    util.close();
    dmod.reloadCustom(kind);
    if (failure)
        std::rethrow_exception(failure);
    // Reached only when no statement failed; the count is read after the reload.
    return dmod.customDataset(kind)->recordCount();
}

} // namespace

FlagStatement setFlag(Kind kind, int value, int id)
{
    // The ID goes into the text as a number: for id 12 the text ends in " WHERE ID = 12", while
    // value stays a bound parameter.
    return {QString(updateText(kind) + QStringLiteral(" WHERE ID = ") + QString::number(id)), s(listKind(kind).param),
            value};
}

FlagStatement clearFlags(Kind kind)
{
    // Without a WHERE clause the value 0 is written to the flag of every row in the kind's table.
    return {updateText(kind), s(listKind(kind).param), 0};
}

QString menuItemName(Kind kind)
{
    return s(listKind(kind).menuItem);
}

int menuPosition(Kind kind)
{
    return listKind(kind).menuPosition;
}

QString countCaption(Kind kind, int n)
{
    // For antibodies and n = 4: "Antibodies ( " + "4" + ")" gives "Antibodies ( 4)". n is not
    // checked here.
    return QString(s(listKind(kind).countStart) + QString::number(n) + QLatin1Char(')'));
}

QString changeCaption(Kind kind, int n)
{
    const CustomListKind &k = listKind(kind);
    // n = 0 or below gives the bare caption with no brackets.
    if (n > 0)
        return QString(s(k.captionStart) + QString::number(n) + QLatin1Char(')'));
    return s(k.plainCaption);
}

QString clearedCaption(Kind kind)
{
    return s(listKind(kind).clearedCaption);
}

QString addedMessage(Kind kind, bool severalRows)
{
    const CustomListKind &k = listKind(kind);
    return s(severalRows ? k.addedSeveral : k.addedOne);
}

int setFlags(DataModule &dmod, Kind kind, const QList<int> &ids, int value)
{
    // No ids: no statement runs and nothing is reloaded; the current count of the loaded list is
    // returned.
    if (ids.isEmpty())
        return dmod.customDataset(kind)->recordCount();
    return runThenReread(dmod, kind, [&](StatementQuery &util) {
        // One UPDATE per id, in the order given; a failure stops the loop, so later ids are not
        // written.
        for (int id : ids)
            execute(util, setFlag(kind, value, id));
    });
}

int clear(DataModule &dmod, Kind kind)
{
    // One statement without a WHERE clause, then the same close-and-reload path as setFlags.
    return runThenReread(dmod, kind, [&](StatementQuery &util) { execute(util, clearFlags(kind)); });
}

} // namespace CustomListStatements
} // namespace brevanta
