/*
 * Finds the next free key or record number with a MAX()+1 query on the shared utility query,
 * reading its MAXID column and closing the query again. An empty table or species gives 1.
 */
#include "data/allocation.h"

#include "data/statementquery.h"

namespace brevanta
{
namespace Allocation
{

namespace
{
// MAX over no rows is NULL, and NULL plus one stays NULL, so that case gives 1; a table whose
// largest ID is 41 gives 42.
int nextValue(StatementQuery &util, const QString &statement)
{
    util.setSql(statement);
    util.open();
    const QVariant v = util.value(QStringLiteral("MAXID"));
    util.close();
    return v.isNull() ? 1 : v.toInt();
}
} // namespace

int nextFreeId(StatementQuery &util, const QString &tablename)
{
    return nextValue(util, QStringLiteral("SELECT MAX(ID)+1 AS MAXID FROM ") + tablename);
}

int nextFreeStrainNumber(StatementQuery &util, int speciesID)
{
    // The species number is written into the text, so strain numbers count within one species
    // only.
    return nextValue(util, QStringLiteral("SELECT MAX(STRAINNO)+1 AS MAXID FROM STRAINS WHERE SPECIESID = ") +
                               QString::number(speciesID));
}

int nextFreePlasmidNumber(StatementQuery &util)
{
    return nextValue(util, QStringLiteral("SELECT MAX(PLASMIDNO)+1 AS MAXID FROM PLASMID"));
}

int nextFreeOligoNumber(StatementQuery &util)
{
    return nextValue(util, QStringLiteral("SELECT MAX(OLIGONO)+1 AS MAXID FROM OLIGO"));
}

int nextFreeAntibodyNumber(StatementQuery &util)
{
    return nextValue(util, QStringLiteral("SELECT MAX(ABNUMBER)+1 AS MAXID FROM ANTIBODY"));
}

int nextFreeInventoryNumber(StatementQuery &util)
{
    return nextValue(util, QStringLiteral("SELECT MAX(INVENTORYNO)+1 AS MAXID FROM INVENTORY"));
}

} // namespace Allocation
} // namespace brevanta
