/*
 * Presents a PreviewTable to a Qt view. Preview row 0 supplies the horizontal header labels and
 * preview column 0 is left out. setPreview replaces the whole table and resets the model, so any
 * view re-reads everything.
 */
#include "import/previewmodel.h"

namespace brevanta
{

PreviewModel::PreviewModel(QObject *parent) : QAbstractTableModel(parent) {}

void PreviewModel::setPreview(const PreviewTable &preview)
{
    beginResetModel();
    m_preview = preview;
    endResetModel();
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_preview.dataRows();
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    // qMax keeps the count at 0 when the preview has no columns.
    return parent.isValid() ? 0 : qMax(0, m_preview.columns - 1);
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Shifts both coordinates by one, past the heading row and column 0; the same text serves as
    // the tooltip.
    return m_preview.cell(index.row() + 1, index.column() + 1);
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_preview.cell(0, section + 1);
    // Row headers count from 1.
    return section + 1;
}

} // namespace brevanta
