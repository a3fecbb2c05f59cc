#pragma once

#include <QColor>
#include <QIcon>
#include <QStyledItemDelegate>

namespace brevanta
{

// Paints the cells of a grid whose rows may carry the colour mark 1: every
// cell of such a row is drawn in bold black on grey, over the grid's own
// colours, so a marked row looks the same whether selected, current or not.
// Other rows are painted as the grid paints them. A count of files stands
// beside a paper clip.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor markBackground() { return QColor(128, 128, 128); }
    static QColor markText() { return QColor(0, 0, 0); }

    // The sign of files kept with a record (before the grid's counts).
    static QIcon paperClip();

    // The options a cell is painted with, starting from the view's options.
    QStyleOptionViewItem cellOption(const QStyleOptionViewItem &viewOption, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace brevanta
