#pragma once

#include "browse/customliststatements.h"
#include "data/datamodule.h"

#include <QList>

namespace brevanta
{

// The colour marks of strains, plasmids, oligos, antibodies, inventory items
// and species: the COLOR column, where 1 tints the row.
namespace MarkStatements
{

// Whether rows of the kind carry a colour mark the user sets.
bool hasMarks(Kind kind);
// "UPDATE STRAINS SET COLOR = :color WHERE ID = 12" with the parameter COLOR.
FlagStatement mark(Kind kind, int value, int id);

// Marks every record of ids once, in the given order, on the kind's statement
// query, then reloads the kind and makes the last marked row current again.
// A failing statement leaves the rows before it marked; the kind is reloaded
// all the same and the DbError goes on to the caller. No ids: nothing runs.
void markRows(DataModule &dmod, Kind kind, const QList<int> &ids, int value);

} // namespace MarkStatements
} // namespace brevanta
