#pragma once

// What the welcome window and the about box share: white text on the
// program's picture, and check boxes that write their setting at every click.

#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace brevanta
{
namespace branded
{

// The picture: a deep blue ground; the labels and check boxes on it are white.
inline void paintBackground(QWidget *window, const QSize &clientSize)
{
    window->setFixedSize(clientSize);
    window->setStyleSheet(
        QStringLiteral("#%1{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #0b3a5c,stop:1 #1d6f9a)}"
                       "#%1 QLabel,#%1 QCheckBox{color:white}")
            .arg(window->objectName()));
}

inline QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// A check box that writes its state (or the opposite) under section/key at
// every click; a refused write is shown and the box goes back.
inline QCheckBox *settingCheck(const char *name, const QString &text, const QString &section, const QString &key,
                               bool inverted, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    QObject::connect(box, &QCheckBox::clicked, box, [box, section, key, inverted](bool checked) {
        try {
            writeBoolSetting(section, key, inverted ? !checked : checked);
        } catch (const AppError &e) {
            prompter().error(e.message());
            const QSignalBlocker quiet(box);
            box->setChecked(!checked);
        }
    });
    return box;
}

// Centres the window on the desktop.
inline void centre(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace branded
} // namespace brevanta
