#pragma once

#include "data/datamodule.h"

#include <QString>
#include <QStringList>

namespace brevanta
{

// The search bar as a title-click sort reads it.
struct SearchState {
    QString text;        // the search box
    int columnItem = 0;  // item of the search column choice; 0 is "All columns"
    QString columnTitle; // the text of that item
    int speciesKey = 0;  // key of the species filter (strains); 0 is all species
};

namespace SearchStatements
{

// The column a title click orders by: the clicked column's field, a looked-up
// name replaced by its key column (speciesname: SPECIESID; locationname and
// LocationName: the kind's location column).
QString sortColumnOfField(Kind kind, const QString &field);

// The statement of a title click on a main grid of kind: the current search
// applied (the species filter on strains), ordered by the clicked column.
QStringList titleClickSort(Kind kind, const QString &field, const SearchState &state);
// The same on the kind's custom grid: the custom-list flag in place of the
// species filter.
QStringList customTitleClickSort(Kind kind, const QString &field, const SearchState &state);

// Build and run; the main grid and the custom inventory grid start again at
// their first row. They throw DbError (the grid keeps its rows).
void titleClickSort(DataModule &dmod, Kind kind, const QString &field, const SearchState &state);
void customTitleClickSort(DataModule &dmod, Kind kind, const QString &field, const SearchState &state);

} // namespace SearchStatements
} // namespace brevanta
