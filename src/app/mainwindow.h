#pragma once

#include "core/kind.h"

#include <QList>
#include <QMainWindow>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace brevanta
{

class ClickLabel;
class CustomListPage;
class DataModule;
class HelpCommands;
class ImportHost;
class ImportWizards;
class MainMenus;
class PageHost;
class Prompter;
class RecordGrid;
class RecordWorkflow;
class ReportCommands;
class SearchBar;
class SettingsPage;

// The main window assembles the pages and moves between them: the top panel
// with the search bar (SearchBar), the row of page buttons, the page control
// with hidden tabs holding a RecordPage per main kind, the SettingsPage and
// a CustomListPage per kind, and the main menu (MainMenus). It runs the
// start-up, keeps the settings saved on exit, and owns the database commands
// and exit. The commands on records live in the pages.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(DataModule &dmod, QWidget *parent = nullptr);
    ~MainWindow() override;

    DataModule &dmod() const { return m_dmod; }

    // Shows the window and runs its start-up sequence (after the log-in).
    void start();
    // The start-up sequence; runs once.
    void startUp();
    // Saves the settings when the window goes (only after a start-up).
    void saveOnExit();
    // Client size from App_size, fitted to the screens (centred on the primary one).
    void restoreWindowSize();
    // Everything that is saved on exit, in one write.
    void writeSettings();

    QLabel *versionLabel() const { return m_versionLabel; }

    // The parts the pages share, the search bar, the help commands, the imports.
    PageHost &pages() { return *m_host; }
    SearchBar &searchBar() { return *m_searchBar; }
    HelpCommands &help() { return *m_help; }
    ImportWizards &imports() { return *m_imports; }
    RecordWorkflow &records();
    ReportCommands &reports();
    // A grid by its objectName.
    RecordGrid *grid(const QString &name) const;
    // The search bar's species filter key and search kind; its search columns.
    int speciesKey() const;
    int searchKind() const;
    void fillSearchColumns(int section);

    // Pages by objectName.
    void showPage(const QString &name);
    void showSettingsPage(const QString &name);
    QString currentPageName() const;
    QString currentSettingsPageName() const;

    // A kind's page button and "Open" item: its page, search kind and search columns.
    void showKindPage(Kind kind);
    // "Settings": the Settings page on its start page.
    void showSettings();
    void showSpeciesPage();
    void showColumnSettings();
    // The "Custom list" button: the one list with rows, or the menu of lists.
    void showCustomList();
    void openCustomList(Kind kind);
    void updateCustomListCounts();
    void exitProgram();

    // "Tools" / "Database".
    void copyDatabase();
    void changeDatabase();
    void convertDatabaseToUtf8();

    // "Tools" / "Import": the Settings page, the kind's wizard, its introduction page.
    void importRecords(Kind kind);
    // After an import: the kind's record page (inventory: the page button's command).
    void showImportedRecords(Kind kind);
    void clearImportSelectionLabels();

private:
    void watchArrivingRows();
    void buildWindow();
    QWidget *buildTopPanel();
    QWidget *buildButtonRow();
    // A choice of SearchCombobox: the page of that search kind.
    void showSearchKindPage();
    void setGridHelpVisible(bool visible);
    void wireScanner();
    void databaseCommand(void (DataModule::*command)(Prompter &));
    // The kind of the custom list on screen, if one is.
    std::optional<Kind> currentCustomKind() const;

    DataModule &m_dmod;
    MainMenus *m_menus = nullptr;
    std::unique_ptr<PageHost> m_host;
    std::unique_ptr<ImportHost> m_importHost;
    ImportWizards *m_imports = nullptr;
    SearchBar *m_searchBar = nullptr;
    HelpCommands *m_help = nullptr;
    bool m_formShown = false;
    bool m_sizeRestored = false;
    bool m_speciesRestored = false;
    bool m_layoutRestored = false;
    // App_size as stored, and the size it was given to fit the screen.
    QSize m_storedSize;
    QSize m_fittedSize;

    QLabel *m_versionLabel = nullptr;
    QLabel *m_dragColumnLabel = nullptr;
    ClickLabel *m_hideLabel = nullptr;
    QList<QPushButton *> m_kindButtons; // in the order of kKindPages
    QPushButton *m_customButton = nullptr;
    QTabWidget *m_pageControl = nullptr;
    SettingsPage *m_settings = nullptr;
    QList<CustomListPage *> m_customPages;
};

} // namespace brevanta
