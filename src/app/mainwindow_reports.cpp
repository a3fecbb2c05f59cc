// The print menus of the record, species and custom-list pages: opened by
// each page's "Print" button and by a right click on a custom grid. The
// report commands get the grids' selections, their repainting and the busy
// window from here.

#include "app/mainwindow.h"
#include "app/splashscreen.h"
#include "core/settingsfile.h"
#include "labels/labelcommands.h"
#include "labels/recordfinder.h"
#include "labels/scaninput.h"
#include "reports/reportcommands.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace brevanta
{

void MainWindow::ReportsDeleter::operator()(ReportCommands *reports) const
{
    delete reports;
}

ReportCommands &MainWindow::reports()
{
    if (!m_reports) {
        ReportCommands::Hooks hooks;
        hooks.selectedIds = [this](const QString &name) {
            RecordGrid *g = grid(name);
            return g ? g->selectedIds() : QList<int>();
        };
        hooks.suspendGrid = [this](const QString &name, bool suspended) {
            if (RecordGrid *g = grid(name))
                g->setUpdatesEnabled(!suspended);
        };
        auto splash = std::make_shared<std::unique_ptr<SplashScreen>>();
        hooks.busy = [this, splash](bool busy) {
            if (busy) {
                *splash = std::make_unique<SplashScreen>(this);
                (*splash)->showNow();
            } else {
                splash->reset();
            }
        };
        hooks.progress = [splash](int done, int total) {
            if (*splash && (done % 25 == 0 || done == total)) {
                (*splash)->statusLabel()->setText(QStringLiteral("Page %1 of %2").arg(done).arg(total));
                (*splash)->repaint();
            }
        };
        m_reports.reset(new ReportCommands(m_dmod, std::move(hooks), this));
    }
    return *m_reports;
}

void MainWindow::printRecords(Kind kind)
{
    if (const PrintMenuSpec *spec = printMenuFor(kind, false))
        reports().menu(printMenuIndex(*spec))->popup(QCursor::pos());
}

void MainWindow::printCustomList(Kind kind)
{
    if (const PrintMenuSpec *spec = printMenuFor(kind, true))
        reports().menu(printMenuIndex(*spec))->popup(QCursor::pos());
}

void MainWindow::wireReportCommands()
{
    for (const PrintMenuSpec &spec : printMenus())
        if (spec.custom)
            if (RecordGrid *g = grid(QLatin1String(spec.grid)))
                g->setPopupMenu(reports().menu(printMenuIndex(spec)));
}

// Labels and the scanner: the label commands add their buttons beside the
// Print buttons; a scanned code goes to its record's page, row and dialog.
void MainWindow::wireLabelCommands()
{
    auto *labels = new LabelCommands(
        m_dmod, reports(),
        [this](const QString &name) {
            RecordGrid *g = grid(name);
            return g ? g->selectedIds() : QList<int>();
        },
        this);
    labels->installButtons();
    RecordFinder::Hooks scan;
    scan.showPage = [this](Kind kind) { showKindPage(kind); };
    scan.showAll = [this](Kind kind, int speciesId) {
        if (kind == Kind::Strain)
            setSpeciesKey(speciesId);
        const QSignalBlocker quiet(m_searchEdit);
        m_searchEdit->clear();
        search();
    };
    scan.editCurrent = [this](Kind kind) { editRecord(kind); };
    auto *finder = new RecordFinder(m_dmod, scan, this);
    auto *scanner = new ScanInput(this, m_searchEdit, this);
    scanner->setMaxGap(readIntSetting(QStringLiteral("Scanner"), QStringLiteral("KeyGap"), ScanInput::kDefaultGap));
    connect(scanner, &ScanInput::scanned, finder, &RecordFinder::go);
}

} // namespace brevanta
