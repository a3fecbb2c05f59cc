#pragma once

#include "components/relativefont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>

namespace brevanta
{

// Small builders shared by the main window's pages.
namespace ui
{

inline QString s(const char *text)
{
    return QString::fromLatin1(text);
}

inline QPushButton *makeButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(s(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A page's bold heading.
inline QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setRelativeFont(label, 1.25);
    return label;
}

// A plain page of a page control, named.
inline QWidget *namedPage(const char *name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(s(name));
    return page;
}

// One button of a page's row of commands.
struct CommandButton {
    const char *name;
    const char *caption;
    std::function<void()> run;
    QPushButton **made = nullptr; // receives the button, for a page that wires keys to it
    const char *tip = nullptr;    // the tooltip: what it does, and its key when it has one
};

// The row of command buttons under a page's grid, left-aligned.
inline QHBoxLayout *commandRow(QWidget *page, std::initializer_list<CommandButton> commands)
{
    auto *row = new QHBoxLayout;
    for (const CommandButton &c : commands) {
        QPushButton *button = makeButton(c.name, s(c.caption), page);
        QObject::connect(button, &QPushButton::clicked, page, c.run);
        if (c.tip)
            button->setToolTip(s(c.tip));
        if (c.made)
            *c.made = button;
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

} // namespace ui
} // namespace brevanta
