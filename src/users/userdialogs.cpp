/*
 * Builds the two account dialogs. NewUserDialog lays out the name, password and rights widgets and
 * routes their signals to userNameChanged, showCharactersClicked, rightsChanged and save.
 * rightsChanged undoes a rights pick when the session does not manage accounts, then calls the
 * virtual afterRightsChange; EditUserDialog overrides that hook so the only administrator account
 * keeps level 0. m_updating marks changes the code makes itself, so the rights handler ignores
 * them. save checks rights and name uniqueness before accept().
 */
#include "users/userdialogs.h"

#include "components/databasetrouble.h"
#include "components/lightground.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "users/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{
QString adminRequiredLine()
{
    return QStringLiteral("You are required to have at least one (1) administrator account present.");
}

// RIGHTS of the account selected in the account grid (-1 when none or empty).
int selectedAccountRights(const DataModule &dmod)
{
    const ClientDataset *users = dmod.dataset(Kind::User);
    const int row = users->currentRow();
    const int field = users->fieldIndex(QStringLiteral("RIGHTS"));
    // -1 also makes setRightsPosition clear the combo box, as with no account selected.
    if (row < 0 || field < 0 || users->isNull(row, field))
        return -1;
    return users->intValue(row, field);
}
} // namespace

// An entry's position is its rights level; position 0 is the only level save treats as managing
// accounts.
QStringList rightsEntries()
{
    return {QStringLiteral("Read/Write/Delete/Manage accounts"), QStringLiteral("Read/Write/Delete"),
            QStringLiteral("Read/Write"), QStringLiteral("Read")};
}

