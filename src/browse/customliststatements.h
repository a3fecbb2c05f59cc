#pragma once

#include "data/datamodule.h"

#include <QList>
#include <QString>

namespace brevanta
{

// One statement that writes a flag column: its text, its one named
// parameter and the value that parameter gets.
struct FlagStatement {
    QString text;
    QString param;
    int value = 0;
};

// The custom lists of the five main kinds: the statements that put a record
// on its kind's list or take it off, the texts of the custom-list menu, and
// the steps that run the statements and re-read the list.
namespace CustomListStatements
{

// "UPDATE STRAINS SET CUSTOMSTRAIN = :customstrain WHERE ID = 12", value 1 adds, 0 removes.
FlagStatement setFlag(Kind kind, int value, int id);
// "UPDATE STRAINS SET CUSTOMSTRAIN = :customstrain" with 0: empties the list.
FlagStatement clearFlags(Kind kind);

// The custom-list menu item of the kind: object name and position (0 strains,
// 1 oligos, 2 plasmids, 3 antibodies, 4 inventories).
QString menuItemName(Kind kind);
int menuPosition(Kind kind);
// The caption the count refresh gives a list of n > 0 rows ("Antibodies ( 4)").
QString countCaption(Kind kind, int n);
// The caption after an add or remove ("Antibodies (4)", or "Antibodies" for 0).
QString changeCaption(Kind kind, int n);
// The caption after "Clear list" ("Antibody").
QString clearedCaption(Kind kind);
// The message after an add of one row or of several rows.
QString addedMessage(Kind kind, bool severalRows);

// Sets the flag of every record of ids (each once, in the given order) on the
// kind's statement query, then re-reads the custom list with the statement
// its query holds and returns the list's row count. A failing statement
// leaves the records before it flagged and the rest untouched; the list is
// re-read all the same and the DbError goes on to the caller. No ids: nothing
// runs and nothing is re-read.
int setFlags(DataModule &dmod, Kind kind, const QList<int> &ids, int value);
// Sets every record's flag to 0, re-reads the list; returns its row count.
int clear(DataModule &dmod, Kind kind);

} // namespace CustomListStatements
} // namespace brevanta
