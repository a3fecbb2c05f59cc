#pragma once

#include "browse/gridsetting.h"
#include "browse/recordgrid.h"
#include "data/datamodule.h"

#include <QMainWindow>

#include <memory>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace brevanta
{

class ClickLabel;
class ClientDataset;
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
    void Start();
    // The start-up sequence; runs once.
    void FormShow();
    // Saves the settings when the window goes (only after a start-up).
    void FormDestroy();
    // Client size from App_size.
    void LoadIniFile();
    // Everything that is saved on exit.
    void SaveIniFile();

    // Program-wide state.
    int buildNumber() const { return m_buildNumber; }
    QString loggedInUser() const;
    void SetLoggedInUser(const QString &name);
    QLabel *versionLabel() const { return m_versionLabel; }

    // Rights gates (the session of the logged-in account).
    int GetUserRights() const;
    void SetUserRights(int rights);
    bool CanWrite() const;
    bool CanDelete() const;
    bool IsAdmin() const;
    int GetAdminAccounts();

    // Combo population.
    void PopulateUserCB(QComboBox *cb);
    void PopulateSpeciesCB(KeyedComboBox *cb);
    // The species filter's key: 0 all species, -1 when nothing is selected.
    int speciesKey() const;
    void setSpeciesKey(int key);

    // Pages by objectName.
    void showPage(const QString &name);
    void showSettingsPage(const QString &name);
    QString currentPageName() const;
    QString currentSettingsPageName() const;
    RecordGrid *grid(const QString &name) const;

    // Page commands.
    void StrainMenuButtonClick();
    void OligoMenuButtonClick();
    void PlasmidsMenuButtonClick();
    void AntibodyMenuButtonClick();
    void InventoryMenuButtonClick();
    void SettingsMenuButtonClick();
    void SearchComboboxChange();
    void OpenSpeciesClick();
    void OpenSettingsClick();
    void Showhidecolumns1Click();
    void HideLabelClick();
    void Exit1Click();

    // "Tools" / "Database".
    void Makeacopy1Click();
    void Load1Click();

    // The account page.
    void Button55Click();
    void Button56Click();
    void Button57Click();

    // Record commands (mainwindow_records.cpp): page buttons, "File" / "Create new",
    // the Settings pages' buttons and the grid pop-ups, each handing its kind
    // to the record workflow, whose named operations (CreateNewStrain, ...)
    // records() offers.
    RecordWorkflow &records();
    void CreateNew(Kind kind);
    void EditCurrent(Kind kind);
    void DuplicateMulti(Kind kind);
    // The species pop-up's "Duplicate": the current row alone.
    void DuplicateCurrent(Kind kind);
    void DeleteRecord(Kind kind);
    // "Highlight": the colour mark nValue on the selected rows (AlertStrainMulti
    // and its like) or on the current row (AlertSpecies).
    void AlertMulti(Kind kind, int nValue);
    void Alert(Kind kind, int nValue);

    // Custom lists (mainwindow_custom.cpp).
    void AddToCustom(Kind kind);
    // One record's flag (CustomStrain and its like): 1 on the list, 0 off.
    void CustomFlag(Kind kind, int value, int id);
    void CustomRemove(Kind kind);
    void ClearCustomList(Kind kind);
    void OpenCustomList(Kind kind);
    void CustomButtonClick();
    void GetCustomRecordCount();

    // Print menus (mainwindow_reports.cpp): a page's "Print" button opens its
    // print menu at the mouse pointer; the report commands own the rest.
    void PrintMenu(Kind kind);
    void PrintCustomMenu(Kind kind);
    ReportCommands &reports();

    // Commands of later work: each says plainly that it is not available yet.
    void ImportWizard(Kind kind);
    void SelectAllColumns(Kind kind);
    void SearchEditKeyUp();
    void SpeciesCBChange();
    void GoSqlButtonClick();
    void LaunchTutorialWeb(const QString &path);
    void Aboutus1Click();
    void BrevantaHomepage1Click();
    void UpdateBrevanta1Click();

    // Start-up and shutdown steps of later work, kept in their place.
    void CheckForUpdates(bool reportUpToDate);
    void restoreColumnOrderAndVisibility();
    void restoreColumnWidths();
    void startupSpeciesFilter();
    void clearImportSelectionLabels();
    void FillSearchColumns(int section);
    void AdjustToOSVersion();
    void showWelcomeForm();

    // Browsing: grids, search bar, column layout (mainwindow_browse.cpp, mainwindow_search.cpp).
    GridSetting &columnLayout() { return m_layout; }
    void GridTitleClick(RecordGrid *grid, const QString &field);
    void GridDblClick(RecordGrid *grid, const QPoint &globalPos);
    void SearchEditChange();
    void SearchEditClick();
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
    QWidget *buildImportWizardPage(int spec);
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
    void showKindPage(Kind kind);
    void hidePageTabs();
    // Puts the kind's import wizard back on its introduction page.
    void resetImportWizard(Kind kind);
    void setGridHelpVisible(bool visible);
    void notAvailable(const QString &command);
    void databaseCommand(void (DataModule::*command)(Prompter &));

    DataModule &m_dmod;
    std::unique_ptr<UserAccounts> m_accounts;
    int m_buildNumber = 0;
    bool m_formShown = false;
    bool m_sizeRestored = false;
    bool m_speciesRestored = false;
    bool m_layoutRestored = false;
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
