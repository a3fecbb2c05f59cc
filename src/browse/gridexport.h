#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevanta
{

class RecordGrid;

// A grid as a table: the captions of its shown columns in their on-screen
// order, and the values of each row as the grid shows them.
namespace GridExport
{

QStringList headings(const RecordGrid &grid);
// The rows an export writes: the selected rows in the grid's order when two
// or more are selected, otherwise every row of the current view.
QList<int> rowsToWrite(const RecordGrid &grid);
QStringList rowValues(const RecordGrid &grid, int row);

// Writes the table to an .xlsx file of one sheet (bold headings, numbers as
// numbers); throws AppError naming the file, which is then left as it was.
// Returns the number of rows written.
int writeSpreadsheet(const RecordGrid &grid, const QString &fileName, const QString &sheetName);

} // namespace GridExport

} // namespace brevanta
