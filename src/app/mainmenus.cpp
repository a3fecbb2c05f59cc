/*
 * Builds the main window's menu bar and the custom-list popup from the shell tables. Each item is
 * a lambda that calls a command of the window, its record workflow or its help commands. Menus and
 * items take their object names from the tables, and the bar gets its mnemonics last, once every
 * caption is in place.
 */
#include "app/mainmenus.h"

#include "app/helpcommands.h"
#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "app/widgetmaking.h"
#include "components/mnemonics.h"
#include "records/recordworkflow.h"

#include <QMenu>
#include <QMenuBar>

namespace brevanta
{

namespace
{
using ui::s;

QMenu *addMenu(QWidget *parent, const char *name, const char *caption)
{
    auto *menu = new QMenu(s(caption), parent);
    menu->setObjectName(s(name));
    // The menu's own action gets the name plus "Item", so a menu and the item that opens it have
    // distinct names, for example "File1" and "File1Item".
    menu->menuAction()->setObjectName(s(name) + QStringLiteral("Item"));
    return menu;
}

template <typename Fn>
QAction *addItem(QMenu *menu, const char *name, const char *caption, Fn &&fn, const char *shortcut = nullptr)
{
    QAction *action = menu->addAction(s(caption));
    action->setObjectName(s(name));
    if (shortcut)
        action->setShortcut(QKeySequence(s(shortcut)));
    // The menu is the context object, so the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, std::forward<Fn>(fn));
    return action;
}
} // namespace

MainMenus::MainMenus(MainWindow &window) : QObject(&window), m_window(window)
{
    m_customPopup = new QMenu(&window);
    m_customPopup->setObjectName(QStringLiteral("CustomPopup"));
    MainWindow *w = &m_window;
    for (const shell::CustomPageSpec &spec : shell::kCustomPages) {
        // Each lambda copies the kind by value, so every item opens its own list rather than the
        // loop's last one.
        const Kind kind = spec.kind;
        addItem(m_customPopup, spec.menuItem, spec.menuCaption, [w, kind] { w->openCustomList(kind); });
    }
    // Runs the window's count update every time just before the popup opens.
    connect(m_customPopup, &QMenu::aboutToShow, this, [w] { w->updateCustomListCounts(); });
}

void MainMenus::buildMainMenu()
{
    MainWindow *w = &m_window;
    QMenuBar *bar = w->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = addMenu(bar, "File1", "File");
    QMenu *create = addMenu(file, "Createnew1", "Create new");
    for (const shell::CreateItemSpec &spec : shell::kCreateItems) {
        const Kind kind = spec.kind;
        addItem(
            create, spec.item, spec.caption, [w, kind] { w->records().create(kind); }, spec.shortcut);
    }
    file->addMenu(create);
    file->addSeparator();
    addItem(
        file, "Exit1", "Exit", [w] { w->exitProgram(); }, "Ctrl+Q");
    bar->addMenu(file);

    QMenu *tools = addMenu(bar, "Tools1", "Tools");
    QMenu *import = addMenu(tools, "Import1", "Import");
    for (const shell::KindItemSpec &spec : shell::kImportItems) {
        const Kind kind = spec.kind;
        addItem(import, spec.name, spec.caption, [w, kind] { w->importRecords(kind); });
    }
    tools->addMenu(import);
    QMenu *database = addMenu(tools, "Database1", "Database");
    addItem(database, "Makeacopy1", "Make a copy..", [w] { w->copyDatabase(); });
    addItem(database, "Load1", "Change database..", [w] { w->changeDatabase(); });
    addItem(database, "ConvertToUtf81", "Convert to UTF-8..", [w] { w->convertDatabaseToUtf8(); });
    tools->addMenu(database);
    addItem(tools, "Showhidecolumns1", "Show/hide columns", [w] { w->showColumnSettings(); });
    // The deleted records of every kind, restore and purge.
    addItem(tools, "DeletedRecords1", "Deleted records..", [w] { w->records().showDeletedRecords(); });
    bar->addMenu(tools);

    QMenu *open = addMenu(bar, "Open1", "Open");
    for (const shell::KindItemSpec &spec : shell::kOpenItems) {
        const Kind kind = spec.kind;
        addItem(open, spec.name, spec.caption, [w, kind] { w->showKindPage(kind); });
    }
    addItem(open, "OpenSpecies1", "Species", [w] { w->showSpeciesPage(); });
    addItem(open, "OpenSettings1", "Settings", [w] { w->showSettings(); });
    bar->addMenu(open);

    HelpCommands *help = &w->help();
    QMenu *tutorials = addMenu(bar, "Videotutorials1", "Video tutorials");
    for (const shell::TutorialSpec &spec : shell::kTutorials) {
        // The tutorial path is converted to QString once here and copied into the item's lambda.
        const QString path = s(spec.path);
        addItem(tutorials, spec.item, spec.caption, [help, path] { help->openTutorial(path); });
        // A table row can close a group with a separator after its item.
        if (spec.separatorAfter)
            tutorials->addSeparator();
    }
    bar->addMenu(tutorials);

    QMenu *helpMenu = addMenu(bar, "Help1", "Help");
    addItem(helpMenu, "Aboutus1", "About us", [help] { help->showAbout(); });
    addItem(helpMenu, "BrevantaHomepage1", "Visit us on Internet", [help] { help->openHomepage(); });
    // From the menu, the update check reports even when the program is up to date.
    addItem(helpMenu, "UpdateBrevanta1", "Check for updates", [w, help] { help->checkForUpdates(true); });
    bar->addMenu(helpMenu);
    // Runs last, after every menu and item exists, so all captions get their mnemonics together.
    addMnemonics(*bar);
}

} // namespace brevanta
