#pragma once

#include <QFont>
#include <QWidget>

namespace brevanta
{

// Gives w its inherited font times factor (bold when asked), so headings grow
// and shrink with the desktop's font instead of keeping a pixel size.
inline void setRelativeFont(QWidget *w, double factor, bool bold = true)
{
    QFont f = w->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else
        f.setPixelSize(qRound(f.pixelSize() * factor));
    f.setBold(bold);
    w->setFont(f);
}

} // namespace brevanta
