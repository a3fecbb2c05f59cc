/*
 * Builds the welcome window: labels on a branded background, a link to the data import, two check
 * boxes bound to settings, and two buttons. The start button and the link each emit a request
 * signal and then close the window. The window deletes itself on close, so the check-box pointers
 * its getters return are only valid until then. Each time the window is shown, the update box is
 * set again from the stored Updates/startup value.
 */
#include "app/welcomewindow.h"

#include "app/brandedwindow.h"
#include "app/clicklabel.h"
#include "app/widgetmaking.h"
#include "components/relativefont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevanta
{

// Qt::Window gives the widget its own top-level window despite the parent, and the stay-on-top
// hint keeps it above the main window.
WelcomeWindow::WelcomeWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WelcomeForm"));
    setWindowTitle(QStringLiteral("Welcome to Brevanta"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Every way of closing (either button, the link, the title bar) schedules deletion of the
    // window and its child widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    branded::paintBackground(this, QSize(413, 430));

    QLabel *heading = branded::label("Label1", QStringLiteral("Welcome to Brevanta"), this);
    setRelativeFont(heading, 1.7);
    QLabel *firstTime = branded::label(
        "Label2",
        QStringLiteral("If this is the first time you are using Brevanta, you can get started by watching our"), this);
    QLabel *videoTutorials = branded::label("Label3", QStringLiteral("video tutorials."), this);
    videoTutorials->setStyleSheet(QStringLiteral("font-weight:bold"));
    QLabel *where = branded::label(
        "Label4", QStringLiteral("You will find the video tutorials in the top meny under \"Video tutorials\"."), this);
    auto *import = new QVBoxLayout;
    import->setSpacing(2);
    QLabel *importText = branded::label("Label5", QStringLiteral("Import your own data fast and easy,"), this);
    importText->setWordWrap(false);
    import->addWidget(importText);
    auto *link = new ClickLabel(QStringLiteral("click here to get started."), this);
    link->setObjectName(QStringLiteral("Label7"));
    link->setStyleSheet(QStringLiteral("color:white;text-decoration:underline;font-weight:bold"));
    import->addWidget(link, 0, Qt::AlignLeft);

    m_hideWelcome = branded::settingCheck("HideWelcomeFormCheck", QStringLiteral("Do not show this on startup"),
                                          QStringLiteral("Welcome"), QStringLiteral("tutorial"), true, this);
    m_checkForUpdate =
        branded::settingCheck("CheckForUpdateCheck", QStringLiteral("Always look for updates on startup (recommended)"),
                              QStringLiteral("Updates"), QStringLiteral("startup"), false, this);
    // This state is only a starting value: showEvent replaces it with the stored setting before
    // the window appears.
    m_checkForUpdate->setChecked(true);

    auto *buttons = new QHBoxLayout;
    QPushButton *start = ui::makeButton("Button1", QStringLiteral("Start video tutorial"), this);
    QPushButton *later = ui::makeButton("Button2", QStringLiteral("Watch later"), this);
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(later);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->addWidget(heading);
    layout->addSpacing(16);
    layout->addWidget(firstTime);
    layout->addWidget(videoTutorials);
    layout->addWidget(where);
    layout->addSpacing(12);
    layout->addLayout(import);
    layout->addStretch();
    layout->addWidget(m_hideWelcome);
    layout->addWidget(m_checkForUpdate);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(start, &QPushButton::clicked, this, &WelcomeWindow::beginTutorial);
    connect(later, &QPushButton::clicked, this, &QWidget::close);
    connect(link, &ClickLabel::clicked, this, &WelcomeWindow::beginImport);
    branded::centre(this);
}

void WelcomeWindow::showEvent(QShowEvent *event)
{
    // Read again at every show rather than once at construction, so a value stored after the
    // window was built is what the box shows.
    m_checkForUpdate->setChecked(readBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup")));
    QWidget::showEvent(event);
}

void WelcomeWindow::beginTutorial()
{
    // The signal is emitted before close so that its receivers run while the window still exists.
    emit startTutorial();
    close();
}

void WelcomeWindow::beginImport()
{
    emit startImport();
    close();
}

} // namespace brevanta
