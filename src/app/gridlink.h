#pragma once

class QTableView;

namespace brevanta
{

class ClientDataset;

// Keeps a grid's current row and its client dataset's cursor together: a
// click moves the cursor, a locate or reload moves the grid. Call it after
// the grid's model is set (rows of the view's model are the dataset's rows).
void linkGridToDataset(QTableView *grid, ClientDataset *dataset);

} // namespace brevanta
