/*
 * Paints a white window ground with black text (grey when disabled) in all three colour groups.
 * Auto-fill makes the Window colour actually drawn.
 */
#include "components/lightground.h"

#include <QPalette>
#include <QWidget>

namespace brevanta
{

void setLightGround(QWidget *widget)
{
    QPalette pal = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, Qt::white);
        pal.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? QColor(120, 120, 120) : Qt::black);
    }
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace brevanta
