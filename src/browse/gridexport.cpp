/*
 * Lays a RecordGrid out as a table for export. Positions the grid reports as shown give the
 * headings and, mapped through logicalColumnAt, the model columns whose display text fills each
 * row. rowsToWrite first makes the dataset read every row, then chooses between the selection and
 * all rows, and writeSpreadsheet feeds headings and then rows to a SheetWriter before finishing
 * it.
 */
#include "browse/gridexport.h"

#include "browse/recordgrid.h"
#include "components/sheetwriter.h"
#include "data/clientdataset.h"

#include <QAbstractItemModel>

#include <algorithm>

namespace brevanta
{

namespace GridExport
{

namespace
{
// Positions run from 0 to gridColumnCount in screen order; hidden ones are skipped.
QList<int> shownColumns(const RecordGrid &grid)
{
    QList<int> columns;
    for (int p = 0; p < grid.gridColumnCount(); ++p)
        if (grid.isColumnShownAt(p))
            columns << p;
    return columns;
}
} // namespace

QStringList headings(const RecordGrid &grid)
{
    QStringList out;
    for (int p : shownColumns(grid))
        out << grid.columnTitle(p);
    return out;
}

QList<int> rowsToWrite(const RecordGrid &grid)
{
    // Runs before rowCount is read, so the count includes rows the dataset had not yet fetched.
    grid.dataset()->readAllRows(); // rows still to come are written too
    // A single selected row counts as no selection, so selecting one row still exports every row.
    if (grid.selectedCount() > 1) {
        QList<int> rows = grid.selectedRows();
        // Sorted by row number, so rows are written in model order whatever order they were
        // selected in.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QList<int> rows;
    const int count = grid.model()->rowCount();
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        rows << r;
    return rows;
}

QStringList rowValues(const RecordGrid &grid, int row)
{
    // The position-to-column mapping is worked out again on each call; writeSpreadsheet works it
    // out once for all rows.
    const QAbstractItemModel *model = grid.model();
    QStringList values;
    for (int p : shownColumns(grid))
        values << model->index(row, grid.logicalColumnAt(p)).data(Qt::DisplayRole).toString();
    return values;
}

int writeSpreadsheet(const RecordGrid &grid, const QString &fileName, const QString &sheetName)
{
    const QList<int> columns = shownColumns(grid);
    // The logical columns are found once here rather than once per row.
    QList<int> logical;
    for (int p : columns)
        logical << grid.logicalColumnAt(p);
    const QAbstractItemModel *model = grid.model();
    SheetWriter sheet(fileName, sheetName);
    sheet.addHeadings(headings(grid));
    const QList<int> rows = rowsToWrite(grid);
    QStringList values;
    for (int row : rows) {
        values.clear();
        for (int c : logical)
            values << model->index(row, c).data(Qt::DisplayRole).toString();
        sheet.addRow(values);
    }
    sheet.finish();
    // The count of data rows; the heading row is not included.
    return static_cast<int>(rows.size());
}

} // namespace GridExport

} // namespace brevanta
