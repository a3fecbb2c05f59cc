/*
 * Builds the main window and runs its life cycle. The constructor creates the menus, the page
 * host, the help commands and the import wizards in that order. buildWindow then lays out the top
 * panel with the search bar, the row of page buttons and a tab control whose tabs are hidden, and
 * wires the label scanner. start shows the window and runs startUp once, which loads the strains
 * and restores size, column layout and species filter, setting a flag after each part. saveOnExit,
 * run from the destructor, writes only the flagged parts, so a failed start-up leaves those stored
 * values alone.
 */
#include "app/mainwindow.h"

#include "app/clicklabel.h"
#include "app/customlistpage.h"
#include "app/helpcommands.h"
#include "app/mainmenus.h"
#include "app/mainwindow_tables.h"
#include "app/pagehost.h"
#include "app/recordpage.h"
#include "app/screenfit.h"
#include "app/searchbar.h"
#include "app/settingspage.h"
#include "app/splashscreen.h"
#include "app/widgetmaking.h"
#include "browse/searchstatements.h"
#include "components/databasetrouble.h"
#include "components/hiddentabs.h"
#include "components/lightground.h"
#include "components/relativefont.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "core/workprogress.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "import/importhost.h"
#include "import/importkinds.h"
#include "import/importwizards.h"
#include "labels/recordfinder.h"
#include "labels/scaninput.h"
#include "users/session.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{
using ui::makeButton;
using ui::s;

// What the import wizards ask of the window: gates, the record pages, the splash.
class WindowImportHost : public ImportHost
{
public:
    // Holds the window by reference. The window owns this host through m_importHost, so the host
    // never outlives it.
    explicit WindowImportHost(MainWindow &fm) : m_fm(fm) {}

    // An import of a kind may begin only if the gate that importGate maps to that kind passes for
    // this data module. A refused gate returns false.
    bool passBeginGate(Kind kind) override { return checkGate(importGate(kind), m_fm.dmod(), prompter()); }
    // Undoing an import removes records, so it asks the same Delete gate that a deletion does.
    bool passUndoGate() override { return checkGate(Gate::Delete, m_fm.dmod(), prompter()); }
    void showRecords(Kind kind) override { m_fm.showImportedRecords(kind); }
    // Removed records change what the custom lists hold, so every count is refreshed; which kind
    // it was does not matter for that.
    void recordsRemoved(Kind) override { m_fm.updateCustomListCounts(); }
    // The splash lives on the stack, so it goes when step returns or throws. An exception from
    // step passes on to the caller.
    void withSplash(const std::function<void()> &step) override
    {
        SplashScreen splash;
        splash.showNow();
        step();
    }

private:
    MainWindow &m_fm;
};

// Hides the tab bar of every tab control under the window, at any depth. Pages are then chosen
// only through showPage, called by the buttons, menus and search kinds.
void hidePageTabs(QWidget *window)
{
    for (QTabWidget *control : window->findChildren<QTabWidget *>())
        hideTabs(control);
}

void whiteBackground(QWidget *w)
{
    setLightGround(w); // white with dark text, also under a dark desktop palette
}
} // namespace

