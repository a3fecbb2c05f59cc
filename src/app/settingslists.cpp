/*
 * Builds two Settings sub-pages from the page host. The accounts page owns a UserAccounts made
 * from the host's data module and the dialog owner, and wires four command buttons to its methods.
 * The columns page lays out one check list with "Select all" per entry of shell::kColumnLists and
 * hands each list to the host's column layout, which keeps the ticks.
 */
#include "app/settingslists.h"

#include "app/mainwindow_tables.h"
#include "app/pagehost.h"
#include "app/widgetmaking.h"
#include "browse/recordgrid.h"
#include "users/useraccounts.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta
{

AccountsPage::AccountsPage(PageHost &host, QWidget *dialogOwner, QWidget *parent)
    : QWidget(parent), m_accounts(std::make_unique<UserAccounts>(host.dmod(), dialogOwner))
{
    setObjectName(QStringLiteral("USeraccounts"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::heading(QStringLiteral("User accounts"), this));
    m_grid = host.makeGrid("UserGrid", this);
    layout->addWidget(m_grid, 1);
    // The raw pointer captured by the button lambdas stays valid while the page lives, because the
    // page owns the object through m_accounts.
    UserAccounts *accounts = m_accounts.get();
    layout->addLayout(ui::commandRow(
        this, {
                  {"Button55", "Add new..", [accounts] { accounts->addAccount(); }},
                  {"Button56", "Edit", [accounts] { accounts->editAccount(); }},
                  {"Button57", "Delete", [accounts] { accounts->deleteAccount(); }},
                  {"ProtectPasswordsButton", "Protect passwords..", [accounts] { accounts->protectPasswords(); }},
              }));
}

// Defaulted here, where UserAccounts is a complete type, so the unique_ptr can delete it.
AccountsPage::~AccountsPage() = default;

ColumnsPage::ColumnsPage(PageHost &host, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StrainColumns"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(ui::heading(QStringLiteral("Show/hide columns"), this), 0, 0, 1, 5);
    GridSetting *columns = &host.columnLayout();
    int column = 0;
    // Each spec fills one grid column: its heading in row 1, its list in row 2, its "Select all"
    // in row 3. Only row 2 stretches, so the lists take the spare height.
    for (const shell::ColumnListSpec &spec : shell::kColumnLists) {
        const Kind kind = spec.kind;
        layout->addWidget(new QLabel(ui::s(spec.heading), this), 1, column);
        auto *list = new QListWidget(this);
        list->setObjectName(ui::s(spec.list));
        columns->attachCheckList(kind, list);
        layout->addWidget(list, 2, column);
        QPushButton *all = ui::makeButton(spec.selectAll, QStringLiteral("Select all"), this);
        // The lambda captures the kind by value and the column layout by pointer, so it does not
        // depend on the loop's spec after the loop ends.
        connect(all, &QPushButton::clicked, this, [columns, kind] { columns->selectAllAndShow(kind); });
        layout->addWidget(all, 3, column);
        ++column;
    }
    layout->setRowStretch(2, 1);
}

} // namespace brevanta
