#include "components/enterrelease.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace brevanta
{

namespace
{
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

EnterRelease::EnterRelease(QWidget *box) : QObject(box)
{
    box->installEventFilter(this);
}

bool EnterRelease::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isEnter(key))
            break;
        if (!key->isAutoRepeat())
            m_pressed = true;
        return true;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isEnter(key))
            break;
        if (!key->isAutoRepeat() && m_pressed) {
            m_pressed = false;
            emit released();
        }
        return true;
    }
    case QEvent::FocusOut:
        // A press whose release comes after the focus went elsewhere and back
        // was not a press in this box.
        m_pressed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brevanta
