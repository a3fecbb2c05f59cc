#pragma once

#include <QList>
#include <QRect>

namespace brevanta
{

// Where a window goes so that the user can reach all of it. wanted is the
// window's frame as the settings would have it; areas are the available
// areas of the screens (without task bars and docks), the primary screen
// first. The window goes to the screen it overlaps most, or to the primary
// screen when it is on none (a position stored while another screen was
// attached). A size larger than that screen's area is reduced to fit it; a
// position partly off the screen is moved onto it. A window that fits stays
// where it is. No screens: wanted unchanged.
QRect fitToScreens(const QRect &wanted, const QList<QRect> &areas);

} // namespace brevanta
