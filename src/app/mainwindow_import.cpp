// The import wizards in the main window: where they are placed, the ways in,
// and what they ask of the window (gates, the record pages, the splash).

#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "app/splashscreen.h"
#include "core/prompter.h"
#include "import/importhost.h"
#include "import/importkinds.h"
#include "import/importwizards.h"
#include "users/session.h"

namespace brevanta
{

namespace
{
class WindowImportHost : public ImportHost
{
public:
    explicit WindowImportHost(MainWindow &fm) : m_fm(fm) {}

    bool passBeginGate(Kind kind) override { return checkGate(importGate(kind), m_fm.dmod(), prompter()); }
    bool passUndoGate() override { return checkGate(Gate::Delete, m_fm.dmod(), prompter()); }
    void showRecords(Kind kind) override { m_fm.showImportedRecords(kind); }
    void recordsRemoved(Kind) override { m_fm.updateCustomListCounts(); }
    void withSplash(const std::function<void()> &step) override
    {
        SplashScreen splash;
        splash.showNow();
        step();
    }

private:
    MainWindow &m_fm;
};
} // namespace

void MainWindow::makeImportWizards()
{
    m_importHost = std::make_unique<WindowImportHost>(*this);
    m_imports = new ImportWizards(m_dmod, *m_importHost, this);
}

// Switches to the settings tab first, then to the kind's import page inside it, and finally
// returns that kind's wizard to its intro step.
void MainWindow::importRecords(Kind kind)
{
    showPage(QStringLiteral("Settingpage"));
    showSettingsPage(QLatin1String(importKind(kind).page));
    resetImportWizard(kind);
}

void MainWindow::openImportWizard(Kind kind)
{
    showSettingsPage(QLatin1String(importKind(kind).page));
    // The strain wizard is not reset here, so a strain import that is under way keeps its current
    // step.
    if (kind != Kind::Strain)
        resetImportWizard(kind);
}

void MainWindow::resetImportWizard(Kind kind)
{
    // Does nothing when ImportWizards has no wizard for the kind.
    if (ImportWizard *wizard = m_imports->wizard(kind))
        wizard->showIntro();
}

void MainWindow::showImportedRecords(Kind kind)
{
    // Kinds flagged showsKindPageByNavigation go through showKindPage, which also sets the search
    // kind and the search columns. Other kinds only switch the tab, to every matching kKindPages
    // entry's page.
    if (importKind(kind).showsKindPageByNavigation) {
        showKindPage(kind);
        return;
    }
    for (const shell::KindPageSpec &spec : shell::kKindPages)
        if (spec.kind == kind)
            showPage(QLatin1String(spec.page));
}

void MainWindow::clearImportSelectionLabels()
{
    m_imports->clearSelectionLabels();
}

} // namespace brevanta
