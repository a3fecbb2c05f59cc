/*
 * Runs print menu commands. A command takes a template and a data set from its menu's spec, and
 * produce lays the report out over the rows in range. run then either hands the layout to the
 * preview hook or asks for export options and writes a file. Menus are built per index on first
 * use. m_last records the latest command's menu, template, ids, pages and file. Hooks let the
 * caller mark the application busy, suspend a grid and supply selected ids.
 */
#include "reports/reportcommands.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "reports/reportlayout.h"
#include "reports/reportpreview.h"
#include "reports/reporttemplate.h"
#include "reports/reportwriter.h"

#include <QMenu>

namespace brevanta
{

namespace
{

struct FormatFile {
    const char *filter;
    const char *suffix;
};
// Indexed by the ExportFormat value, so the entries follow the enum's order; each filter holds a
// description and its pattern, separated by "|".
const FormatFile kFormatFiles[] = {
    {"Adobe PDF files (*.pdf)|*.pdf", "pdf"}, {"HTML files (*.html)|*.html", "html"},
    {"CSV files (*.csv)|*.csv", "csv"},       {"Rich text files (*.rtf)|*.rtf", "rtf"},
    {"Text files (*.txt)|*.txt", "txt"},      {"TIFF images (*.tif)|*.tif", "tif"},
    {"JPEG images (*.jpg)|*.jpg", "jpg"},     {"Bitmap images (*.bmp)|*.bmp", "bmp"},
    {"GIF images (*.gif)|*.gif", "gif"},      {"Excel workbooks (*.xlsx)|*.xlsx", "xlsx"},
};

// Runs undo when the scope ends, also when an error leaves it.
template <typename F> struct Finally {
    F undo;
    ~Finally() { undo(); }
};
template <typename F> Finally<F> finally(F f)
{
    // The Finally is returned from a prvalue and built in place, so undo runs exactly once.
    return Finally<F>{std::move(f)};
}

} // namespace

ReportCommands::ReportCommands(DataModule &dmod, Hooks hooks, QWidget *dialogParent)
    : m_dmod(dmod), m_hooks(std::move(hooks)), m_parent(dialogParent), m_sets(dmod)
{
    // One slot for each menu in the table, each null until menu() first builds it.
    m_menus.resize(printMenus().size(), nullptr);
    if (!m_hooks.preview)
        m_hooks.preview = [this](const ReportLayout &report) { showPreview(report, m_parent, this); };
}

ReportCommands::~ReportCommands() = default;

QMenu *ReportCommands::menu(int index)
{
    QMenu *&menu = m_menus[static_cast<size_t>(index)];
    if (!menu)
        menu = buildPrintMenu(index, m_parent, [this](const ReportCommand &c) {
            try {
                run(c);
            } catch (const AppError &e) {
                reportDatabaseError(m_dmod, e, QStringLiteral("The report"));
            }
        });
    return menu;
}

QString ReportCommands::fileFilter(ExportFormat format)
{
    return QLatin1String(kFormatFiles[static_cast<int>(format)].filter);
}

QString ReportCommands::fileSuffix(ExportFormat format)
{
    return QLatin1String(kFormatFiles[static_cast<int>(format)].suffix);
}

void ReportCommands::produce(const ReportCommand &command, const std::function<void(const ReportLayout &)> &use)
{
    const PrintMenuSpec &spec = printMenus()[static_cast<size_t>(command.menu)];
    const ReportTemplate &tmpl = reportTemplate(QLatin1String(command.detailed ? spec.detail : spec.overview));
    ReportDataSet &set = m_sets.byName(QLatin1String(spec.dataSet));
    set.dataset()->readAllRows(); // a report shows the rows still to come too
    const QString grid = QLatin1String(spec.grid);
    const bool file = command.output != ReportOutput::Preview;

    m_last = Run();
    m_last.menu = QLatin1String(spec.name);
    m_last.templateName = tmpl.name;
    m_last.output = command.output;
    m_last.format = command.format;

    auto suspend = [this, grid](bool on) {
        if (m_hooks.suspendGrid)
            m_hooks.suspendGrid(grid, on);
    };
    if (file && m_hooks.busy)
        m_hooks.busy(true);
    // Undone on every exit, also when the layout or use throws; it is destroyed after resume, so
    // the grid resumes before the busy mark clears.
    auto unbusy = finally([&] {
        if (file && m_hooks.busy)
            m_hooks.busy(false);
    });

    // Every command sets the range it prints; "Selected" narrows the rows
    // and prints them first to last (species, which have no narrowing, print
    // the current one).
    std::unique_ptr<Narrowing> narrowing;
    const NarrowingSpec *narrow = narrowingFor(spec.kind, spec.custom);
    if (command.scope == ReportScope::Selected && !narrow) {
        set.setCurrentToCurrent();
    } else {
        set.setFirstToLast();
        if (command.scope == ReportScope::Selected) {
            // Without a selectedIds hook, Selected narrows to an empty list of ids.
            const QList<int> selected = m_hooks.selectedIds ? m_hooks.selectedIds(grid) : QList<int>();
            narrowing = std::make_unique<Narrowing>(m_sets, *narrow, idsToNarrow(*set.dataset(), selected), suspend);
            m_last.statement = narrowing->statement();
        }
    }
    // A file run without narrowing suspends the grid while the rows are walked; a narrowing is
    // handed suspend instead.
    const bool suspended = file && !narrowing;
    if (suspended)
        suspend(true);
    auto resume = finally([&] {
        if (suspended)
            suspend(false);
    });

    ClientDataset &ds = *set.dataset();
    std::vector<int> rows = set.rows();
    const int idField = ds.fieldIndex(QStringLiteral("ID"));
    // In a data set without an ID field, row positions are recorded instead.
    for (int row : rows)
        m_last.ids << (idField >= 0 ? ds.intValue(row, idField) : row);
    const ReportLayout layout(tmpl, ds, std::move(rows));
    m_last.pages = layout.pageCount();
    use(layout);
    // Released only after use has finished with the rows.
    if (narrowing)
        narrowing->release();
}

void ReportCommands::run(const ReportCommand &command)
{
    m_last = Run();
    if (command.output == ReportOutput::Preview) {
        produce(command, [this](const ReportLayout &report) { m_hooks.preview(report); });
        return;
    }
    // "Create PDF" always writes PDF, whatever format the command holds.
    const ExportFormat format = command.output == ReportOutput::Pdf ? ExportFormat::Pdf : command.format;
    // The options and the file are asked before the report is produced:
    // pages are written one at a time from the rows, so the rows must still
    // be there.
    const std::optional<ExportRequest> request = askExport(format);
    if (!request)
        return;
    QString opens;
    try {
        produce(command, [&](const ReportLayout &report) {
            // m_last.file is set only once writing has returned without throwing.
            opens = writeExport(report, *request, 1);
            m_last.file = request->file;
        });
    } catch (const Cancelled &) {
        m_last.cancelled = true; // the user stopped it: no file, nothing to say
        return;
    }
    openAfterwards(*request, opens);
}

void ReportCommands::showPreview(const ReportLayout &report, QWidget *parent, ReportCommands *exporter)
{
    ReportPreview preview(report, parent);
    if (exporter)
        preview.setExportMenu(exporter->exportMenu(report, &preview, [&preview] { return preview.currentPage() + 1; }));
    preview.exec();
}

} // namespace brevanta
