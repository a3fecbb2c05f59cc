// The "Video tutorials" and "Help" menus, the update check, the welcome
// window, the about box and the adjustment of the grids' look to the
// operating system.

#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/mainwindow_tables.h"
#include "app/osversion.h"
#include "app/updatecheck.h"
#include "app/welcomewindow.h"
#include "app/widgetmaking.h"
#include "core/apppaths.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <cstdlib>

#ifndef BREVANTA_CONTACT_MAIL
#define BREVANTA_CONTACT_MAIL ""
#endif

namespace brevanta
{

namespace
{
// A page of the maker's site, or a message saying that no site is set.
QString sitePage(const QString &path)
{
    const QString url = UpdateCheck::siteAddress(path);
    // An empty address means no site is configured. The user is told where to set it, and the
    // empty result tells the callers to stop.
    if (url.isEmpty())
        prompter().message(QStringLiteral("The address of Brevanta's web site is not set. Add it as \"url\" in the "
                                          "section [Updates] of the settings file \"%1\".")
                               .arg(QDir::toNativeSeparators(AppPaths::settingsFile())));
    return url;
}

void openWebPage(const QString &url)
{
    // When the browser cannot be opened, an error names the address.
    if (!prompter().openUrl(url))
        prompter().error(QStringLiteral("Brevanta could not open \"%1\" in the web browser.").arg(url));
}
} // namespace

void MainWindow::openTutorial(const QString &path)
{
    const QString url = sitePage(path);
    if (url.isEmpty())
        return;
    // The browser opens only after the user agrees.
    if (prompter().question(QStringLiteral(
            "This will open your default browser and start the video tutorial.\n\nDo you want to continue?")))
        openWebPage(url);
}

void MainWindow::openHomepage()
{
    const QString url = sitePage(QStringLiteral("/"));
    if (!url.isEmpty())
        openWebPage(url);
}

void MainWindow::showAbout()
{
    QString web = UpdateCheck::siteAddress(QString());
    AboutDialog about(web, QString::fromUtf8(BREVANTA_CONTACT_MAIL), this);
    // The about dialog can reveal the statement box. It runs modally on the stack, so the
    // connection ends with the dialog.
    connect(&about, &AboutDialog::revealStatementBox, this, &MainWindow::showStatementBox);
    about.exec();
}

void MainWindow::showStatementBox()
{
    m_sqlmemo->show();
    m_goSqlButton->show();
}

void MainWindow::checkForUpdates(bool reportUpToDate)
{
    // The update check is handed what it needs: the configured base address, this program's path,
    // a step that closes the database connection and a step that ends the process.
    UpdateCheck::Setup setup;
    setup.baseAddress = UpdateCheck::configuredBaseAddress();
    setup.executablePath = QCoreApplication::applicationFilePath();
    setup.releaseDatabase = [this] { m_dmod.closeConnection(); };
    // The new program runs: this one ends at once, without the save on exit.
    setup.endProcess = [] { std::_Exit(0); };
    UpdateCheck(setup).checkForUpdates(reportUpToDate);
}

void MainWindow::adjustToPlatform()
{
    adjustToPlatform(osDisplayName());
}

void MainWindow::adjustToPlatform(const QString &osName)
{
    // Only systems picked by wantsClassicGridLook are changed. The notice appears once, because
    // the flag written after it suppresses it next time. If that write fails, the error is shown
    // and the notice may come again.
    if (!wantsClassicGridLook(osName))
        return;
    const QString section = QStringLiteral("OS"), key = QStringLiteral("Win7_theme_disabled");
    if (!readBoolSetting(section, key)) {
        prompter().message(QStringLiteral("In Brevanta some design themes require Windows 7 or later.\n\n"
                                          "Brevanta will automatically switch to Windows XP default theme."));
        try {
            writeBoolSetting(section, key, true);
        } catch (const AppError &e) {
            prompter().error(e.message());
        }
    }
    // The style is created once and owned by the window through its parent. If the platform has no
    // style of that name, the grids keep their look.
    if (!m_classicStyle) {
        m_classicStyle = QStyleFactory::create(QStringLiteral("Windows"));
        if (!m_classicStyle)
            return;
        m_classicStyle->setParent(this);
    }
    // The record and list grids; the account grid keeps its look.
    QStringList grids;
    for (const shell::RecordPageSpec &spec : shell::kRecordPages)
        grids << ui::s(spec.grid);
    for (const shell::ReferencePageSpec &spec : shell::kReferencePages)
        grids << ui::s(spec.grid);
    for (const shell::CustomPageSpec &spec : shell::kCustomPages)
        grids << ui::s(spec.grid);
    // Names come from the record, reference and custom page specs. A name with no grid is skipped.
    for (const QString &name : grids) {
        RecordGrid *g = grid(name);
        if (!g)
            continue;
        g->setStyle(m_classicStyle);
        // A style reaches no child by itself: the headers and scroll bars take it too.
        for (QWidget *part : g->findChildren<QWidget *>())
            part->setStyle(m_classicStyle);
    }
}

void MainWindow::showWelcome()
{
    // The welcome window is parented to the main window, and its pointer is kept in m_welcomeForm.
    auto *welcome = new WelcomeWindow(this);
    // Starting the tutorial from the welcome window opens the first tutorial entry, with the same
    // confirmation as the menu.
    connect(welcome, &WelcomeWindow::startTutorial, this, [this] { openTutorial(ui::s(shell::kTutorials[0].path)); });
    connect(welcome, &WelcomeWindow::startImport, this, [this] {
        // Starting the import opens the outer Settings page first and then its import page.
        showPage(QStringLiteral("Settingpage"));
        showSettingsPage(QStringLiteral("ImportMainPage"));
    });
    m_welcomeForm = welcome;
    welcome->show();
}

} // namespace brevanta
