#include "browse/griddelegate.h"

#include "browse/gridmodel.h"

namespace brevanta
{

QStyleOptionViewItem GridDelegate::cellOption(const QStyleOptionViewItem &viewOption, const QModelIndex &index) const
{
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    return option;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(GridColumnsModel::MarkRole).toBool())
        return;
    // The mark replaces the selection colours.
    option->state &= ~QStyle::State_Selected;
    option->backgroundBrush = QBrush(markBackground());
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        option->palette.setColor(group, QPalette::Text, markText());
        option->palette.setColor(group, QPalette::HighlightedText, markText());
        option->palette.setColor(group, QPalette::WindowText, markText());
    }
    option->font.setBold(true);
    option->fontMetrics = QFontMetrics(option->font);
}

} // namespace brevanta
