/*
 * Shows a ClientDataset as a flat, read-only Qt table, with one row per record and one column per
 * field, and reads every cell straight from the dataset through the stored pointer. The
 * constructor forwards the dataset's refresh and arrival signals as matching model reset and row
 * insertion pairs, so views never see counts that disagree with the dataset.
 */
#include "data/datasetmodel.h"

#include "data/clientdataset.h"

namespace brevanta
{

DatasetModel::DatasetModel(ClientDataset *dataset, const QString &name, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    setObjectName(name);
    // The reset opens before the dataset changes and closes after it, so views drop their indexes
    // while the old and new counts differ.
    connect(dataset, &ClientDataset::aboutToRefresh, this, [this] { beginResetModel(); });
    connect(dataset, &ClientDataset::refreshed, this, [this] { endResetModel(); });
    // Rows of a read in progress come at the end: the views keep their
    // current row, selection and scroll position.
    connect(dataset, &ClientDataset::rowsAboutToArrive, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(dataset, &ClientDataset::rowsArrived, this, [this] { endInsertRows(); });
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has children, which keeps the model flat; any valid parent gets
    // zero.
    return parent.isValid() ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataset->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Bounds are checked again against the live dataset, so an index that outlived a refresh
    // returns an empty value instead of reading past the records.
    if (!index.isValid() || index.row() >= m_dataset->recordCount() || index.column() >= m_dataset->fieldCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_dataset->text(index.row(), index.column());
    case RawRole:
        return m_dataset->value(index.row(), index.column());
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the field names; row headers and other roles fall
    // back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_dataset->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_dataset->field(section).name;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    // Cells can be selected but never edited, since no editable flag is set.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace brevanta
