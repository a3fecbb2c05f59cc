/*
 * Hides a tab widget's tab bar and adds, at most once per widget, an event filter that swallows
 * Ctrl+Tab and Ctrl+Shift+Tab presses before the tab widget can act on them. A dynamic property on
 * the widget records that the filter is installed, so a repeated call only hides the bar again.
 */
#include "components/hiddentabs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

namespace brevanta
{

namespace
{

// Swallows the page-switching keys on their way to the tab widget.
class PageKeysFilter : public QObject
{
public:
    explicit PageKeysFilter(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Ctrl+Shift+Tab arrives as Key_Backtab, so both keys are checked.
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && (key->modifiers() & Qt::ControlModifier)) {
                key->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void hideTabs(QTabWidget *control)
{
    control->tabBar()->hide();
    const char *marker = "brevantaPageKeysFiltered";
    if (control->property(marker).toBool())
        return;
    control->setProperty(marker, true);
    // The filter's parent is the control, so it is destroyed with it.
    control->installEventFilter(new PageKeysFilter(control));
}

} // namespace brevanta
