// The Settings page of the main window: its pictures, the start page, the
// reference lists, the account page, the column lists and the import pages.

#include "app/clicklabel.h"
#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "app/widgetmaking.h"
#include "import/importwizards.h"
#include "users/useraccounts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{
using ui::makeButton;
using ui::s;

// A bold 16px label that titles each Settings sub-page.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size:16px;font-weight:bold"));
    return label;
}

// A blank page whose object name is set from the given string. The names used in this file are the
// same strings as the target fields of kSettingsLinks, e.g. "Storage" and "USeraccounts".
QWidget *namedPage(const char *name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(s(name));
    return page;
}
} // namespace

// Puts a column of picture buttons, one per kSettingsLinks row, to the left of a tab widget that
// holds every Settings sub-page. Each picture asks showSettingsPage for its row's target. Tabs are
// added in this order: start page, Locations, Antibiotics, User accounts, the columns page, one
// wizard per import kind, Species, Import Main. Species is kReferencePages row 2, but its tab
// comes after the import wizards.
QWidget *MainWindow::buildSettingsPage()
{
    QWidget *page = namedPage("Settingpage", this);
    auto *layout = new QHBoxLayout(page);

    auto *pictures = new QVBoxLayout;
    for (const shell::SettingsLinkSpec &link : shell::kSettingsLinks) {
        auto *picture = new QToolButton(page);
        picture->setObjectName(s(link.picture));
        picture->setText(s(link.pictureCaption));
        picture->setAutoRaise(true);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setFixedWidth(130);
        const QString target = s(link.target);
        // The target is copied into the lambda, so each picture keeps its own page name after the
        // loop moves on.
        connect(picture, &QToolButton::clicked, this, [this, target] { showSettingsPage(target); });
        pictures->addWidget(picture);
    }
    // Keeps the pictures packed at the top of their column.
    pictures->addStretch();
    layout->addLayout(pictures);

    m_settingsPageControl = new QTabWidget(page);
    m_settingsPageControl->setObjectName(QStringLiteral("SettingsPageControl"));
    m_settingsPageControl->setDocumentMode(true);
    m_settingsPageControl->addTab(buildStartPage(), QStringLiteral("Start page"));
    m_settingsPageControl->addTab(buildReferencePage(0), QStringLiteral("Locations"));
    m_settingsPageControl->addTab(buildReferencePage(1), QStringLiteral("Antibiotics"));
    m_settingsPageControl->addTab(buildUserAccountsPage(), QStringLiteral("User accounts"));
    m_settingsPageControl->addTab(buildColumnsPage(), QStringLiteral("Show/hide columns"));
    for (const ImportKind &kind : importKinds())
        m_settingsPageControl->addTab(m_imports->wizard(kind.kind), s(kind.caption));
    m_settingsPageControl->addTab(buildReferencePage(2), QStringLiteral("Species"));
    m_settingsPageControl->addTab(buildImportMainPage(), QStringLiteral("Import Main"));
    // Stretch factor 1 gives all spare width to the tabs; the pictures keep their fixed 130px
    // width.
    layout->addWidget(m_settingsPageControl, 1);
    return page;
}

// The heading spans both grid columns in row 0. Each link row below it holds a clickable caption
// in column 0 and its description in column 1. The Home row has no link, so the six other rows of
// kSettingsLinks fill rows 1 to 6.
QWidget *MainWindow::buildStartPage()
{
    QWidget *page = namedPage("Startpage", this);
    auto *layout = new QGridLayout(page);
    layout->addWidget(heading(QStringLiteral("What do you want to do?"), page), 0, 0, 1, 2);
    int row = 1;
    for (const shell::SettingsLinkSpec &link : shell::kSettingsLinks) {
        // Rows with a null link, such as Home, get no start-page entry.
        if (!link.link)
            continue;
        auto *label = new ClickLabel(s(link.linkCaption), page);
        label->setObjectName(s(link.link));
        const QString target = s(link.target);
        connect(label, &ClickLabel::clicked, this, [this, target] { showSettingsPage(target); });
        layout->addWidget(label, row, 0);
        layout->addWidget(new QLabel(s(link.description), page), row, 1);
        ++row;
    }
    layout->setColumnStretch(1, 1);
    // After the loop, row is one past the last link (7 with the six links), so that empty row
    // takes the spare height.
    layout->setRowStretch(row, 1);
    return page;
}

