/*
 * Picks the screen area that overlaps the wanted frame most, then shrinks the frame and clamps its
 * position into that area.
 */
#include "app/screenfit.h"

#include <algorithm>

namespace brevanta
{

QRect fitToScreens(const QRect &wanted, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return wanted;
    QRect area = areas.first();
    qint64 best = 0;
    for (const QRect &a : areas) {
        const QRect overlap = a.intersected(wanted);
        // A 64-bit product avoids overflow on very large rectangles; a frame on no screen leaves
        // best at 0 and area at the first entry.
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > best) {
            best = size;
            area = a;
        }
    }
    QRect placed(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    // QRect's right() is left() + width() - 1, hence the +1. On an area from 0 to 1919, an
    // 800-wide window may start at 1120 at most.
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1));
    return placed;
}

} // namespace brevanta
