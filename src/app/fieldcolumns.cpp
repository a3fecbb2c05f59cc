/*
 * Narrows a source model to the columns whose header text matches a field in the column list, and
 * shows each kept column under that entry's title, while rows pass through untouched.
 */
#include "app/fieldcolumns.h"

namespace brevanta
{

FieldColumnsModel::FieldColumnsModel(QAbstractItemModel *source, const QList<Column> &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns)
{
    setSourceModel(source);
}

QString FieldColumnsModel::fieldOf(int sourceColumn) const
{
    return sourceModel()->headerData(sourceColumn, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool FieldColumnsModel::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    // Matching uses the source's display header and ignores case. A source header "name" is kept
    // for a column field "NAME", and a header that no entry names is dropped.
    const QString field = fieldOf(sourceColumn);
    for (const Column &c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant FieldColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant header = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        for (const Column &c : m_columns)
            if (c.field.compare(header.toString(), Qt::CaseInsensitive) == 0)
                return c.title;
    }
    return header;
}

} // namespace brevanta
