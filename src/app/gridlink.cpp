/*
 * Binds a table view's current row to a client dataset's cursor in both directions.
 */
#include "app/gridlink.h"

#include "data/clientdataset.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace brevanta
{

namespace
{
void showRow(QTableView *grid, int row)
{
    QAbstractItemModel *model = grid->model();
    if (!model || row < 0 || row >= model->rowCount()) {
        return;
    }
    // Returning when the grid already stands on the row stops the two connections from echoing
    // each other. Setting the current index fires currentRowChanged, which moves the dataset,
    // which signals back here.
    if (grid->currentIndex().isValid() && grid->currentIndex().row() == row)
        return;
    // The first visible column is used so the current cell is not a hidden one. With every column
    // hidden it falls back to column 0.
    int column = 0;
    while (column < model->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QModelIndex index = model->index(row, column < model->columnCount() ? column : 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}
} // namespace

void linkGridToDataset(QTableView *grid, ClientDataset *dataset)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, dataset,
                     [dataset](const QModelIndex &current) {
                         if (current.isValid())
                             dataset->setCurrentRow(current.row());
                     });
    QObject::connect(dataset, &ClientDataset::currentRowChanged, grid, [grid](int row) { showRow(grid, row); });
    showRow(grid, dataset->currentRow());
}

} // namespace brevanta
