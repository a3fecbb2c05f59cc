// The main window's top panel, page buttons and record pages.

#include "app/clicklabel.h"
#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "app/widgetmaking.h"
#include "components/keyedcombobox.h"
#include "core/version.h"
#include "import/importwizards.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{
using ui::makeButton;
using ui::s;

// Makes the widget paint its Window palette colour as a white fill. Without setAutoFillBackground,
// the palette change alone would not be painted.
void whiteBackground(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
}
} // namespace

// Builds the central widget from top to bottom: the top panel, the button row, then the tab
// control that holds every page. The menus, the command wiring and the tab hiding come after it,
// because they look up the popup, pages and grids built here.
void MainWindow::buildWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel());
    layout->addWidget(buildButtonRow());

    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    m_pageControl->setDocumentMode(true);
    // The first four kRecordPages entries become the first tabs, while the inventory page
    // (kRecordPages index 4) is appended after the settings and custom tabs. Tab positions
    // therefore differ from kRecordPages indices, and pages are found by object name in showPage,
    // not by position.
    for (int i = 0; i < 4; ++i)
        m_pageControl->addTab(buildRecordPage(i), s(shell::kindNoun(shell::kRecordPages[i].kind)));
    m_pageControl->addTab(buildSettingsPage(), QStringLiteral("Settings"));
    // Five custom-list pages, one per kCustomPages index from 0 to 4. They all share the same tab
    // caption and are told apart only by their object names.
    for (int i = 0; i < 5; ++i)
        m_pageControl->addTab(buildCustomPage(i), QStringLiteral("Custom list"));
    m_pageControl->addTab(buildRecordPage(4), s(shell::kindNoun(Kind::Inventory)));
    // Stretch factor 1 gives the tab control all of the spare vertical space below the two fixed
    // rows.
    layout->addWidget(m_pageControl, 1);
    setCentralWidget(central);

    // buildCustomPopup must run before wireRecordCommands, which hands *m_customPopup to
    // RecordParts. wireReportCommands looks grids up by name, so all pages must already be built
    // by then.
    buildCustomPopup();
    buildMainMenu();
    wireRecordCommands();
    wireReportCommands();
    hidePageTabs();
}

QWidget *MainWindow::buildTopPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // A fixed height keeps the white header from growing when the window is resized.
    panel->setFixedHeight(113);
    whiteBackground(panel);

    // The "picture" is a styled text label, not an image.
    auto *picture = new QLabel(QStringLiteral("Brevanta"), panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setStyleSheet(QStringLiteral("color:#1d5f8a;font-size:34px;font-weight:bold;padding-left:16px"));

    m_versionLabel = new QLabel(QStringLiteral("version ") + programVersion(), panel);
    m_versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    m_searchEdit = new QLineEdit(panel);
    m_searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    m_searchEdit->setFixedWidth(209);
    m_searchEdit->setFrame(false);
    m_searchEdit->setStyleSheet(QStringLiteral("font-family:Tahoma;font-size:13px;border-bottom:1px solid #999"));
    m_searchCombobox = new QComboBox(panel);
    m_searchCombobox->setObjectName(QStringLiteral("SearchCombobox"));
    m_searchCombobox->setFixedWidth(146);
    m_searchCombobox->addItems({QStringLiteral("strains"), QStringLiteral("oligos"), QStringLiteral("plasmids"),
                                QStringLiteral("antibodies"), QStringLiteral("inventories"),
                                QStringLiteral("custom list")});
    m_searchColumnCB = new QComboBox(panel);
    m_searchColumnCB->setObjectName(QStringLiteral("SearchColumnCB"));
    m_searchColumnCB->setFixedWidth(121);
    m_searchColumnCB->setMaxVisibleItems(20);
    auto *hint = new QLabel(QStringLiteral("Press Enter to search."), panel);
    hint->setObjectName(QStringLiteral("AdvancedSearchLabel"));

    // The free-SQL box and its Go button start hidden. The button is connected to runFreeSql
    // below.
    m_sqlmemo = new QPlainTextEdit(panel);
    m_sqlmemo->setObjectName(QStringLiteral("sqlmemo"));
    m_sqlmemo->setFixedSize(260, 60);
    m_sqlmemo->hide();
    m_goSqlButton = makeButton("GoSqlButton", QStringLiteral("Go"), panel);
    m_goSqlButton->hide();

    auto *search = new QHBoxLayout;
    search->addWidget(m_searchEdit);
    search->addWidget(m_searchCombobox);
    search->addWidget(m_searchColumnCB);
    search->addWidget(hint);
    search->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(m_versionLabel);
    right->addStretch();
    right->addLayout(search);
    // From left to right: the title, a 40px gap, the right column (version above, search row
    // below) taking all stretch, then the SQL box and Go button pinned to the top.
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(picture);
    layout->addSpacing(40);
    layout->addLayout(right, 1);
    layout->addWidget(m_sqlmemo);
    layout->addWidget(m_goSqlButton, 0, Qt::AlignTop);

    wireSearchBar();
    // Picking an item in the kind combobox switches to that kind's page through
    // showSearchKindPage.
    connect(m_searchCombobox, &QComboBox::activated, this, &MainWindow::showSearchKindPage);
    connect(m_goSqlButton, &QPushButton::clicked, this, &MainWindow::runFreeSql);
    return panel;
}

