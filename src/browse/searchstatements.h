#pragma once

#include "data/datamodule.h"
#include "data/heldfilter.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brevanta
{

// The statements of the search bar. Each builder takes the search state and
// returns the lines of the browse statement, touching neither the database
// nor a widget; the overloads that take the data module put the lines into
// the kind's browse query and re-read its client dataset.
//
// Search kinds: 0 strains, 1 oligos, 2 plasmids, 3 antibodies, 4 inventories.
// A custom list is named by its kind; the forms taking a page position (5
// strains, 6 oligos, 7 plasmids, 8 antibodies, 9 inventory) only forward to
// them. A search kind, kind or page position outside these gives no lines
// (nothing runs).
namespace SearchStatements
{

// ------------------------------------------------------------------ pieces

// The search text as it stands inside '%...%': upper case the way the
// engine's UPPER() maps each character (so both sides compare alike), single
// quotes doubled so that a quote is searched for literally, control
// characters (a pasted NUL, tab or line break) left out.
QString searchLiteral(const QString &text);

// The test of one search column: "UPPER(COLUMN) LIKE '%T%'", or for a
// looked-up name "LOCATION IN (SELECT ID FROM LOCATIONS WHERE UPPER(TEXT)
// LIKE '%T%')" and its species like. A title the kind does not know tests an
// empty column name, which the database rejects.
QString columnCondition(Kind kind, const QString &title, const QString &text);
// The column a search column title orders by: the table column, the key
// column of a looked-up name, or "" when the kind has no such title.
QString columnOfTitle(Kind kind, const QString &title);

// What UPPER() is applied to for a search of text in column: the column
// itself; the kind's record number cast to UTF8 text when the search text
// holds a character outside ASCII (the engine cannot compare such a text
// with a number's own text and rejects the statement).
QString searchedColumn(Kind kind, const QString &column, const QString &text);

// "WHERE (UPPER(A) LIKE '%T%'", "or UPPER(B) LIKE '%T%'", ..., "or UPPER(Z) LIKE '%T%')".
QStringList allColumnsConditionLines(Kind kind, const std::vector<const char *> &columns, const QString &text);
// "WHERE " + columnCondition(...).
QString oneColumnConditionLine(Kind kind, const QString &title, const QString &text);
// "AND SPECIESID = 'k'" after a condition, "WHERE SPECIESID = 'k'" without one.
QString speciesLine(int speciesKey, bool afterCondition);
// "AND CUSTOMSTRAIN = '1'" after a condition, "WHERE CUSTOMSTRAIN = '1'" without one.
QString flagLine(Kind kind, bool afterCondition);
// "ORDER BY " + column.
QString orderLine(const QString &column);

// ---------------------------------------------------------------- builders

QStringList searchAllColumns(int speciesKey, int searchKind, const QString &text);
QStringList searchCustomAllColumns(Kind kind, const QString &text);
QStringList searchCustomAllColumns(int pagePosition, const QString &text);
QStringList searchOneColumn(int speciesKey, int searchKind, const QString &columnTitle, const QString &text);
QStringList searchCustomOneColumn(Kind kind, const QString &columnTitle, const QString &text);
QStringList searchCustomOneColumn(int pagePosition, const QString &columnTitle, const QString &text);
// What the all-columns searches build for the text, ordered by orderColumn.
// An empty text gives the kind's unfiltered rows (strains: of the species),
// ordered by orderColumn.
QStringList sortAllColumnsSearch(int speciesKey, int searchKind, const QString &text, const QString &orderColumn);
QStringList sortCustomAllColumnsSearch(Kind kind, const QString &text, const QString &orderColumn);
QStringList sortCustomAllColumnsSearch(int pagePosition, const QString &text, const QString &orderColumn);

// ------------------------------------------------------------ held rows

// The searches above as narrowings of the rows a dataset may hold: the
// statement it must hold every row of (strains: of every species, or of the
// species searched; a custom list: the rows flagged), and the tests that pick
// the searched rows from them, built from the same kind row and text as the
// statement. A column title the kind does not know gives no choice.
HeldNarrowing narrowAllColumns(const DataModule &dmod, int speciesKey, int searchKind, const QString &text);
HeldNarrowing narrowOneColumn(const DataModule &dmod, int speciesKey, int searchKind, const QString &columnTitle,
                              const QString &text);
HeldNarrowing narrowCustomAllColumns(const DataModule &dmod, Kind kind, const QString &text);
HeldNarrowing narrowCustomOneColumn(const DataModule &dmod, Kind kind, const QString &columnTitle, const QString &text);

// ---------------------------------------------------------------- run step

enum class RowAfter {
    Keep, // the current row stays at its position (as far as the rows reach)
    First // the first row becomes current
};

// Puts lines into the kind's browse query and re-reads the kind's client
// dataset. Empty lines do nothing. When the database rejects the statement,
// the query gets its previous statement back (so later reloads still work),
// the dataset keeps its rows, and the DbError goes on to the caller.
// With a narrowing, the dataset first tries to show the statement's rows
// from the rows it holds (ClientDataset::showHeld) and reads them only when
// it cannot.
void runMain(DataModule &dmod, Kind kind, const QStringList &lines, RowAfter after = RowAfter::Keep,
             const HeldNarrowing *narrowing = nullptr);
// The same with the kind's custom list query and custom client dataset.
void runCustom(DataModule &dmod, Kind kind, const QStringList &lines, RowAfter after = RowAfter::Keep,
               const HeldNarrowing *narrowing = nullptr);

// The search bar's procedures: build and run, from the rows held where they
// can. They throw DbError.
void searchAllColumns(DataModule &dmod, int speciesKey, int searchKind, const QString &text);
void searchCustomAllColumns(DataModule &dmod, Kind kind, const QString &text);
void searchCustomAllColumns(DataModule &dmod, int pagePosition, const QString &text);
void searchOneColumn(DataModule &dmod, int speciesKey, int searchKind, const QString &columnTitle, const QString &text);
void searchCustomOneColumn(DataModule &dmod, Kind kind, const QString &columnTitle, const QString &text);
void searchCustomOneColumn(DataModule &dmod, int pagePosition, const QString &columnTitle, const QString &text);
void sortAllColumnsSearch(DataModule &dmod, int speciesKey, int searchKind, const QString &text,
                          const QString &orderColumn);
void sortCustomAllColumnsSearch(DataModule &dmod, Kind kind, const QString &text, const QString &orderColumn);
void sortCustomAllColumnsSearch(DataModule &dmod, int pagePosition, const QString &text, const QString &orderColumn);

} // namespace SearchStatements
} // namespace brevanta
