// Commands and start-up steps whose behaviour is not built yet. The commands
// say so plainly; the start-up and shutdown steps keep their place in the
// sequence and do nothing.

#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "core/prompter.h"

namespace brevanta
{

namespace
{
QString noun(Kind kind)
{
    return QString::fromLatin1(shell::kindNoun(kind));
}
} // namespace

void MainWindow::notAvailable(const QString &command)
{
    prompter().message(QStringLiteral("\"%1\" is not available yet in this version of Brevanta.").arg(command));
}

void MainWindow::printRecords(Kind kind)
{
    notAvailable(QStringLiteral("Print ") + noun(kind) + QStringLiteral(" reports"));
}
void MainWindow::printCustomList(Kind kind)
{
    notAvailable(QStringLiteral("Print ") + noun(kind) + QStringLiteral(" custom list"));
}
void MainWindow::importRecords(Kind kind)
{
    notAvailable(QStringLiteral("Import ") + noun(kind) + QStringLiteral(" records"));
}
void MainWindow::openTutorial(const QString &)
{
    notAvailable(QStringLiteral("Video tutorials"));
}
void MainWindow::showAbout()
{
    notAvailable(QStringLiteral("About us"));
}
void MainWindow::openHomepage()
{
    notAvailable(QStringLiteral("Visit us on Internet"));
}
void MainWindow::checkForUpdates(bool reportUpToDate)
{
    // At start-up (reportUpToDate false) the check is silently skipped for now.
    if (reportUpToDate)
        notAvailable(QStringLiteral("Check for updates"));
}

// Start-up steps: import selection labels, the operating-system adjustment
// and the welcome window.
void MainWindow::clearImportSelectionLabels() {}
void MainWindow::adjustToPlatform() {}
void MainWindow::showWelcome() {}

} // namespace brevanta