// Adds one 120x54 button per kKindPages entry, then the custom-list and settings buttons after a
// 24px gap, and finally the grid help text with its Hide link on the right.
QWidget *MainWindow::buildButtonRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("ButtonPanel"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        QPushButton *button = makeButton(spec.button, s(spec.caption), row);
        button->setFixedSize(120, 54);
        // The kind is copied into a local so that each button's lambda keeps its own entry's kind.
        const Kind kind = spec.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { showKindPage(kind); });
        layout->addWidget(button);
    }
    layout->addSpacing(24);
    QPushButton *custom = makeButton("CustomButton", QStringLiteral("Custom list"), row);
    custom->setFixedSize(120, 54);
    connect(custom, &QPushButton::clicked, this, &MainWindow::showCustomList);
    layout->addWidget(custom);
    QPushButton *settings = makeButton("SettingsMenuButton", QStringLiteral("Settings"), row);
    settings->setFixedSize(120, 54);
    connect(settings, &QPushButton::clicked, this, &MainWindow::showSettings);
    layout->addWidget(settings);

    m_dragColumnLabel = new QLabel(
        QStringLiteral("Drag a column to change order and click to sort data. Hold CTRL to make multiple selections."),
        row);
    m_dragColumnLabel->setObjectName(QStringLiteral("DragColumnLabel"));
    m_dragColumnLabel->setWordWrap(true);
    m_dragColumnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The Ignored horizontal policy lets the long help text shrink and wrap instead of widening
    // the whole row.
    m_dragColumnLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The help label and this Hide link are the pair that setGridHelpVisible shows and hides
    // together.
    m_hideLabel = new ClickLabel(QStringLiteral("Hide"), row);
    m_hideLabel->setObjectName(QStringLiteral("HideLabel"));
    connect(m_hideLabel, &ClickLabel::clicked, this, &MainWindow::hideGridHelp);
    layout->addWidget(m_dragColumnLabel, 1);
    layout->addWidget(m_hideLabel);
    return row;
}

// index selects a kRecordPages entry and must be within that table; buildWindow passes 0 to 4.
// Only the strain page gets the species filter above its grid.
QWidget *MainWindow::buildRecordPage(int index)
{
    const shell::RecordPageSpec &spec = shell::kRecordPages[index];
    const Kind kind = spec.kind;
    auto *page = new QWidget(this);
    page->setObjectName(s(spec.page));
    auto *layout = new QVBoxLayout(page);

    if (kind == Kind::Strain) {
        // m_speciesCB is set only while building the strain page, and filterBySpecies runs on each
        // of its change signals.
        m_speciesCB = new KeyedComboBox(page);
        m_speciesCB->setObjectName(QStringLiteral("SpeciesCB"));
        m_speciesCB->setMaxVisibleItems(20);
        m_speciesCB->setMinimumWidth(220);
        connect(m_speciesCB, &KeyedComboBox::changed, this, &MainWindow::filterBySpecies);
        auto *filter = new QHBoxLayout;
        filter->addWidget(new QLabel(QStringLiteral("Species:"), page));
        filter->addWidget(m_speciesCB);
        filter->addStretch();
        layout->addLayout(filter);
    }
    layout->addWidget(makeRecordGrid(spec.grid, page), 1);

    // Each button takes its object name from the spec, and its command captures the page's kind.
    layout->addLayout(
        ui::commandRow(page, {
                                 {spec.add, "Add new", [this, kind] { addRecord(kind); }},
                                 {spec.edit, "Edit", [this, kind] { editRecord(kind); }},
                                 {spec.duplicate, "Duplicate", [this, kind] { duplicateSelection(kind); }},
                                 {spec.print, "Print", [this, kind] { printRecords(kind); }},
                                 {spec.remove, "Delete", [this, kind] { deleteRecord(kind); }},
                                 {spec.addCustom, "(+) Custom list", [this, kind] { addToCustomList(kind); }},
                             }));
    // The undo bar comes from m_imports, so makeImportWizards must have run before any record page
    // is built.
    layout->addWidget(m_imports->undoBar(kind));
    return page;
}

// Builds a header, a grid and the Remove, Print and Clear commands, all for
// kCustomPages[index].kind; the index must be within that table.
QWidget *MainWindow::buildCustomPage(int index)
{
    const shell::CustomPageSpec &spec = shell::kCustomPages[index];
    const Kind kind = spec.kind;
    auto *page = new QWidget(this);
    page->setObjectName(s(spec.page));
    auto *layout = new QVBoxLayout(page);
    auto *header = new QLabel(QStringLiteral("Custom list: ") + s(spec.menuCaption), page);
    header->setStyleSheet(QStringLiteral("font-size:16px;font-weight:bold"));
    layout->addWidget(header);
    layout->addWidget(makeRecordGrid(spec.grid, page), 1);

    layout->addLayout(
        ui::commandRow(page, {
                                 {spec.removeButton, "Remove", [this, kind] { removeFromCustomList(kind); }},
                                 {spec.print, "Print", [this, kind] { printCustomList(kind); }},
                                 {spec.clear, "Clear list", [this, kind] { clearCustomList(kind); }},
                             }));
    return page;
}

} // namespace brevanta
