#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace brevanta
{

class DataModule;

// The wording of the rights levels in the account dialogs, in level order.
QStringList rightsEntries();

// "New user account": user name, password, rights. "Save" closes with OK and
// is enabled only while the user name is not empty. Rights changes are
// refused to a logged-in level above 0; saving an administrator entry too.
// A name another account has (without regard to case) is refused: the
// log-in could not tell the two apart.
class NewUserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewUserDialog(DataModule &dmod, QWidget *parent = nullptr);

    // The position of the rights entry the combo box shows (exact text of an
    // entry), -1 when its text matches none.
    int rightsPosition() const;
    void setRightsPosition(int position);
    // The account the dialog edits (-1: a new one), which may keep its own name.
    void setAccountId(int id) { m_accountId = id; }

    QLineEdit *userNameEdit() const { return m_userNameEdit; }
    QLineEdit *passwordEdit() const { return m_passwordEdit; }
    QComboBox *rightsCB() const { return m_rightsCB; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void userNameChanged();
    void showCharactersClicked();
    void rightsChanged();
    void save();

protected:
    // The edit dialog adds its own check after the common one.
    virtual void afterRightsChange() {}
    void showEvent(QShowEvent *event) override;

    DataModule &m_dmod;
    bool m_updating = false;
    int m_accountId = -1;

private:
    QLineEdit *m_userNameEdit;
    QLineEdit *m_passwordEdit;
    QCheckBox *m_showCharacters;
    QComboBox *m_rightsCB;
    QPushButton *m_cancelButton;
    QPushButton *m_saveButton;
};

// "Edit user account": the same window with a close box. With only one
// administrator account left, that account cannot be given another level.
class EditUserDialog : public NewUserDialog
{
    Q_OBJECT
public:
    explicit EditUserDialog(DataModule &dmod, QWidget *parent = nullptr);

    // Fills the dialog from an account row.
    void fill(const QString &name, const QString &password, int rights);

protected:
    void afterRightsChange() override;
};

} // namespace brevanta
