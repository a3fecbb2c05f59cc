#pragma once

#include <QString>

namespace brevanta
{

class StatementQuery;

// Keys and record numbers: one more than the largest value in the table (or
// in the species), 1 when there is none. Each runs on utilQuery and leaves it
// closed. Throws DbError.
namespace Allocation
{

int nextFreeId(StatementQuery &util, const QString &tablename);
int nextFreeStrainNumber(StatementQuery &util, int speciesID);
int nextFreePlasmidNumber(StatementQuery &util);
int nextFreeOligoNumber(StatementQuery &util);
int nextFreeAntibodyNumber(StatementQuery &util);
int nextFreeInventoryNumber(StatementQuery &util);

} // namespace Allocation

} // namespace brevanta
