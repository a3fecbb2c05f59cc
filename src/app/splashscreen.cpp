/*
 * Builds a fixed-size, frameless splash window with white text on black: a large title label above
 * a status label that callers reach through statusLabel(). It stays on top without taking focus,
 * and it is centred on the primary screen's available area when there is one.
 */
#include "app/splashscreen.h"
#include "components/relativefont.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace brevanta
{

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(414, 153);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setCursor(Qt::WaitCursor);

    auto *picture = new QLabel(QStringLiteral("Brevanta"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("color:white"));
    setRelativeFont(picture, 2.2);
    m_status = new QLabel(QStringLiteral("Loading.."), this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color:white"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture, 1);
    layout->addWidget(m_status);

    // rect() is already 414 by 153, so subtracting its centre from the screen's centre puts the
    // window's middle on the screen's middle.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showNow()
{
    show();
    raise();
    // repaint() paints at once instead of waiting for the event loop, which may not run before the
    // long work begins.
    repaint();
}

} // namespace brevanta
