/*
 * Builds the About dialog on the branded background. It stacks the version, the Contact us
 * heading, the web and mail lines (hidden when empty), the OS label, the update check box and an
 * Ok button at the bottom of a vertical layout. The check box comes from branded::settingCheck, so
 * each click writes Updates/startup, and a refused write flips it back. A double-click on the
 * heading is passed on as revealStatementBox, and the OS label is filled at each show.
 */
#include "app/aboutdialog.h"

#include "app/brandedwindow.h"
#include "app/clicklabel.h"
#include "app/osversion.h"
#include "app/widgetmaking.h"
#include "core/version.h"
#include "components/relativefont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevanta
{

AboutDialog::AboutDialog(const QString &webAddress, const QString &mailAddress, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About us"));
    // Drops the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Fixes the size at 412 by 390 and styles the labels white through the object name, so
    // setObjectName must come first.
    branded::paintBackground(this, QSize(412, 390));

    auto *contact = new ClickLabel(QStringLiteral("Contact us"), this);
    contact->setObjectName(QStringLiteral("Label1"));
    // The arrow cursor replaces ClickLabel's hand, since only a double-click is connected here.
    contact->setCursor(Qt::ArrowCursor);
    setRelativeFont(contact, 1.1);
    contact->setStyleSheet(QStringLiteral("font-weight:bold"));
    QLabel *version = branded::label("AboutVersionLabel", QStringLiteral("Brevanta ") + programVersion(), this);
    QLabel *web = branded::label("WebLabel", webAddress, this);
    web->setVisible(!webAddress.isEmpty());
    QLabel *mail = branded::label("MailLabel", mailAddress, this);
    mail->setVisible(!mailAddress.isEmpty());
    // Left empty here; showEvent fills it.
    m_osLabel = branded::label("OSLabel", QString(), this);
    m_checkForUpdate = branded::settingCheck("CheckForUpdateCheck",
                                             QStringLiteral("Always check for updates on startup (recommended)"),
                                             QStringLiteral("Updates"), QStringLiteral("startup"), false, this);
    QPushButton *ok = ui::makeButton("Button2_", QStringLiteral("Ok"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    // The leading stretch pushes the content to the lower part of the fixed-size window.
    layout->addStretch();
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(contact);
    layout->addWidget(web);
    layout->addWidget(mail);
    layout->addSpacing(16);
    layout->addWidget(m_osLabel);
    layout->addSpacing(8);
    layout->addWidget(m_checkForUpdate);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(contact, &ClickLabel::doubleClicked, this, &AboutDialog::revealStatementBox);
    // Centred last, using the fixed size that paintBackground set.
    branded::centre(this);
}

// Asks osDisplayName at every show rather than once, then leaves the event to QDialog.
void AboutDialog::showEvent(QShowEvent *event)
{
    // The box opens unticked whatever the setting holds.
    m_osLabel->setText(QStringLiteral("Local OS version: ") + osDisplayName());
    QDialog::showEvent(event);
}

} // namespace brevanta
