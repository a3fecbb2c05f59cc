#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

namespace brevanta
{

// A data source seen through a grid's column list: only the named fields, in
// the source's order, under their titles. Rows are the source's rows,
// unsorted and unfiltered, so row n is row n of the client dataset.
class FieldColumnsModel : public QSortFilterProxyModel
{
public:
    struct Column {
        QString field;
        QString title;
    };
    FieldColumnsModel(QAbstractItemModel *source, const QList<Column> &columns, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;

private:
    QString fieldOf(int sourceColumn) const;
    QList<Column> m_columns;
};

} // namespace brevanta
