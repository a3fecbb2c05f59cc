#pragma once

#include <QAbstractTableModel>
#include <QVector>

namespace brevanta
{

class ClientDataset;
class DatasetModel;
struct GridSpec;

// A data source seen through a grid's columns: column c shows the field that
// the grid's column c names, under its title; rows are the client dataset's
// rows, unsorted and unfiltered, so row n is row n of the dataset. A column
// whose field the dataset lacks stays empty. The number of columns is fixed
// by the grid, whether or not the dataset is open.
class GridColumnsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
    };

    GridColumnsModel(DatasetModel *source, const GridSpec &spec, QObject *parent = nullptr);

    DatasetModel *sourceModel() const { return m_source; }
    ClientDataset *dataset() const;
    const GridSpec &spec() const { return m_spec; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // True for every cell of a row whose colour mark (COLOR) is 1.
    static constexpr int MarkRole = Qt::UserRole + 2;

    const Column &column(int c) const { return m_columns[c]; }
    // Gives column c another field and title (its place in the grid stays).
    void setColumn(int c, const QString &field, const QString &title);
    // The dataset field column c shows, or -1 when the dataset lacks it.
    int sourceField(int c) const { return m_sourceFields.value(c, -1); }
    // Whether a row carries the colour mark 1.
    bool isMarked(int row) const;

private:
    void resolve();
    void resolveColumn(int c);
    Qt::Alignment alignment(int c) const;
    void cursorMoved(int row);

    DatasetModel *m_source;
    const GridSpec &m_spec;
    QVector<Column> m_columns;
    QVector<int> m_sourceFields;
    int m_colorField = -1;
    int m_indicatorRow = -1;
};

} // namespace brevanta
