#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>

namespace brevanta
{

// Small builders shared by the main window's page builders.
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

// One button of a page's row of commands.
struct CommandButton {
    const char *name;
    const char *caption;
    std::function<void()> run;
};

// The row of command buttons under a page's grid, left-aligned.
inline QHBoxLayout *commandRow(QWidget *page, std::initializer_list<CommandButton> commands)
{
    auto *row = new QHBoxLayout;
    for (const CommandButton &c : commands) {
        QPushButton *button = makeButton(c.name, s(c.caption), page);
        QObject::connect(button, &QPushButton::clicked, page, c.run);
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

} // namespace ui
} // namespace brevanta
