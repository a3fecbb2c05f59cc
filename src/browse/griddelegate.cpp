/*
 * Turns the grid model's per-cell data into paint options. Cells of the attachment-count column
 * that have text get a paper-clip icon sized to the font. Cells whose MarkRole is true lose their
 * selected state and are painted with the fixed mark colours in bold. The icon is drawn once into
 * a 32-pixel pixmap and shared, and cellOption gives callers outside painting the same options the
 * delegate itself uses.
 */
#include "browse/griddelegate.h"

#include "browse/gridmodel.h"
#include "data/attachmentcounts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brevanta
{

QIcon GridDelegate::paperClip()
{
    // The static local is built on the first call only and reused afterwards; the lambda draws the
    // clip tilted 35 degrees about the pixmap's centre (16, 16).
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x44, 0x4c, 0x56), 2.4);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.translate(16, 16);
        p.rotate(35);
        p.translate(-16, -16);
        // The wire: down the outer side, round the bottom, up, round the top, down the inner side.
        QPainterPath wire;
        wire.moveTo(22, 9);
        wire.lineTo(22, 23);
        wire.arcTo(QRectF(10, 17, 12, 12), 0, -180);
        wire.lineTo(10, 7);
        wire.arcTo(QRectF(10, 2.5, 9, 9), 180, -180);
        wire.lineTo(19, 22);
        wire.arcTo(QRectF(15.5, 20.25, 3.5, 3.5), 0, -180);
        wire.lineTo(15.5, 9);
        p.drawPath(wire);
        return QIcon(pixmap);
    }();
    return icon;
}

QStyleOptionViewItem GridDelegate::cellOption(const QStyleOptionViewItem &viewOption, const QModelIndex &index) const
{
    // The view's options are copied, so the caller's copy is left unchanged, and then pass through
    // the same initStyleOption the paint path runs.
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    return option;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A record's count of files stands beside a paper clip.
    const auto *grid = qobject_cast<const GridColumnsModel *>(index.model());
    // Cells from any model other than GridColumnsModel never get the clip, and the empty-text
    // check keeps it off cells with no count to show.
    if (grid && !option->text.isEmpty() && grid->column(index.column()).field == QLatin1String(kAttachmentCountField)) {
        option->icon = paperClip();
        option->features |= QStyleOptionViewItem::HasDecoration;
        // The icon is square and as tall as the font's line, e.g. 16 by 16 pixels for a 16-pixel
        // line height.
        const int side = option->fontMetrics.height();
        option->decorationSize = QSize(side, side);
    }
    if (!index.data(GridColumnsModel::MarkRole).toBool())
        return;
    // The mark replaces the selection colours.
    option->state &= ~QStyle::State_Selected;
    // With State_Selected cleared just above, the style has no highlight to paint, so this grey
    // background shows instead.
    option->backgroundBrush = QBrush(markBackground());
    // All three colour groups get the mark text colour, so a marked row looks alike with or
    // without focus and when disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        option->palette.setColor(group, QPalette::Text, markText());
        option->palette.setColor(group, QPalette::HighlightedText, markText());
        option->palette.setColor(group, QPalette::WindowText, markText());
    }
    option->font.setBold(true);
    // The metrics are rebuilt from the bold font so that text sizing and eliding use bold widths.
    option->fontMetrics = QFontMetrics(option->font);
}

} // namespace brevanta
