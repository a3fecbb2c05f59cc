/*
 * Presents a client dataset through a fixed list of grid columns. Each column holds a field name
 * and title; resolve maps the names to dataset field indexes, and data reads the mapped field for
 * display, raw value, alignment or the COLOR mark. Signals from the source model are passed on as
 * the same structural changes, with layout changes turned into resets and each data change widened
 * to whole rows. The vertical header puts a marker beside the dataset's current row and is
 * refreshed as currentRowChanged arrives. setColumn swaps one column's field in place and resolves
 * only that column again.
 */
#include "browse/gridmodel.h"

#include "browse/gridcolumns.h"
#include "browse/griddelegate.h"
#include "data/attachmentcounts.h"
#include "data/clientdataset.h"
#include "data/datasetmodel.h"

namespace brevanta
{

GridColumnsModel::GridColumnsModel(DatasetModel *source, const GridSpec &spec, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_spec(spec)
{
    // The spec's first columnCount entries fix the column count; resolve must follow so
    // m_sourceFields has one entry per column before any data call.
    for (int c = 0; c < spec.columnCount; ++c)
        m_columns.append({QString::fromLatin1(spec.columns[c].field), QString::fromLatin1(spec.columns[c].title)});
    resolve();

    // The data source resets on a refresh of its dataset and inserts rows at
    // the end while a read is in progress; a layout change is passed on as a
    // reset, which keeps the column map right.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // Field indexes are looked up again before the reset ends, so views that query after the reset
    // read through the new map.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        resolve();
        endResetModel();
    });
    // A layout change is turned into a reset so that resolve runs for it as well.
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        resolve();
        endResetModel();
    });
    // Row numbers pass through unchanged because row n here is row n of the source.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    // The source's columns do not line up with these, so any change is reported across whole rows.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // With no columns there is no valid index to emit, so nothing is reported.
                if (topLeft.isValid() && bottomRight.isValid() && columnCount() > 0)
                    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            });
    // Connected to the dataset, not to the source model, so the header follows the dataset's
    // current row.
    connect(dataset(), &ClientDataset::currentRowChanged, this, &GridColumnsModel::cursorMoved);
}

ClientDataset *GridColumnsModel::dataset() const
{
    return m_source->dataset();
}

void GridColumnsModel::resolve()
{
    m_sourceFields.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        resolveColumn(c);
    // Looked up on every resolve; -1 when the dataset has no COLOR field, which turns the mark off
    // for every row.
    m_colorField = dataset()->fieldIndex(QStringLiteral("COLOR"));
    // Cleared so that the next cursorMoved does not refresh a row number kept from before the
    // reset.
    m_indicatorRow = -1;
}

void GridColumnsModel::resolveColumn(int c)
{
    m_sourceFields[c] = dataset()->fieldIndex(m_columns[c].field);
}

int GridColumnsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dataset()->recordCount();
}

int GridColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

Qt::Alignment GridColumnsModel::alignment(int c) const
{
    // The alignment belongs to the field: it moves with it to another position.
    const GridColumnSpec *design = m_spec.column(m_columns[c].field);
    // The design's leftAligned setting comes first; otherwise Integer fields align right, and
    // every other column, including one whose field is missing, aligns left.
    if (design && design->leftAligned)
        return Qt::AlignLeft | Qt::AlignVCenter;
    const int f = m_sourceFields[c];
    if (f >= 0 && dataset()->field(f).type == DatasetField::Integer)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool GridColumnsModel::isMarked(int row) const
{
    const ClientDataset *d = dataset();
    // Out-of-range rows and a null COLOR are unmarked, and only the value 1 marks, so 0 or 2 do
    // not.
    if (m_colorField < 0 || row < 0 || row >= d->recordCount() || d->isNull(row, m_colorField))
        return false;
    return d->intValue(row, m_colorField) == 1;
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    // Indexes beyond the current row or column count give an empty value instead of reaching the
    // dataset.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int f = m_sourceFields[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A column with no resolved field shows empty text and an empty raw value.
        return f < 0 ? QString() : dataset()->text(index.row(), f);
    case DatasetModel::RawRole:
        return f < 0 ? QVariant() : dataset()->value(index.row(), f);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    case MarkRole:
        return isMarked(index.row());
    default:
        return {};
    }
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        // Only the attachment-count column gets an icon in its header, the same one the cells use.
        if (role == Qt::DecorationRole && m_columns[section].field == QLatin1String(kAttachmentCountField))
            return GridDelegate::paperClip();
        return {};
    }
    // Vertical sections are rows; the current row is read from the dataset on each call, so the
    // header only needs refreshing when that row moves.
    if (section < 0 || section >= rowCount())
        return {};
    // The row indicator: a mark beside the current row, nothing elsewhere.
    if (role == Qt::DisplayRole)
        return section == dataset()->currentRow() ? QString(QChar(0x25B8)) : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex &index) const
{
    // Every valid cell is enabled and selectable, and none is editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridColumnsModel::setColumn(int c, const QString &field, const QString &title)
{
    if (c < 0 || c >= columnCount())
        return;
    m_columns[c] = {field, title};
    resolveColumn(c);
    emit headerDataChanged(Qt::Horizontal, c, c);
    // Only that column's cells are reported as changed; with no rows there is nothing to report.
    if (rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

void GridColumnsModel::cursorMoved(int row)
{
    // Both the row left and the row reached are refreshed: moving from 3 to 7 refreshes sections 3
    // and 7, moving to the same row refreshes it once, and rows out of range are skipped.
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    const int rows = rowCount();
    if (old >= 0 && old < rows && old != row)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows)
        emit headerDataChanged(Qt::Vertical, row, row);
}

} // namespace brevanta
