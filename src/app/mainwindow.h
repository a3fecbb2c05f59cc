#pragma once

#include "app/welcomewindow.h"
#include "browse/gridsetting.h"
#include "browse/recordgrid.h"
#include "data/datamodule.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStyle;
class QTabWidget;
class QTableView;

namespace brevanta
{

class ClickLabel;
class ClientDataset;
class ImportHost;
class ImportWizards;
class Prompter;
class RecordWorkflow;
class ReportCommands;
class KeyedComboBox;
class UserAccounts;

// The main window: the top panel with the search bar, the row of page
// buttons, the page control with hidden tabs and the main menu. It holds the
// handlers of every command; each forwards in a line or two to the module
// that owns the behaviour. Widgets carry their design names as objectName.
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

    // Program-wide state. The logged-in account and its rights are the session's (users/session.h).
    QLabel *versionLabel() const { return m_versionLabel; }

    // The species filter's key: 0 all species, -1 when nothing is selected.
    int speciesKey() const;
    void setSpeciesKey(int key);

    // Pages by objectName.
    void showPage(const QString &name);
    void showSettingsPage(const QString &name);
    QString currentPageName() const;
    QString currentSettingsPageName() const;
    RecordGrid *grid(const QString &name) const;

    // Page commands (mainwindow_commands.cpp).
    // A kind's page button and "Open" item: its page, search kind and search columns.
    void showKindPage(Kind kind);
    // "Settings": the Settings page on its start page.
    void showSettings();
    // A choice of SearchCombobox: the page of that search kind.
    void showSearchKindPage();
    void showSpeciesPage();
    void showColumnSettings();
    void hideGridHelp();
    void exitProgram();

    // "Tools" / "Database".
    void copyDatabase();
    void changeDatabase();
    void convertDatabaseToUtf8();

    // The account page.
    void addAccount();
    void editAccount();
    void deleteAccount();

    // Record commands (mainwindow_records.cpp): page buttons, "File" / "Create new",
    // the Settings pages' buttons and the grid pop-ups, each handing its kind
    // to the record workflow that records() offers.
    RecordWorkflow &records();
    void addRecord(Kind kind);
    void editRecord(Kind kind);
    void duplicateSelection(Kind kind);
    // The species pop-up's "Duplicate": the current row alone.
    void duplicateCurrent(Kind kind);
    void deleteRecord(Kind kind);
    // "Highlight": the colour mark nValue on the selected rows or on the current row.
    void markSelection(Kind kind, int nValue);
    void markCurrent(Kind kind, int nValue);

    // Custom lists (mainwindow_custom.cpp).
    void addToCustomList(Kind kind);
    void removeFromCustomList(Kind kind);
    void clearCustomList(Kind kind);
    void openCustomList(Kind kind);
    // The "Custom list" button: the one list with rows, or the menu of lists.
    void showCustomList();
    void updateCustomListCounts();

    // Import wizards (mainwindow_import.cpp). "Tools" / "Import": the Settings
    // page, the kind's wizard, its introduction page.
    void importRecords(Kind kind);
    // The buttons under "What do you want to import?": the kind's wizard, put
    // on its introduction page except the strain wizard, which stays where it
    // was left.
    void openImportWizard(Kind kind);
    // After an import: the kind's record page (inventory: the page button's command).
    void showImportedRecords(Kind kind);
    ImportWizards &imports() { return *m_imports; }

    // Print menus (mainwindow_reports.cpp): a page's "Print" button opens its
    // print menu at the mouse pointer; the report commands own the rest.
    void printRecords(Kind kind);
    void printCustomList(Kind kind);
    ReportCommands &reports();
    // "Video tutorials" and "Help" (mainwindow_help.cpp).
    void openTutorial(const QString &path);
    void showAbout();
    void openHomepage();
    // At start-up (reportUpToDate false) and from "Check for updates" (true).
    void checkForUpdates(bool reportUpToDate);
    // Reveals sqlmemo and "Go" until the program ends (the about box's Label1).
    void showStatementBox();
    // The welcome window while it is open.
    WelcomeWindow *welcomeForm() const { return m_welcomeForm; }

