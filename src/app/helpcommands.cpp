/*
 * Carries out the help commands. Site pages and tutorials open in the browser once a site address
 * is found. The about box and welcome window are shown and their signals passed on. The update
 * check is set up to close the database and end the process. On systems that want it, the record,
 * reference and custom-list grids switch to the classic "Windows" style.
 */
#include "app/helpcommands.h"

#include "app/aboutdialog.h"
#include "app/mainwindow_tables.h"
#include "app/osversion.h"
#include "app/pagehost.h"
#include "app/updatecheck.h"
#include "app/widgetmaking.h"
#include "browse/recordgrid.h"
#include "core/apppaths.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/datamodule.h"

#include <QCoreApplication>
#include <QDir>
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
    // An empty address means no site is configured. The user is told where to set it, and callers
    // stop on the empty result.
    const QString url = UpdateCheck::siteAddress(path);
    if (url.isEmpty())
        prompter().message(QStringLiteral("The address of Brevanta's web site is not set. Add it as \"url\" in the "
                                          "section [Updates] of the settings file \"%1\".")
                               .arg(QDir::toNativeSeparators(AppPaths::settingsFile())));
    return url;
}

void openWebPage(const QString &url)
{
    if (!prompter().openUrl(url))
        prompter().error(QStringLiteral("Brevanta could not open \"%1\" in the web browser.").arg(url));
}
} // namespace

HelpCommands::HelpCommands(PageHost &host, QWidget *window) : QObject(window), m_host(host), m_window(window) {}

void HelpCommands::openTutorial(const QString &path)
{
    const QString url = sitePage(path);
    if (url.isEmpty())
        return;
    if (prompter().question(QStringLiteral(
            "This will open your default browser and start the video tutorial.\n\nDo you want to continue?")))
        openWebPage(url);
}

void HelpCommands::openHomepage()
{
    const QString url = sitePage(QStringLiteral("/"));
    if (!url.isEmpty())
        openWebPage(url);
}

void HelpCommands::showAbout()
{
    QString web = UpdateCheck::siteAddress(QString());
    AboutDialog about(web, QString::fromUtf8(BREVANTA_CONTACT_MAIL), m_window);
    connect(&about, &AboutDialog::revealStatementBox, this, &HelpCommands::statementBoxWanted);
    about.exec();
}

void HelpCommands::checkForUpdates(bool reportUpToDate)
{
    UpdateCheck::Setup setup;
    setup.baseAddress = UpdateCheck::configuredBaseAddress();
    setup.executablePath = QCoreApplication::applicationFilePath();
    DataModule *dmod = &m_host.dmod();
    // Captures the data module by pointer, so the update check can close the database connection
    // through it.
    setup.releaseDatabase = [dmod] { dmod->closeConnection(); };
    // The new program runs: this one ends at once, without the save on exit.
    setup.endProcess = [] { std::_Exit(0); };
    UpdateCheck(setup).checkForUpdates(reportUpToDate);
}

void HelpCommands::showWelcome()
{
    auto *welcome = new WelcomeWindow(m_window);
    // The welcome window's tutorial link opens the first row of kTutorials.
    connect(welcome, &WelcomeWindow::startTutorial, this, [this] { openTutorial(ui::s(shell::kTutorials[0].path)); });
    connect(welcome, &WelcomeWindow::startImport, this, &HelpCommands::importWanted);
    // Held in a QPointer, so welcomeForm() turns null once the window is deleted.
    m_welcomeForm = welcome;
    welcome->show();
}

void HelpCommands::adjustToPlatform()
{
    adjustToPlatform(osDisplayName());
}

void HelpCommands::adjustToPlatform(const QString &osName)
{
    // Nothing changes on systems that keep their own grid look.
    if (!wantsClassicGridLook(osName))
        return;
    const QString section = QStringLiteral("OS"), key = QStringLiteral("Win7_theme_disabled");
    // The notice shows only while the setting is false. Afterwards the setting is written true,
    // and a failed write is reported without stopping the style switch.
    if (!readBoolSetting(section, key)) {
        prompter().message(QStringLiteral("In Brevanta some design themes require Windows 7 or later.\n\n"
                                          "Brevanta will automatically switch to Windows XP default theme."));
        try {
            writeBoolSetting(section, key, true);
        } catch (const AppError &e) {
            prompter().error(e.message());
        }
    }
    // The style is made on first need and reused on later calls. If the "Windows" style cannot be
    // created, the grids keep theirs.
    if (!m_classicStyle) {
        m_classicStyle = QStyleFactory::create(QStringLiteral("Windows"));
        if (!m_classicStyle)
            return;
        m_classicStyle->setParent(m_window); // goes after the grids that use it
    }
    // The record and list grids; the account grid keeps its look.
    QStringList grids;
    for (const shell::RecordPageSpec &spec : shell::kRecordPages)
        grids << ui::s(spec.grid);
    for (const shell::ReferencePageSpec &spec : shell::kReferencePages)
        grids << ui::s(spec.grid);
    for (const shell::CustomPageSpec &spec : shell::kCustomPages)
        grids << ui::s(spec.grid);
    for (const QString &name : grids) {
        // A table row whose grid the host does not return is skipped.
        RecordGrid *g = m_host.grid(name);
        if (!g)
            continue;
        g->setStyle(m_classicStyle);
        // A style reaches no child by itself: the headers and scroll bars take it too.
        for (QWidget *part : g->findChildren<QWidget *>())
            part->setStyle(m_classicStyle);
    }
}

} // namespace brevanta
