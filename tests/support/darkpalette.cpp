/*
 * Swaps in a dark application palette for as long as a DarkPalette object lives and puts the
 * earlier palette back when it is destroyed. contrastRatio compares two colours by their relative
 * luminance. unreadableTexts walks a widget tree, takes the text colour of labels, check boxes,
 * radio buttons and group boxes, finds the colour painted behind each through groundOf, and
 * reports those whose contrast falls below 3.
 */
#include "darkpalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <cmath>

namespace brevanta
{

namespace
{
// Each sRGB channel is linearised and the three are weighted, giving 0 for black and 1 for white.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The colour painted behind w: the window colour of the nearest widget
// (itself or a parent) that fills its ground, or of its window.
QColor groundOf(const QWidget *w, QPalette::ColorGroup group)
{
    // Climbs from the widget to the first widget that paints its own ground or is a window. A
    // widget with no parent is a window, so the application palette is reached only when w is
    // null.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(group, QPalette::Window);
    return QApplication::palette().color(group, QPalette::Window);
}

QString textOf(const QWidget *w)
{
    // Check boxes and radio buttons are QAbstractButton, so their text comes from the second
    // branch.
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    return QString();
}
} // namespace

// The current palette is saved before the constructor body replaces it, and the destructor
// restores it.
DarkPalette::DarkPalette() : m_previous(QApplication::palette())
{
    QPalette dark;
    const QColor ground(0x2b, 0x2b, 0x2b), field(0x1e, 0x1e, 0x1e), button(0x3c, 0x3c, 0x3c);
    const QColor text(0xee, 0xee, 0xee);
    // All three colour groups are set so that inactive windows also stay dark; disabled texts are
    // grey.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(g, QPalette::Window, ground);
        dark.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        dark.setColor(g, QPalette::Base, field);
        dark.setColor(g, QPalette::AlternateBase, ground);
        dark.setColor(g, QPalette::Text, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        dark.setColor(g, QPalette::Button, button);
        dark.setColor(g, QPalette::ButtonText, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        dark.setColor(g, QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    }
    QApplication::setPalette(dark);
}

DarkPalette::~DarkPalette()
{
    QApplication::setPalette(m_previous);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    // The order of the arguments does not matter. White on black gives (1 + 0.05) / (0 + 0.05) =
    // 21, and equal colours give 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList unreadableTexts(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren returns only descendants, so root is added to be checked too.
    widgets.prepend(root);
    QStringList out;
    for (QWidget *w : std::as_const(widgets)) {
        if (!qobject_cast<QLabel *>(w) && !qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w) &&
            !qobject_cast<QGroupBox *>(w))
            continue;
        if (textOf(w).trimmed().isEmpty())
            continue;
        const QString sheet = w->styleSheet();
        // A plain substring test: any sheet mentioning "color" or "background", "background-color"
        // included, leaves the widget out.
        if (sheet.contains(QLatin1String("color")) || sheet.contains(QLatin1String("background")))
            continue;
        // Disabled widgets are measured with their disabled text and ground colours.
        const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor text = w->palette().color(group, QPalette::WindowText);
        const QColor ground = groundOf(w, group);
        if (contrastRatio(text, ground) < 3.0)
            out << QStringLiteral("%1 \"%2\": %3 on %4").arg(w->objectName(), textOf(w), text.name(), ground.name());
    }
    return out;
}

} // namespace brevanta