// Index must be 0, 1 or 2, a row of kReferencePages: Locations, Antibiotics or Species. Add, Edit
// and Delete call addRecord, editRecord and deleteRecord with the row's kind. Only a row with a
// print name also gets a Print button.
QWidget *MainWindow::buildReferencePage(int index)
{
    const shell::ReferencePageSpec &spec = shell::kReferencePages[index];
    // The kind is copied out so each button lambda captures the value rather than the table row.
    const Kind kind = spec.kind;
    QWidget *page = namedPage(spec.page, this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(s(spec.caption), page));
    // Stretch 1 lets the grid take all the height the heading and buttons leave.
    layout->addWidget(makeRecordGrid(spec.grid, page), 1);

    auto *buttons = new QHBoxLayout;
    QPushButton *add = makeButton(spec.add, QStringLiteral("Add new"), page);
    QPushButton *edit = makeButton(spec.edit, QStringLiteral("Edit"), page);
    QPushButton *remove = makeButton(spec.remove, QStringLiteral("Delete"), page);
    connect(add, &QPushButton::clicked, this, [this, kind] { addRecord(kind); });
    connect(edit, &QPushButton::clicked, this, [this, kind] { editRecord(kind); });
    connect(remove, &QPushButton::clicked, this, [this, kind] { deleteRecord(kind); });
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    // Of the three rows, only Species has a print button.
    if (spec.print) {
        QPushButton *print = makeButton(spec.print, QStringLiteral("Print"), page);
        connect(print, &QPushButton::clicked, this, [this, kind] { printRecords(kind); });
        buttons->addWidget(print);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

// Same shape as a reference page, but its buttons call the account methods of MainWindow directly.
// A fourth button hands "Protect passwords.." to m_accounts.
QWidget *MainWindow::buildUserAccountsPage()
{
    QWidget *page = namedPage("USeraccounts", this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("User accounts"), page));

    layout->addWidget(makeRecordGrid("UserGrid", page), 1);

    auto *buttons = new QHBoxLayout;
    QPushButton *add = makeButton("Button55", QStringLiteral("Add new.."), page);
    QPushButton *edit = makeButton("Button56", QStringLiteral("Edit"), page);
    QPushButton *remove = makeButton("Button57", QStringLiteral("Delete"), page);
    connect(add, &QPushButton::clicked, this, &MainWindow::addAccount);
    connect(edit, &QPushButton::clicked, this, &MainWindow::editAccount);
    connect(remove, &QPushButton::clicked, this, &MainWindow::deleteAccount);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    QPushButton *protect = makeButton("ProtectPasswordsButton", QStringLiteral("Protect passwords.."), page);
    connect(protect, &QPushButton::clicked, this, [this] { m_accounts->protectPasswords(); });
    buttons->addWidget(protect);
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

// One grid column per kColumnLists row, five in all, which is why the heading spans five columns.
// Row 1 holds each kind's label, row 2 its check list and row 3 its "Select all" button.
QWidget *MainWindow::buildColumnsPage()
{
    QWidget *page = namedPage("StrainColumns", this);
    auto *layout = new QGridLayout(page);
    layout->addWidget(heading(QStringLiteral("Show/hide columns"), page), 0, 0, 1, 5);
    int column = 0;
    for (const shell::ColumnListSpec &spec : shell::kColumnLists) {
        const Kind kind = spec.kind;
        layout->addWidget(new QLabel(s(spec.heading), page), 1, column);
        auto *list = new QListWidget(page);
        list->setObjectName(s(spec.list));
        // Hands the list to m_layout for this kind, before it is placed in the grid.
        m_layout.attachCheckList(kind, list);
        layout->addWidget(list, 2, column);
        QPushButton *all = makeButton(spec.selectAll, QStringLiteral("Select all"), page);
        connect(all, &QPushButton::clicked, this, [this, kind] { selectAllColumns(kind); });
        layout->addWidget(all, 3, column);
        ++column;
    }
    // Only the check-list row grows, so labels and buttons keep their height.
    layout->setRowStretch(2, 1);
    return page;
}

// One button per kImportMainButtons row, each opening the import wizard of its kind. The button
// row stretch keeps the buttons left-aligned, and the page stretch keeps them at the top.
QWidget *MainWindow::buildImportMainPage()
{
    QWidget *page = namedPage("ImportMainPage", this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("What do you want to import?"), page));
    auto *buttons = new QHBoxLayout;
    for (const shell::KindItemSpec &spec : shell::kImportMainButtons) {
        const Kind kind = spec.kind;
        QPushButton *button = makeButton(spec.name, s(spec.caption), page);
        connect(button, &QPushButton::clicked, this, [this, kind] { openImportWizard(kind); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

} // namespace brevanta
