#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace brevanta
{

class DataModule;

// Fills a combo box with every account name by name (names only: no password
// is read before log-in), then selects the first entry. An empty table still
// gives one empty entry, as the first row's name is always added. Throws DbError.
void populateUsers(QComboBox *cb, const DataModule &dmod);

// The log-in dialog, shown modally before the main window. It reads the one
// account named, by name, and compares the password with its hash (or with a
// password an unprotected database keeps as plain text). It closes with
// Accepted after a successful log-in and with Rejected by "Cancel" (the
// program then ends). A successful or tried log-in sets the session's user
// name and rights level, the main window's version label and User/Name.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    // versionLabel and mainWindow may be null (tests).
    LoginDialog(DataModule &dmod, QLabel *versionLabel, QWidget *mainWindow = nullptr, QWidget *parent = nullptr);

    // The text the main window's version label gets at log-in.
    static QString versionText(const QString &userName);

    void prepareOnShow();
    void logIn();
    void cancel();
    void showCharactersClicked();

    // After three wrong passwords: the dialog says how long the next try
    // waits, and "Log in" stays disabled until then (loginThrottle()).
    void showWait();
    QLabel *waitLabel() const { return m_waitLabel; }
    QPushButton *loginButton() const { return m_loginButton; }

    QComboBox *usernameCB() const { return m_usernameCB; }
    QLineEdit *passwordEdit() const { return m_passwordEdit; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();

    DataModule &m_dmod;
    QLabel *m_versionLabel;
    QWidget *m_mainWindow;
    QComboBox *m_usernameCB = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_showCharacters = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_loginButton = nullptr;
    QLabel *m_waitLabel = nullptr;
    QTimer *m_waitTimer = nullptr;
    bool m_closing = false;
};

} // namespace brevanta
