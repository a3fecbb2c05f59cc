#pragma once

#include "import/importpreview.h"

#include <QAbstractTableModel>

namespace brevanta
{

// The preview table in a view: the headings row is the horizontal header and
// the always empty column 0 the vertical header with the row numbers, so
// both stay in place while the data scrolls. Model row r is preview row r + 1.
class PreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PreviewModel(QObject *parent = nullptr);

    void setPreview(const PreviewTable &preview);
    const PreviewTable &preview() const { return m_preview; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    PreviewTable m_preview;
};

} // namespace brevanta
