// Commands and start-up steps whose behaviour is not built yet. The commands
// say so plainly; the start-up and shutdown steps keep their place in the
// sequence and do nothing.

#include "app/prompter.h"
#include "app/tfm.h"
#include "app/tfm_tables.h"

namespace brevanta
{

namespace
{
QString noun(Kind kind)
{
    return QString::fromLatin1(tfm::kindNoun(kind));
}
} // namespace

void TFm::notAvailable(const QString &command)
{
    prompter().message(QStringLiteral("\"%1\" is not available yet in this version of Brevanta.").arg(command));
}

void TFm::PrintMenu(Kind kind)
{
    notAvailable(QStringLiteral("Print ") + noun(kind) + QStringLiteral(" reports"));
}
void TFm::PrintCustomMenu(Kind kind)
{
    notAvailable(QStringLiteral("Print ") + noun(kind) + QStringLiteral(" custom list"));
}
void TFm::ImportWizard(Kind kind)
{
    notAvailable(QStringLiteral("Import ") + noun(kind) + QStringLiteral(" records"));
}
void TFm::LaunchTutorialWeb(const QString &)
{
    notAvailable(QStringLiteral("Video tutorials"));
}
void TFm::Aboutus1Click()
{
    notAvailable(QStringLiteral("About us"));
}
void TFm::BrevantaHomepage1Click()
{
    notAvailable(QStringLiteral("Visit us on Internet"));
}
void TFm::UpdateBrevanta1Click()
{
    CheckForUpdates(true);
}

void TFm::CheckForUpdates(bool reportUpToDate)
{
    // At start-up (reportUpToDate false) the check is silently skipped for now.
    if (reportUpToDate)
        notAvailable(QStringLiteral("Check for updates"));
}

// Start-up steps: import selection labels, the operating-system adjustment
// and the welcome window.
void TFm::clearImportSelectionLabels() {}
void TFm::AdjustToOSVersion() {}
void TFm::showWelcomeForm() {}

} // namespace brevanta