// Order matters here. The menus come first because PageHost takes their custom popup. The page
// host comes before the help commands and wizards that use it. buildWindow creates m_searchBar and
// m_settings, which the connections below need. The lambda given to PageHost reads m_searchBar
// only when it is called, so it can be made before the search bar exists.
MainWindow::MainWindow(DataModule &dmod, QWidget *parent) : QMainWindow(parent), m_dmod(dmod)
{
    setObjectName(QStringLiteral("Fm"));
    setWindowTitle(QStringLiteral("Brevanta Laboratory Manager"));
    m_menus = new MainMenus(*this);
    m_host = std::make_unique<PageHost>(dmod, *this, *m_menus->customPopup(), [this] { return m_searchBar->state(); });
    m_help = new HelpCommands(*m_host, this);
    m_importHost = std::make_unique<WindowImportHost>(*this);
    m_imports = new ImportWizards(m_dmod, *m_importHost, this);
    buildWindow();
    // A first size only; restoreWindowSize replaces it during start-up.
    resize(1300, 667);
    // Refilling the species filter reads the database. A failure is reported here instead of
    // escaping the slot into the event loop.
    connect(&m_dmod, &DataModule::speciesRefreshed, this, [this] {
        try {
            m_searchBar->fillSpeciesFilter();
        } catch (const AppError &e) {
            reportDatabaseError(m_dmod, e, QStringLiteral("Filling the species list"));
        }
    });
    // Other workstations' changes wait while a dialog or menu is open or long
    // work runs: the command under way keeps the rows it works on.
    m_dmod.setFollowGate([] {
        return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && !WorkProgress::anyRunning();
    });
    connect(m_help, &HelpCommands::statementBoxWanted, m_searchBar, &SearchBar::showStatementBox);
    connect(m_settings, &SettingsPage::searchWhileTypingChanged, m_searchBar, &SearchBar::showSearchHint);
    watchArrivingRows();
    // The help command's import request opens the outer Settings page first and then its import
    // page inside it.
    connect(m_help, &HelpCommands::importWanted, this, [this] {
        showPage(QStringLiteral("Settingpage"));
        showSettingsPage(QStringLiteral("ImportMainPage"));
    });
}

MainWindow::~MainWindow()
{
    // The wait notice is set through a static call, so it is process-wide. It is cleared before
    // the window and its splash screens go, and then the settings are saved.
    ClientDataset::setWaitNotice(nullptr);
    saveOnExit();
}

void MainWindow::watchArrivingRows()
{
    // A command that needs rows still to come shows the splash window while
    // it waits for them.
    ClientDataset::setWaitNotice([] {
        // Each wait makes a new splash and hands it back as shared_ptr<void>. The splash lives
        // while the caller holds that pointer, and the converted pointer keeps the SplashScreen
        // deleter.
        auto splash = std::make_shared<SplashScreen>();
        splash->showNow();
        return std::shared_ptr<void>(splash);
    });
    // The custom lists' counts are told when their rows are all there, and
    // again when another workstation's changes were taken in.
    auto countCustomLists = [this] {
        try {
            updateCustomListCounts();
        } catch (const AppError &e) {
            reportDatabaseError(m_dmod, e, QStringLiteral("Counting the custom lists"));
        }
    };
    connect(&m_dmod, &DataModule::allRowsRead, this, countCustomLists);
    connect(&m_dmod, &DataModule::othersFollowed, this, countCustomLists);
    connect(&m_dmod, &DataModule::readFailed, this,
            [this](const AppError &e) { reportDatabaseError(m_dmod, e, QStringLiteral("Reading the records")); });
}

void MainWindow::start()
{
    // The window is shown before the start-up sequence, so the sequence's splash and prompts come
    // up over it.
    show();
    startUp();
}

