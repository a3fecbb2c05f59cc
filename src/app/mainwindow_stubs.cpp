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
// Start-up step: the import wizard's selection labels.
void MainWindow::clearImportSelectionLabels() {}

} // namespace brevanta
