/*
 * Builds and runs the modal log-in window. build() lays out the widgets once, from the
 * constructor. Each show centres the dialog, hides the main window, refills the user names and
 * restores the remembered User/Name. logIn() reads the one named account through Passwords,
 * updates the session, the version label and the setting, and then compares the typed password.
 * Wrong passwords feed the shared loginThrottle(), and showWait() polls it every 250 ms to keep
 * "Log in" disabled. Escape is swallowed and a system close becomes cancel(), so the dialog ends
 * through accept() in logIn() or reject() in cancel(), each of which sets m_closing first.
 */
#include "users/logindialog.h"

#include "components/databasetrouble.h"
#include "components/enterrelease.h"
#include "components/lightground.h"
#include "components/relativefont.h"
#include "core/errors.h"
#include "core/passwordhash.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "data/statementquery.h"
#include "users/loginthrottle.h"
#include "users/passwordstore.h"
#include "users/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanta
{

void populateUsers(QComboBox *cb, const DataModule &dmod)
{
    cb->clear();
    QStringList names;
    // The query is the data module's utility query for the User kind, which readAccount and the
    // account commands also reset. It is closed again before the names are handed to the combo.
    StatementQuery &q = *dmod.utilQuery(Kind::User);
    q.setSql(QStringLiteral("SELECT NAME FROM USERACCOUNT ORDER BY NAME, ID"));
    q.open();
    while (!q.eof()) {
        names << q.value(QStringLiteral("NAME")).toString();
        q.next();
    }
    q.close();
    if (names.isEmpty())
        names << QString(); // the first row's name is read even from an empty table
    cb->addItems(names);
    // Index 0 is only a starting point: prepareOnShow then overwrites the edit text with the
    // remembered name.
    cb->setCurrentIndex(0);
}

LoginDialog::LoginDialog(DataModule &dmod, QLabel *versionLabel, QWidget *mainWindow, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_dmod(dmod), m_versionLabel(versionLabel), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Log in"));
    build();
}

// For "admin" this gives "Logged in as: admin | version ", then programVersion(), then four
// trailing spaces.
QString LoginDialog::versionText(const QString &userName)
{
    return QString(QStringLiteral("Logged in as: ") + userName + QStringLiteral(" | version ") + programVersion() +
                   QStringLiteral("    "));
}

void LoginDialog::build()
{
    setLightGround(this);

    auto *banner = new QLabel(QStringLiteral("Brevanta"), this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setStyleSheet(QStringLiteral("background:#1d5f8a;color:white;padding:6px"));
    setRelativeFont(banner, 1.4);
    auto *heading = new QLabel(QStringLiteral("Log in"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    setRelativeFont(heading, 1.25);

    m_usernameCB = new QComboBox(this);
    m_usernameCB->setObjectName(QStringLiteral("UsernameCB"));
    m_usernameCB->setEditable(true);
    // NoInsert keeps a typed name out of the list, so the list holds only names read from
    // USERACCOUNT.
    m_usernameCB->setInsertPolicy(QComboBox::NoInsert);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("UserPasswordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    // Enter pressed and released in the password edit logs in.
    connect(new EnterRelease(m_passwordEdit), &EnterRelease::released, this, &LoginDialog::logIn);
    m_showCharacters = new QCheckBox(QStringLiteral("Show characters"), this);
    m_showCharacters->setObjectName(QStringLiteral("CheckBox1"));

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button22"));
    m_loginButton = new QPushButton(QStringLiteral("Log in"), this);
    m_loginButton->setObjectName(QStringLiteral("SaveButton"));
    // With neither button default or auto-default, QDialog's default-button handling never clicks
    // Cancel or Log in on Enter. Logging in by Enter happens only through the EnterRelease hook on
    // the password edit.
    for (QPushButton *b : {m_cancelButton, m_loginButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("User name:"), this), 0, 0);
    form->addWidget(m_usernameCB, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    form->addWidget(m_passwordEdit, 1, 1);
    form->addWidget(m_showCharacters, 2, 1);
    m_waitLabel = new QLabel(this);
    m_waitLabel->setObjectName(QStringLiteral("WaitLabel"));
    m_waitLabel->setWordWrap(true);
    m_waitLabel->setStyleSheet(QStringLiteral("color:#a01010"));
    // The label stays hidden until showWait finds a wait. While a wait runs, the timer re-checks
    // the throttle every 250 ms, so the countdown text shrinks and the button comes back when the
    // wait ends.
    m_waitLabel->hide();
    form->addWidget(m_waitLabel, 3, 0, 1, 2);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setInterval(250);
    connect(m_waitTimer, &QTimer::timeout, this, &LoginDialog::showWait);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    buttons->addWidget(m_loginButton);
    auto *main = new QVBoxLayout(this);
    main->addWidget(banner);
    main->addWidget(heading);
    main->addLayout(form);
    main->addStretch();
    main->addLayout(buttons);

    connect(m_loginButton, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(m_cancelButton, &QPushButton::clicked, this, &LoginDialog::cancel);
    connect(m_showCharacters, &QCheckBox::clicked, this, &LoginDialog::showCharactersClicked);
    // The design's size, or more when a larger desktop font needs it.
    setFixedSize(QSize(412, 276).expandedTo(sizeHint()));
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the primary screen's available area; without a primary screen, the
    // position is left as Qt placed it.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // This runs on every show, including a reopened dialog, so names, focus and the wait state are
    // refreshed each time.
    prepareOnShow();
}

void LoginDialog::prepareOnShow()
{
    if (m_mainWindow)
        m_mainWindow->hide();
    // A database error while reading names is reported, but the dialog still opens. The combo then
    // stays as populateUsers left it after its clear().
    try {
        populateUsers(m_usernameCB, m_dmod);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the user names"));
    }
    // The combo is editable, so the remembered name is shown even when no account of that name
    // exists any more.
    m_usernameCB->setEditText(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")));
    m_passwordEdit->setFocus();
    showWait(); // a wait of this run goes on in a reopened dialog
}

void LoginDialog::showWait()
{
    const qint64 left = loginThrottle().waitLeft();
    if (left <= 0) {
        m_waitTimer->stop();
        m_waitLabel->hide();
        m_loginButton->setEnabled(true);
        return;
    }
    // The wait is rounded up to whole seconds: 1500 ms left shows 2 seconds, 1000 ms shows 1
    // second, and 1 ms still shows 1 second. The text therefore never reads 0 while the button is
    // disabled.
    const qint64 seconds = (left + 999) / 1000;
    m_waitLabel->setText(QStringLiteral("Too many wrong passwords. You can try again in %1 second%2.")
                             .arg(seconds)
                             .arg(seconds == 1 ? QString() : QStringLiteral("s")));
    m_waitLabel->show();
    m_loginButton->setEnabled(false);
    // The timer starts only when it is inactive, so the 250 ms ticks calling back into showWait do
    // not keep restarting the interval.
    if (!m_waitTimer->isActive())
        m_waitTimer->start();
}

void LoginDialog::logIn()
{
    // A try during the wait is not checked at all.
    if (loginThrottle().waitLeft() > 0) {
        showWait();
        return;
    }
    try {
        const QString name = m_usernameCB->currentText();
        // readAccount returns only an account whose NAME equals the typed text exactly, including
        // case and trailing blanks; any other text gives nullopt.
        const std::optional<Passwords::Account> account = Passwords::readAccount(m_dmod, name);
        if (!account)
            return; // no such account: no reaction

        // The tried account is taken over before its password is compared.
        if (m_versionLabel)
            m_versionLabel->setText(versionText(name));
        session().setUserRights(account->rights);
        session().setLoggedInUser(name);
        try {
            writeStringSetting(QStringLiteral("User"), QStringLiteral("Name"), name);
        } catch (const AppError &e) {
            // Remembering the name is a convenience; a read-only settings file
            // must not lock everybody out.
            prompter().error(e.message());
        }

        // The stored PWD (hash or plain text) goes to PasswordHash::matches with the typed text. A
        // mismatch records the failure at the current clock time before showWait runs, so the new
        // wait is shown at once: the third wrong password gives 1000 ms.
        if (!PasswordHash::matches(account->stored, m_passwordEdit->text())) {
            loginThrottle().failed();
            prompter().message(QStringLiteral("Invalid password."));
            showWait();
            return;
        }
        // The failure count goes back to zero, so after a right password three more wrong ones are
        // needed before any wait.
        loginThrottle().succeeded();
        m_dmod.setAccountName(name); // the change log names this account
        // m_closing is set before accept(), so a close event arriving afterwards is passed to
        // QDialog instead of being turned into cancel().
        m_closing = true;
        accept();
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("The log-in"));
    }
}

void LoginDialog::cancel()
{
    // Any visible top-level widget named SplashForm is hidden, so it does not stay on screen once
    // the log-in is rejected.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SplashForm") && w->isVisible())
            w->hide();
    m_closing = true;
    reject();
}

void LoginDialog::showCharactersClicked()
{
    // Ticking shows the characters; unticking does not mask them again.
    if (m_showCharacters->isChecked())
        m_passwordEdit->setEchoMode(QLineEdit::Normal);
}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    // Neither button is the cancel button: Escape does not end the program.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps it from QDialog::keyPressEvent, which would otherwise reject
        // the dialog on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Closed by the system (there is no close box): the same as "Cancel".
    if (!m_closing) {
        // The close is ignored and cancel() is called instead, which sets m_closing and rejects
        // the dialog itself.
        event->ignore();
        cancel();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace brevanta
