#pragma once

#include <QAbstractTableModel>

namespace brevanta
{

class ClientDataset;

// A client dataset as a read-only table for views (the data source of a grid).
// Columns are the dataset's fields in their order; a grid chooses which to show.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(ClientDataset *dataset, const QString &name, QObject *parent = nullptr);

    ClientDataset *dataset() const { return m_dataset; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The raw value of a field (null as an invalid QVariant).
    static constexpr int RawRole = Qt::UserRole + 1;

private:
    ClientDataset *m_dataset;
};

} // namespace brevanta