void MainWindow::startUp()
{
    // m_formShown stops a second run. saveOnExit reads the same flag, so setting it here means the
    // exit save happens even if the sequence later fails.
    if (m_formShown)
        return;
    m_formShown = true;

    if (readBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup")))
        m_help->checkForUpdates(false);
    // The splash is held by unique_ptr so that each way out can drop it with reset before a
    // message box appears.
    auto splash = std::make_unique<SplashScreen>();
    splash->showNow();
    hidePageTabs(this);
    // The strain page is the first page on screen.
    showPage(QStringLiteral("Strainpage"));
    m_imports->showIntros();
    setGridHelpVisible(readBoolSetting(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
    try {
        // The strains as the stored species filter chooses them, read from
        // the first row on; the first rows of each list now, the rest while
        // the window is in use.
        m_dmod.query(Kind::Strain)
            ->setSql(SearchStatements::searchAllColumns(
                readIntSetting(QStringLiteral("Species"), QStringLiteral("id"), 0), 0, QString()));
        m_dmod.loadFirstRows();
        restoreWindowSize();
        // Each restored flag is set only after its part has succeeded. An AppError thrown earlier
        // leaves the flag false, and writeSettings then keeps the stored value.
        m_sizeRestored = true;
        // Column order and visibility are restored before the species filter is filled, and the
        // widths after it.
        m_host->columnLayout().restoreOrderAndVisibility();
        m_searchBar->fillSpeciesFilter();
        m_host->columnLayout().restoreWidths();
        // From here on the layout on screen is the stored one, so it is saved on exit.
        m_layoutRestored = true;
        m_searchBar->setSearchKind(0);
        // The species id is the same stored one (default 0) that chose the strain query above, so
        // the filter matches the rows read.
        m_searchBar->setSpeciesKey(readIntSetting(QStringLiteral("Species"), QStringLiteral("id"), 0));
        m_speciesRestored = true;
        m_searchBar->applySpeciesFilter();
        clearImportSelectionLabels();
        fillSearchColumns(0);
    } catch (const AppError &e) {
        // The rest of the sequence does not run; the splash window goes.
        splash.reset();
        // The message gives the database path with the platform's separators, followed by the
        // error's own text.
        prompter().error(QStringLiteral("Brevanta could not load the database \"%1\".\n\n%2")
                             .arg(QDir::toNativeSeparators(m_dmod.databasePath()), e.message()));
        return;
    }
    // The title changes only once the database has loaded.
    setWindowTitle(QStringLiteral("Brevanta Manager"));
    // A session that stops the start-up ends the sequence with a message. The window stays open,
    // but the platform adjustment and the welcome window are skipped.
    if (session().stopsStartup()) {
        splash.reset();
        prompter().message(QStringLiteral("User rights not defined."));
        return;
    }
    m_help->adjustToPlatform();
    // The splash goes before the welcome window can appear.
    splash.reset();
    if (readBoolSetting(QStringLiteral("Welcome"), QStringLiteral("tutorial")))
        m_help->showWelcome();
}

void MainWindow::saveOnExit()
{
    if (!m_formShown)
        return; // never started (log-in cancelled): nothing of this run to keep
    // The flag is cleared first, so a second call writes nothing.
    m_formShown = false;
    // A failed write is only shown. This runs from the destructor, where an escaping exception
    // would end the program.
    try {
        writeSettings();
    } catch (const AppError &e) {
        prompter().error(e.message());
    }
}

void MainWindow::restoreWindowSize()
{
    // 1200 by 700 are the defaults passed to the reader for a missing App_size.
    m_storedSize = QSize(readExtentSetting(QStringLiteral("App_size"), QStringLiteral("Width"), 1200),
                         readExtentSetting(QStringLiteral("App_size"), QStringLiteral("Height"), 700));
    resize(m_storedSize);
    // Without a primary screen, the stored size stays and no placement is done. m_fittedSize then
    // stays invalid, so writeSettings saves the current size.
    const QScreen *primary = QApplication::primaryScreen();
    if (!primary)
        return;
    // Centred on the primary screen, and inside the screens' available areas:
    // a size stored on a larger screen (or the default on a small laptop or
    // at 150% scaling) is reduced to fit.
    const QSize frame = frameGeometry().size() - size();
    QRect wanted(QPoint(), size() + frame);
    wanted.moveCenter(primary->availableGeometry().center());
    // The primary screen's area comes first, then every other screen's, in the order QApplication
    // lists them.
    QList<QRect> areas{primary->availableGeometry()};
    for (const QScreen *screen : QApplication::screens())
        if (screen != primary)
            areas.append(screen->availableGeometry());
    const QRect placed = fitToScreens(wanted, areas);
    resize(placed.size() - frame);
    move(placed.topLeft());
    // Remembered so that writeSettings can tell whether the user changed the size after the fit.
    m_fittedSize = size();
}

void MainWindow::writeSettings()
{
    // What a failed start-up did not restore is left as it is stored.
    // Everything goes to the file in one write.
    QVector<SettingsFile::Entry> entries;
    if (m_sizeRestored) {
        // A size reduced to fit this screen and left so by the user keeps the
        // stored one for a larger screen next time.
        const QSize kept = size() == m_fittedSize ? m_storedSize : size();
        entries.append({QStringLiteral("App_size"), QStringLiteral("Width"), QString::number(kept.width())});
        entries.append({QStringLiteral("App_size"), QStringLiteral("Height"), QString::number(kept.height())});
    }
    // The species key is saved only if start-up got as far as restoring it.
    if (m_speciesRestored)
        entries.append({QStringLiteral("Species"), QStringLiteral("id"), QString::number(speciesKey())});
    if (m_layoutRestored)
        entries += m_host->columnLayout().layoutEntries();
    // Written on every save, because setGridHelpVisible runs before the part of start-up that can
    // fail.
    entries.append({QStringLiteral("HelpLabel"), QStringLiteral("GridHelp"),
                    m_dragColumnLabel->isHidden() ? QStringLiteral("0") : QStringLiteral("1")});
    // One call for all entries, so the file is written once.
    settings().writeMany(entries);
}

void MainWindow::buildWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel());
    layout->addWidget(buildButtonRow());

    // Tab order: four record pages, then Settings, then one custom list page per kCustomPages
    // entry, and last the fifth record page.
    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    m_pageControl->setDocumentMode(true);
    // Only the strain page gets the search bar's species filter as its header. Each page gets the
    // import undo bar of its own kind, and its tab title is that kind's noun.
    const auto addRecordPage = [this](const shell::RecordPageSpec &spec) {
        QWidget *header = spec.kind == Kind::Strain ? m_searchBar->speciesFilter() : nullptr;
        m_pageControl->addTab(new RecordPage(spec, *m_host, header, m_imports->undoBar(spec.kind), this),
                              s(shell::kindNoun(spec.kind)));
    };
    // Inventory comes last, after the custom pages.
    for (int i = 0; i < 4; ++i)
        addRecordPage(shell::kRecordPages[i]);
    m_settings = new SettingsPage(*m_host, *m_imports, this, this);
    m_pageControl->addTab(m_settings, QStringLiteral("Settings"));
    for (const shell::CustomPageSpec &spec : shell::kCustomPages) {
        // m_customPages keeps the custom pages in the order of kCustomPages.
        m_customPages.append(new CustomListPage(spec, *m_host, this));
        m_pageControl->addTab(m_customPages.last(), QStringLiteral("Custom list"));
    }
    addRecordPage(shell::kRecordPages[4]);
    layout->addWidget(m_pageControl, 1);
    setCentralWidget(central);

    // The main menu is built once every page exists. Tabs are hidden after the last page is added,
    // and the scanner is wired last because it needs the search bar's edit.
    m_menus->buildMainMenu();
    hidePageTabs(this);
    wireScanner();
}

// A scanned label code goes to its record's page and row, and after a
// setting opens its edit dialog.
void MainWindow::wireScanner()
{
    RecordFinder::Hooks scan;
    scan.showPage = [this](Kind kind) { showKindPage(kind); };
    // For a strain, the species filter switches to the scanned record's species first. The search
    // text is then cleared with the edit's signals blocked, so the clear itself sends no change
    // signal, and exactly one search follows.
    scan.showAll = [this](Kind kind, int speciesId) {
        if (kind == Kind::Strain)
            m_searchBar->setSpeciesKey(speciesId);
        const QSignalBlocker quiet(m_searchBar->searchEdit());
        m_searchBar->searchEdit()->clear();
        m_searchBar->search();
    };
    scan.editCurrent = [this](Kind kind) { m_host->records().editCurrent(kind); };
    auto *finder = new RecordFinder(m_dmod, scan, this);
    // The scanner watches the search edit. Each code it reads goes to the finder's go, and its
    // largest key gap comes from Scanner/KeyGap.
    auto *scanner = new ScanInput(this, m_searchBar->searchEdit(), this);
    scanner->setMaxGap(readIntSetting(QStringLiteral("Scanner"), QStringLiteral("KeyGap"), ScanInput::kDefaultGap));
    connect(scanner, &ScanInput::scanned, finder, &RecordFinder::go);
}

QWidget *MainWindow::buildTopPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // At least 113 pixels, or seven text lines of the panel's font if that is taller. Example: a
    // 19-pixel line gives 133.
    panel->setFixedHeight(std::max(113, 7 * panel->fontMetrics().height()));
    whiteBackground(panel);

    auto *picture = new QLabel(QStringLiteral("Brevanta"), panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setStyleSheet(QStringLiteral("color:#1d5f8a;padding-left:16px"));
    setRelativeFont(picture, 2.6);

    m_versionLabel = new QLabel(QStringLiteral("version ") + programVersion(), panel);
    m_versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // The search bar is created here, inside buildWindow, so the constructor's connections that
    // follow can use it. Its callback reports which custom list is on screen.
    m_searchBar = new SearchBar(*m_host, panel, [this] { return currentCustomKind(); });
    // Choosing a search kind opens the page of that kind.
    connect(m_searchBar, &SearchBar::kindChosen, this, &MainWindow::showSearchKindPage);

    // The right-hand column holds the version at the top and the search row at the bottom. The
    // statement box and the Go button follow it, the button aligned to the top.
    auto *right = new QVBoxLayout;
    right->addWidget(m_versionLabel);
    right->addStretch();
    right->addLayout(m_searchBar->searchRow());
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(picture);
    layout->addSpacing(40);
    layout->addLayout(right, 1);
    layout->addWidget(m_searchBar->statementBox());
    layout->addWidget(m_searchBar->goButton(), 0, Qt::AlignTop);
    return panel;
}

namespace
{
// A page button: 120 by 54 at the design font, larger with a larger font.
QSize largeButtonSize(const QPushButton &button)
{
    const QFontMetrics fm = button.fontMetrics();
    // Example: a caption 90 pixels wide with 7-pixel average characters needs 118 pixels, so the
    // width stays 120. A 13-pixel line gives 39, so the height stays 54.
    return QSize(std::max(120, fm.horizontalAdvance(button.text()) + 4 * fm.averageCharWidth()),
                 std::max(54, 3 * fm.height()));
}
} // namespace

QWidget *MainWindow::buildButtonRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("ButtonPanel"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    // One button per kKindPages entry, appended to m_kindButtons in the same order. The kind is
    // copied out of the spec so the lambda holds the value itself.
    for (const shell::KindPageSpec &spec : shell::kKindPages) {
        QPushButton *button = makeButton(spec.button, s(spec.caption), row);
        button->setToolTip(QStringLiteral("Show the %1").arg(s(spec.caption).toLower()));
        button->setFixedSize(largeButtonSize(*button));
        const Kind kind = spec.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { showKindPage(kind); });
        layout->addWidget(button);
        m_kindButtons.append(button);
    }
    layout->addSpacing(24);
    // The object name CustomButton is what showSearchKindPage looks up to give this button focus.
    m_customButton = makeButton("CustomButton", QStringLiteral("Custom list"), row);
    m_customButton->setToolTip(QStringLiteral("Show a custom list: the records gathered with (+)"));
    m_customButton->setFixedSize(largeButtonSize(*m_customButton));
    connect(m_customButton, &QPushButton::clicked, this, &MainWindow::showCustomList);
    layout->addWidget(m_customButton);
    QPushButton *settings = makeButton("SettingsMenuButton", QStringLiteral("Settings"), row);
    settings->setToolTip(QStringLiteral("Show the settings: locations, antibiotics, species, user accounts, "
                                        "columns and import"));
    settings->setFixedSize(largeButtonSize(*settings));
    connect(settings, &QPushButton::clicked, this, &MainWindow::showSettings);
    layout->addWidget(settings);

    m_dragColumnLabel = new QLabel(
        QStringLiteral("Drag a column to change order and click to sort data. Hold CTRL to make multiple selections."),
        row);
    m_dragColumnLabel->setObjectName(QStringLiteral("DragColumnLabel"));
    m_dragColumnLabel->setWordWrap(true);
    m_dragColumnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An Ignored horizontal policy lets the long, wrapped help text take whatever width the
    // buttons leave, instead of widening the row.
    m_dragColumnLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_hideLabel = new ClickLabel(QStringLiteral("Hide"), row);
    m_hideLabel->setObjectName(QStringLiteral("HideLabel"));
    // Hide hides the grid help. The label's hidden state is what writeSettings stores as GridHelp.
    connect(m_hideLabel, &ClickLabel::clicked, this, [this] { setGridHelpVisible(false); });
    layout->addWidget(m_dragColumnLabel, 1);
    layout->addWidget(m_hideLabel);
    return row;
}

} // namespace brevanta