    // Start-up steps, in the order the start-up runs them.
    void restoreColumnOrderAndVisibility();
    void restoreColumnWidths();
    void applySpeciesFilter();
    void clearImportSelectionLabels();
    void fillSearchColumns(int section);
    // The grids' classic look on systems that draw their themes badly.
    void adjustToPlatform();
    // The adjustment for a system of that name.
    void adjustToPlatform(const QString &osName);
    void showWelcome();

    // Browsing: grids, search bar, column layout (mainwindow_browse.cpp, mainwindow_search.cpp).
    GridSetting &columnLayout() { return m_layout; }
    void selectAllColumns(Kind kind);
    // A grid's title click: its rows sorted by that column.
    void sortByColumn(RecordGrid *grid, const QString &field);
    void showGridPopup(RecordGrid *grid, const QPoint &globalPos);
    // Enter in the search box: the search of the search kind and column.
    void search();
    void searchTextChanged();
    void clearSearchHint();
    void filterBySpecies();
    // "Go" beside the free-SQL box (administrators only).
    void runFreeSql();
    // The search kind: the item of SearchCombobox (0 strains .. 4 inventories, 5 custom list).
    int searchKind() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Builders (mainwindow_layout.cpp, mainwindow_settings.cpp, mainwindow_menus.cpp).
    void buildWindow();
    QWidget *buildTopPanel();
    QWidget *buildButtonRow();
    QWidget *buildRecordPage(int spec);
    QWidget *buildCustomPage(int spec);
    QWidget *buildSettingsPage();
    QWidget *buildStartPage();
    QWidget *buildReferencePage(int spec);
    QWidget *buildUserAccountsPage();
    QWidget *buildColumnsPage();
    QWidget *buildImportMainPage();
    void buildMainMenu();
    void buildCustomPopup();
    // A grid of the grid table, registered with the column layout and wired to its handlers.
    RecordGrid *makeRecordGrid(const char *name, QWidget *parent);
    void wireSearchBar();
    // The record workflow, the custom lists and the grids' pop-up menus (mainwindow_records.cpp).
    void wireRecordCommands();
    // The custom grids' right click opens their print menus (mainwindow_reports.cpp).
    void wireReportCommands();
    void buildRecordPopup(Kind kind);
    void markRows(Kind kind, const QList<int> &ids, int nValue);
    // The species filter's items from the species table.
    void fillSpeciesFilter();
    void hidePageTabs();
    // Puts the kind's import wizard back on its introduction page.
    void resetImportWizard(Kind kind);
    void makeImportWizards();
    void setGridHelpVisible(bool visible);
    void databaseCommand(void (DataModule::*command)(Prompter &));

    DataModule &m_dmod;
    std::unique_ptr<UserAccounts> m_accounts;
    std::unique_ptr<ImportHost> m_importHost;
    ImportWizards *m_imports = nullptr;
    bool m_formShown = false;
    bool m_sizeRestored = false;
    bool m_speciesRestored = false;
    bool m_layoutRestored = false;
    // App_size as stored, and the size it was given to fit the screen.
    QSize m_storedSize;
    QSize m_fittedSize;
    GridSetting m_layout;

    QLabel *m_versionLabel = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QComboBox *m_searchCombobox = nullptr;
    QComboBox *m_searchColumnCB = nullptr;
    QPlainTextEdit *m_sqlmemo = nullptr;
    QPushButton *m_goSqlButton = nullptr;
    QLabel *m_dragColumnLabel = nullptr;
    ClickLabel *m_hideLabel = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QTabWidget *m_settingsPageControl = nullptr;
    KeyedComboBox *m_speciesCB = nullptr;
    QMenu *m_customPopup = nullptr;
    QPointer<WelcomeWindow> m_welcomeForm;
    QStyle *m_classicStyle = nullptr; // the grids' classic look, once needed

    // The record workflow with its context and the custom lists (mainwindow_records.cpp).
    struct RecordParts;
    struct RecordPartsDeleter {
        void operator()(RecordParts *parts) const;
    };
    std::unique_ptr<RecordParts, RecordPartsDeleter> m_recordParts;
    struct ReportsDeleter {
        void operator()(ReportCommands *reports) const;
    };
    std::unique_ptr<ReportCommands, ReportsDeleter> m_reports;
};

} // namespace brevanta
