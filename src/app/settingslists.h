#pragma once

// Two pages of the Settings page: the user accounts and the show/hide column lists.

#include <QWidget>

#include <memory>

namespace brevanta
{

class PageHost;
class RecordGrid;
class UserAccounts;

// "User accounts": the account grid with "Add new..", "Edit", "Delete".
class AccountsPage : public QWidget
{
    Q_OBJECT
public:
    // dialogOwner: the window that owns the account dialogs.
    AccountsPage(PageHost &host, QWidget *dialogOwner, QWidget *parent = nullptr);
    ~AccountsPage() override;

    RecordGrid *grid() const { return m_grid; }
    UserAccounts &accounts() { return *m_accounts; }

private:
    std::unique_ptr<UserAccounts> m_accounts;
    RecordGrid *m_grid = nullptr;
};

// "Show/hide columns": a check list and "Select all" per main kind, kept by
// the column layout.
class ColumnsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ColumnsPage(PageHost &host, QWidget *parent = nullptr);
};

} // namespace brevanta
