// The main menu and the custom-list menu.

#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "records/recordworkflow.h"

#include "app/widgetmaking.h"
#include <QMenu>
#include <QMenuBar>

namespace brevanta
{

namespace
{
using ui::s;

// Creates a titled menu whose own action is named after the menu plus "Item". This gives the menu
// and its entry in the parent different object names.
QMenu *addMenu(QWidget *parent, const char *name, const char *caption)
{
    auto *menu = new QMenu(s(caption), parent);
    menu->setObjectName(s(name));
    menu->menuAction()->setObjectName(s(name) + QStringLiteral("Item"));
    return menu;
}

// Adds a named action whose triggered signal runs fn. Using the menu as the connection context
// ends the connection when the menu is destroyed. A null shortcut leaves the action without one.
template <typename Fn>
QAction *addItem(QMenu *menu, const char *name, const char *caption, Fn &&fn, const char *shortcut = nullptr)
{
    QAction *action = menu->addAction(s(caption));
    action->setObjectName(s(name));
    if (shortcut)
        action->setShortcut(QKeySequence(s(shortcut)));
    QObject::connect(action, &QAction::triggered, menu, std::forward<Fn>(fn));
    return action;
}
} // namespace

// The order of the addMenu calls sets the menu bar order: File, Tools, Open, Video tutorials,
// Help.
void MainWindow::buildMainMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = addMenu(bar, "File1", "File");
    QMenu *create = addMenu(file, "Createnew1", "Create new");
    // Adds one Create new item per kCreateItems entry, each with its own optional shortcut, all
    // leading to addRecord.
    for (const shell::CreateItemSpec &spec : shell::kCreateItems) {
        const Kind kind = spec.kind;
        addItem(
            create, spec.item, spec.caption, [this, kind] { addRecord(kind); }, spec.shortcut);
    }
    file->addMenu(create);
    file->addSeparator();
    addItem(
        file, "Exit1", "Exit", [this] { exitProgram(); }, "Ctrl+Q");
    bar->addMenu(file);

    QMenu *tools = addMenu(bar, "Tools1", "Tools");
    QMenu *import = addMenu(tools, "Import1", "Import");
    // Import items go through importRecords, which switches to the settings tab before showing the
    // kind's wizard.
    for (const shell::KindItemSpec &spec : shell::kImportItems) {
        const Kind kind = spec.kind;
        addItem(import, spec.name, spec.caption, [this, kind] { importRecords(kind); });
    }
    tools->addMenu(import);
    QMenu *database = addMenu(tools, "Database1", "Database");
    addItem(database, "Makeacopy1", "Make a copy..", [this] { copyDatabase(); });
    addItem(database, "Load1", "Change database..", [this] { changeDatabase(); });
    addItem(database, "ConvertToUtf81", "Convert to UTF-8..", [this] { convertDatabaseToUtf8(); });
    tools->addMenu(database);
    addItem(tools, "Showhidecolumns1", "Show/hide columns", [this] { showColumnSettings(); });
    // History: the deleted records of every kind, restore and purge.
    addItem(tools, "DeletedRecords1", "Deleted records..", [this] { records().showDeletedRecords(); });
    bar->addMenu(tools);

    QMenu *open = addMenu(bar, "Open1", "Open");
    for (const shell::KindItemSpec &spec : shell::kOpenItems) {
        const Kind kind = spec.kind;
        addItem(open, spec.name, spec.caption, [this, kind] { showKindPage(kind); });
    }
    addItem(open, "OpenSpecies1", "Species", [this] { showSpeciesPage(); });
    addItem(open, "OpenSettings1", "Settings", [this] { showSettings(); });
    bar->addMenu(open);

    QMenu *tutorials = addMenu(bar, "Videotutorials1", "Video tutorials");
    // Each tutorial path is converted to a QString once and owned by its lambda. separatorAfter
    // puts a divider right after that entry.
    for (const shell::TutorialSpec &spec : shell::kTutorials) {
        const QString path = s(spec.path);
        addItem(tutorials, spec.item, spec.caption, [this, path] { openTutorial(path); });
        if (spec.separatorAfter)
            tutorials->addSeparator();
    }
    bar->addMenu(tutorials);

    QMenu *help = addMenu(bar, "Help1", "Help");
    addItem(help, "Aboutus1", "About us", [this] { showAbout(); });
    addItem(help, "BrevantaHomepage1", "Visit us on Internet", [this] { openHomepage(); });
    addItem(help, "UpdateBrevanta1", "Check for updates", [this] { checkForUpdates(true); });
    bar->addMenu(help);
}

// Adds one popup item per kCustomPages entry, each opening that kind's custom list. The record
// wiring refreshes the list counts each time this popup is about to show.
void MainWindow::buildCustomPopup()
{
    m_customPopup = new QMenu(this);
    m_customPopup->setObjectName(QStringLiteral("CustomPopup"));
    for (const shell::CustomPageSpec &spec : shell::kCustomPages) {
        const Kind kind = spec.kind;
        addItem(m_customPopup, spec.menuItem, spec.menuCaption, [this, kind] { openCustomList(kind); });
    }
}

} // namespace brevanta
