#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanta
{

class DataModule;

// Fills a combo box with every account name in the order of UserQuery (by
// name), then selects the first entry. An empty table still gives one empty
// entry, as the first row's name is always added. Throws DbError.
void populateUsers(QComboBox *cb, const DataModule &dmod);

// The log-in dialog, shown modally before the main window. It closes with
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
    bool m_closing = false;
};

} // namespace brevanta