NewUserDialog::NewUserDialog(DataModule &dmod, QWidget *parent) : QDialog(parent), m_dmod(dmod)
{
    setObjectName(QStringLiteral("NewUserForm"));
    setWindowTitle(QStringLiteral("New user account"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setLightGround(this);

    m_userNameEdit = new QLineEdit(this);
    m_userNameEdit->setObjectName(QStringLiteral("UserNameEdit"));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("UserPasswordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_showCharacters = new QCheckBox(QStringLiteral("Show characters"), this);
    m_showCharacters->setObjectName(QStringLiteral("CheckBox1"));
    m_rightsCB = new QComboBox(this);
    m_rightsCB->setObjectName(QStringLiteral("UserRightsCB"));
    // Editable without inserting: typed text never becomes an item, and rightsPosition gives -1
    // unless the text equals an entry exactly.
    m_rightsCB->setEditable(true);
    m_rightsCB->setInsertPolicy(QComboBox::NoInsert);
    m_rightsCB->addItems(rightsEntries());
    m_rightsCB->setCurrentIndex(-1);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));
    // Stays disabled until userNameChanged sees a non-empty name.
    m_saveButton->setEnabled(false);
    // With no default or auto-default button, Enter in a field presses neither Save nor Cancel.
    for (QPushButton *b : {m_cancelButton, m_saveButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("User name:"), this), 0, 0);
    form->addWidget(m_userNameEdit, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    form->addWidget(m_passwordEdit, 1, 1);
    form->addWidget(m_showCharacters, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Rights:"), this), 2, 0);
    form->addWidget(m_rightsCB, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addStretch();
    main->addLayout(buttons);

    connect(m_userNameEdit, &QLineEdit::textChanged, this, &NewUserDialog::userNameChanged);
    connect(m_showCharacters, &QCheckBox::clicked, this, &NewUserDialog::showCharactersClicked);
    // Only the user's own changes count: a pick from the list or typing.
    connect(m_rightsCB, &QComboBox::activated, this, &NewUserDialog::rightsChanged);
    connect(m_rightsCB->lineEdit(), &QLineEdit::textEdited, this, &NewUserDialog::rightsChanged);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &NewUserDialog::save);
    // The design's size, or more when a larger desktop font needs it.
    setFixedSize(QSize(403, 182).expandedTo(sizeHint()));
}

int NewUserDialog::rightsPosition() const
{
    // Compares the shown text rather than the current index, so a typed exact entry counts; "read"
    // in small letters gives -1.
    return rightsEntries().indexOf(m_rightsCB->currentText());
}

void NewUserDialog::setRightsPosition(int position)
{
    // Restores the previous flag instead of clearing it, so a call from fill, which already set
    // it, leaves it set until fill ends.
    const bool was = m_updating;
    m_updating = true;
    // Both index and edit text are set because the editable line may still hold typed text; an
    // out-of-range position such as -1 or 4 empties both.
    if (position >= 0 && position < m_rightsCB->count()) {
        m_rightsCB->setCurrentIndex(position);
        m_rightsCB->setEditText(m_rightsCB->itemText(position));
    } else {
        m_rightsCB->setCurrentIndex(-1);
        m_rightsCB->setEditText(QString());
    }
    m_updating = was;
}

void NewUserDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the primary screen's free area after the base class has shown the window, then
    // puts the caret in the user name.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_userNameEdit->setFocus();
}

void NewUserDialog::userNameChanged()
{
    m_saveButton->setEnabled(!m_userNameEdit->text().isEmpty());
}

void NewUserDialog::showCharactersClicked()
{
    if (m_showCharacters->isChecked())
        m_passwordEdit->setEchoMode(QLineEdit::Normal);
}

void NewUserDialog::rightsChanged()
{
    // Changes made by fill or setRightsPosition are not the user's and are not checked.
    if (m_updating)
        return;
    // The pick is replaced by the selected account's stored level, so for a new account it shows
    // whatever row the grid has current. afterRightsChange still runs afterwards.
    if (!session().managesAccounts()) {
        setRightsPosition(selectedAccountRights(m_dmod));
        prompter().message(QStringLiteral("You do not have rights to do this action."));
        m_cancelButton->setFocus();
    }
    afterRightsChange();
}

void NewUserDialog::save()
{
    // Checked again here because typed text reaches entry 0 as well. Save stays disabled until the
    // name is edited again.
    if (rightsPosition() == 0 && !session().managesAccounts()) {
        prompter().message(QStringLiteral("You do not have rights to manage user accounts."));
        m_saveButton->setEnabled(false);
        return;
    }
    QString taken;
    try {
        // m_accountId excludes the edited account, so it may keep its own name. A non-empty result
        // is the clashing name, which the message quotes. A read error is reported and the dialog
        // stays open.
        taken = accountNameTaken(m_dmod, m_userNameEdit->text(), m_accountId);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the accounts"));
        return;
    }
    if (!taken.isEmpty()) {
        prompter().message(QStringLiteral("There is already an account named \"%1\". User names must differ in more "
                                          "than capital and small letters; choose another user name.")
                               .arg(taken));
        m_userNameEdit->setFocus();
        return;
    }
    accept();
}

EditUserDialog::EditUserDialog(DataModule &dmod, QWidget *parent) : NewUserDialog(dmod, parent)
{
    setObjectName(QStringLiteral("EditUserForm"));
    setWindowTitle(QStringLiteral("Edit user account"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void EditUserDialog::fill(const QString &name, const QString &password, int rights)
{
    // setText still emits textChanged, so a filled name enables Save; the flag only silences
    // rightsChanged.
    m_updating = true;
    userNameEdit()->setText(name);
    passwordEdit()->setText(password);
    setRightsPosition(rights);
    m_updating = false;
}

void EditUserDialog::afterRightsChange()
{
    // The last administrator account keeps its level.
    if (rightsPosition() == 0 || selectedAccountRights(m_dmod) != 0)
        return;
    // Reached only when an administrator row (rights 0) is given another level. With a count of 1,
    // a pick of "Read" goes back to entry 0; with a count of 2 it stays. If the count cannot be
    // read, the error is reported and the pick stays.
    try {
        if (adminAccountCount(m_dmod) != 1)
            return;
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the accounts"));
        return;
    }
    setRightsPosition(0);
    prompter().message(QStringLiteral("You can not change user rights for this admin account.\n") +
                       adminRequiredLine());
}

} // namespace brevanta
