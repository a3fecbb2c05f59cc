/*
 * Styles a QLabel as an underlined link with a hand cursor. After the base handler runs, a
 * left-button release inside the label emits clicked and a left double-click emits doubleClicked.
 */
#include "app/clicklabel.h"

#include <QMouseEvent>

namespace brevanta
{

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color:#1d5f8a;text-decoration:underline"));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace brevanta
