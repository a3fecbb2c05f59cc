#include "app/mainwindow.h"

#include "app/clicklabel.h"
#include "app/mainwindow_tables.h"
#include "app/screenfit.h"
#include "app/splashscreen.h"
#include "components/databasetrouble.h"
#include "components/hiddentabs.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "import/importhost.h"
#include "import/importwizards.h"
#include "users/logindialog.h"
#include "users/session.h"
#include "users/useraccounts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

namespace brevanta
{

MainWindow::MainWindow(DataModule &dmod, QWidget *parent)
    : QMainWindow(parent), m_dmod(dmod), m_accounts(std::make_unique<UserAccounts>(dmod, this))
{
    setObjectName(QStringLiteral("Fm"));
    setWindowTitle(QStringLiteral("Brevanta Laboratory Manager"));
    makeImportWizards();
    buildWindow();
    resize(1300, 667);
    connect(&m_dmod, &DataModule::speciesRefreshed, this, [this] {
        try {
            fillSpeciesFilter();
        } catch (const AppError &e) {
            reportDatabaseError(m_dmod, e, QStringLiteral("Filling the species list"));
        }
    });
}

MainWindow::~MainWindow()
{
    saveOnExit();
}

void MainWindow::start()
{
    show();
    startUp();
}

void MainWindow::startUp()
{
    if (m_formShown)
        return;
    m_formShown = true;

    if (readBoolSetting(QStringLiteral("Updates"), QStringLiteral("startup")))
        checkForUpdates(false);
    auto splash = std::make_unique<SplashScreen>();
    splash->showNow();
    hidePageTabs();
    showPage(QStringLiteral("Strainpage"));
    m_imports->showIntros();
    setGridHelpVisible(readBoolSetting(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
    try {
        m_dmod.loadData();
        restoreWindowSize();
        m_sizeRestored = true;
        restoreColumnOrderAndVisibility();
        fillSpeciesFilter();
        restoreColumnWidths();
        m_searchCombobox->setCurrentIndex(0);
        setSpeciesKey(readIntSetting(QStringLiteral("Species"), QStringLiteral("id"), 0));
        m_speciesRestored = true;
        applySpeciesFilter();
        clearImportSelectionLabels();
        fillSearchColumns(0);
        updateCustomListCounts();
    } catch (const AppError &e) {
        // The rest of the sequence does not run; the splash window goes.
        splash.reset();
        prompter().error(QStringLiteral("Brevanta could not load the database \"%1\".\n\n%2")
                             .arg(QDir::toNativeSeparators(m_dmod.databasePath()), e.message()));
        return;
    }
    setWindowTitle(QStringLiteral("Brevanta Manager"));
    if (session().stopsStartup()) {
        splash.reset();
        prompter().message(QStringLiteral("User rights not defined."));
        return;
    }
    adjustToPlatform();
    splash.reset();
    if (readBoolSetting(QStringLiteral("Welcome"), QStringLiteral("tutorial")))
        showWelcome();
}

void MainWindow::saveOnExit()
{
    if (!m_formShown)
        return; // never started (log-in cancelled): nothing of this run to keep
    m_formShown = false;
    try {
        writeSettings();
    } catch (const AppError &e) {
        prompter().error(e.message());
    }
}

void MainWindow::restoreWindowSize()
{
    m_storedSize = QSize(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), 1200),
                         readIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), 700));
    resize(m_storedSize);
    const QScreen *primary = QApplication::primaryScreen();
    if (!primary)
        return;
    // Centred on the primary screen, and inside the screens' available areas:
    // a size stored on a larger screen (or the default on a small laptop or
    // at 150% scaling) is reduced to fit.
    const QSize frame = frameGeometry().size() - size();
    QRect wanted(QPoint(), size() + frame);
    wanted.moveCenter(primary->availableGeometry().center());
    QList<QRect> areas{primary->availableGeometry()};
    for (const QScreen *screen : QApplication::screens())
        if (screen != primary)
            areas.append(screen->availableGeometry());
    const QRect placed = fitToScreens(wanted, areas);
    resize(placed.size() - frame);
    move(placed.topLeft());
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
    if (m_speciesRestored)
        entries.append({QStringLiteral("Species"), QStringLiteral("id"), QString::number(speciesKey())});
    if (m_layoutRestored)
        entries += m_layout.layoutEntries();
    entries.append({QStringLiteral("HelpLabel"), QStringLiteral("GridHelp"),
                    m_dragColumnLabel->isHidden() ? QStringLiteral("0") : QStringLiteral("1")});
    settings().writeMany(entries);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void MainWindow::showPage(const QString &name)
{
    if (QWidget *page = m_pageControl->findChild<QWidget *>(name))
        m_pageControl->setCurrentWidget(page);
}

void MainWindow::showSettingsPage(const QString &name)
{
    if (QWidget *page = m_settingsPageControl->findChild<QWidget *>(name))
        m_settingsPageControl->setCurrentWidget(page);
}

QString MainWindow::currentPageName() const
{
    return m_pageControl->currentWidget() ? m_pageControl->currentWidget()->objectName() : QString();
}

QString MainWindow::currentSettingsPageName() const
{
    return m_settingsPageControl->currentWidget() ? m_settingsPageControl->currentWidget()->objectName() : QString();
}

RecordGrid *MainWindow::grid(const QString &name) const
{
    return findChild<RecordGrid *>(name);
}

void MainWindow::hidePageTabs()
{
    for (QTabWidget *control : findChildren<QTabWidget *>())
        hideTabs(control);
}

void MainWindow::setGridHelpVisible(bool visible)
{
    m_dragColumnLabel->setVisible(visible);
    m_hideLabel->setVisible(visible);
}

} // namespace brevanta
