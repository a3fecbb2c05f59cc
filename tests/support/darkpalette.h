#pragma once

#include <QPalette>
#include <QStringList>

class QWidget;

namespace brevanta
{

// A dark desktop palette for the application while it lives: light text on
// dark window, field and button grounds. The palette before it comes back.
class DarkPalette
{
public:
    DarkPalette();
    ~DarkPalette();
    DarkPalette(const DarkPalette &) = delete;
    DarkPalette &operator=(const DarkPalette &) = delete;

private:
    QPalette m_previous;
};

// The contrast ratio of two colours (1 to 21), as the accessibility
// guidelines count it.
double contrastRatio(const QColor &a, const QColor &b);

// Every label, check box, radio button and group box under root (root
// included) whose text does not stand out from the ground painted behind it
// (a contrast below 3), as "objectName "text": #text on #ground". Widgets
// whose style sheet sets their colours are left out: they choose both.
QStringList unreadableTexts(QWidget *root);

} // namespace brevanta
