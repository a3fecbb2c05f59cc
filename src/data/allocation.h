#pragma once

#include <QString>

namespace brevanta
{

class StatementQuery;

// Keys and record numbers: one more than the largest value in the table (or
// in the species), 1 when there is none. Each runs on UtilQuery and leaves it
// closed. Throws DbError.
namespace Allocation
{

int GetNextFreeID(StatementQuery &util, const QString &tablename);
int GetNextSpeciesFreeSTRAINNO(StatementQuery &util, int speciesID);
int GetNextFreePlasmidNumber(StatementQuery &util);
int GetNextFreeOligoNumber(StatementQuery &util);
int GetNextFreeAntibodyNumber(StatementQuery &util);
int GetNextFreeINVENTORYNO(StatementQuery &util);

} // namespace Allocation

} // namespace brevanta
