#include "reports/reportcommands.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "reports/imagewriters.h"
#include "reports/pdfreportwriter.h"
#include "reports/reportlayout.h"
#include "reports/reporttemplate.h"
#include "reports/rtfreportwriter.h"
#include "reports/textwriters.h"

#include <QDir>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

namespace brevanta
{

namespace
{

struct FormatFile {
    const char *filter;
    const char *suffix;
};
const FormatFile kFormatFiles[] = {
    {"Adobe PDF files (*.pdf)|*.pdf", "pdf"}, {"HTML files (*.html)|*.html", "html"},
    {"CSV files (*.csv)|*.csv", "csv"},       {"Rich text files (*.rtf)|*.rtf", "rtf"},
    {"Text files (*.txt)|*.txt", "txt"},      {"TIFF images (*.tif)|*.tif", "tif"},
    {"JPEG images (*.jpg)|*.jpg", "jpg"},     {"Bitmap images (*.bmp)|*.bmp", "bmp"},
    {"GIF images (*.gif)|*.gif", "gif"},
};

// Runs undo when the scope ends, also when an error leaves it.
template <typename F> struct Finally {
    F undo;
    ~Finally() { undo(); }
};
template <typename F> Finally<F> finally(F f)
{
    return Finally<F>{std::move(f)};
}

} // namespace

ReportCommands::ReportCommands(DataModule &dmod, Hooks hooks, QWidget *dialogParent)
    : m_dmod(dmod), m_hooks(std::move(hooks)), m_parent(dialogParent), m_sets(dmod)
{
    m_menus.resize(printMenus().size(), nullptr);
    if (!m_hooks.preview)
        m_hooks.preview = [this](const ReportLayout &report) { showPreview(report); };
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
                prompter().error(e.message());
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

std::unique_ptr<ReportWriter> ReportCommands::writerFor(ExportFormat format, const QString &fileName)
{
    switch (format) {
    case ExportFormat::Pdf:
        return std::make_unique<PdfReportWriter>(fileName);
    case ExportFormat::Html:
        return std::make_unique<HtmlReportWriter>(fileName);
    case ExportFormat::Csv:
        return std::make_unique<CsvReportWriter>(fileName);
    case ExportFormat::Rtf:
        return std::make_unique<RtfReportWriter>(fileName);
    case ExportFormat::Text:
        return std::make_unique<TextReportWriter>(fileName);
    case ExportFormat::Tiff:
        return std::make_unique<TiffReportWriter>(fileName);
    case ExportFormat::Jpeg:
        return std::make_unique<PageImageWriter>(fileName, PageImageWriter::Jpeg);
    case ExportFormat::Bmp:
        return std::make_unique<PageImageWriter>(fileName, PageImageWriter::Bmp);
    case ExportFormat::Gif:
        return std::make_unique<PageImageWriter>(fileName, PageImageWriter::Gif);
    }
    return nullptr;
}

namespace
{

bool perPageFiles(ExportFormat format)
{
    return format == ExportFormat::Jpeg || format == ExportFormat::Bmp || format == ExportFormat::Gif;
}

// The pages an export writes; throws AppError for a page list it cannot read.
PageSelection selectedPages(const ReportCommands::ExportOptions &options, int currentPage)
{
    switch (options.pages) {
    case ReportCommands::ExportOptions::Pages::All:
        return {};
    case ReportCommands::ExportOptions::Pages::Current:
        return PageSelection{{currentPage}};
    case ReportCommands::ExportOptions::Pages::Listed:
        break;
    }
    bool ok = false;
    const PageSelection pages = PageSelection::parse(options.listed, &ok);
    if (!ok)
        throw AppError(QStringLiteral("The pages \"%1\" cannot be read. Give page numbers and ranges, such as 1-3, 5.")
                           .arg(options.listed));
    return pages;
}

} // namespace

std::optional<ReportCommands::ExportRequest> ReportCommands::askExport(ExportFormat format)
{
    const QString caption = exportFormatCaption(format);
    const std::optional<ExportOptions> options =
        m_hooks.exportOptions ? m_hooks.exportOptions(caption) : std::optional<ExportOptions>(ExportOptions());
    if (!options)
        return std::nullopt;
    selectedPages(*options, 1); // a page list that cannot be read ends here
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Export to ") + caption;
    dialog.filter = fileFilter(format);
    dialog.defaultSuffix = fileSuffix(format);
    const std::optional<QString> name = prompter().saveFile(dialog);
    if (!name || name->isEmpty())
        return std::nullopt;
    return ExportRequest{format, *options, *name};
}

void ReportCommands::writeExport(const ReportLayout &report, const ExportRequest &request, int currentPage)
{
    const PageSelection pages = selectedPages(request.options, currentPage);
    int inReport = 0;
    for (int n = 1; n <= report.pageCount(); ++n)
        inReport += pages.includes(n) ? 1 : 0;
    if (inReport == 0)
        throw AppError(QStringLiteral("The report has no page %1: it has %2 page(s). Nothing was written.")
                           .arg(request.options.pages == ReportCommands::ExportOptions::Pages::Listed
                                    ? request.options.listed
                                    : QString::number(currentPage))
                           .arg(report.pageCount()));
    std::unique_ptr<ReportWriter> writer = writerFor(request.format, request.file);
    writeReport(report, *writer, pages, m_hooks.progress);
}

void ReportCommands::openAfterwards(const ExportRequest &request, int firstPage)
{
    if (!request.options.openAfterwards)
        return;
    const QString file =
        perPageFiles(request.format) ? PageImageWriter::pageFileName(request.file, firstPage) : request.file;
    if (!prompter().openUrl(QUrl::fromLocalFile(file).toString()))
        prompter().error(QStringLiteral("The file \"%1\" could not be opened.").arg(QDir::toNativeSeparators(file)));
}

void ReportCommands::produce(const ReportCommand &command, const std::function<void(const ReportLayout &)> &use)
{
    const PrintMenuSpec &spec = printMenus()[static_cast<size_t>(command.menu)];
    const ReportTemplate &tmpl = reportTemplate(QLatin1String(command.detailed ? spec.detail : spec.overview));
    ReportDataSet &set = m_sets.byName(QLatin1String(spec.dataSet));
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
            const QList<int> selected = m_hooks.selectedIds ? m_hooks.selectedIds(grid) : QList<int>();
            narrowing = std::make_unique<Narrowing>(m_sets, *narrow, idsToNarrow(*set.dataset(), selected), suspend);
            m_last.statement = narrowing->statement();
        }
    }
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
    for (int row : rows)
        m_last.ids << (idField >= 0 ? ds.intValue(row, idField) : row);
    const ReportLayout layout(tmpl, ds, std::move(rows));
    m_last.pages = layout.pageCount();
    use(layout);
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
    const ExportFormat format = command.output == ReportOutput::Pdf ? ExportFormat::Pdf : command.format;
    // The options and the file are asked before the report is produced:
    // pages are written one at a time from the rows, so the rows must still
    // be there.
    const std::optional<ExportRequest> request = askExport(format);
    if (!request)
        return;
    int firstPage = 1;
    produce(command, [&](const ReportLayout &report) {
        writeExport(report, *request, 1);
        const PageSelection pages = selectedPages(request->options, 1);
        firstPage = pages.pages.isEmpty() ? 1 : pages.pages.first();
    });
    m_last.file = request->file;
    openAfterwards(*request, firstPage);
}

void ReportCommands::showPreview(const ReportLayout &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), report.reportTemplate().landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0)));
    printer.setDocName(report.reportTemplate().title);
    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(report.reportTemplate().title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report](QPrinter *p) {
        QPainter painter(p);
        const double dpi = p->resolution();
        // The print dialog's page range, when one was chosen.
        const QPageRanges ranges = p->pageRanges();
        bool first = true;
        for (int i = 0; i < report.pageCount(); ++i) {
            if (!ranges.isEmpty() && !ranges.contains(i + 1))
                continue;
            if (!first)
                p->newPage();
            first = false;
            paintPage(painter, report.page(i), dpi);
        }
    });

    // Export of the previewed pages, the current one included.
    if (auto *toolbar = dialog.findChild<QToolBar *>()) {
        toolbar->addSeparator();
        auto *formats = new QMenu(QStringLiteral("Export"), &dialog);
        formats->setObjectName(QStringLiteral("PreviewExportMenu"));
        for (int f = 0; f < kExportFormatCount; ++f) {
            const auto format = static_cast<ExportFormat>(f);
            if (format == ExportFormat::Tiff)
                formats->addSeparator();
            QAction *item = formats->addAction(exportFormatCaption(format));
            QObject::connect(item, &QAction::triggered, &dialog, [this, &dialog, &report, format] {
                auto *view = dialog.findChild<QPrintPreviewWidget *>();
                const int current = view ? std::max(1, view->currentPage()) : 1;
                try {
                    const std::optional<ExportRequest> request = askExport(format);
                    if (!request)
                        return;
                    if (m_hooks.busy)
                        m_hooks.busy(true);
                    auto unbusy = finally([this] {
                        if (m_hooks.busy)
                            m_hooks.busy(false);
                    });
                    writeExport(report, *request, current);
                    m_last.file = request->file;
                    m_last.format = format;
                    const PageSelection pages = selectedPages(request->options, current);
                    openAfterwards(*request, pages.pages.isEmpty() ? 1 : pages.pages.first());
                } catch (const AppError &e) {
                    prompter().error(e.message());
                }
            });
        }
        QAction *exportAction = toolbar->addAction(QStringLiteral("Export"));
        exportAction->setObjectName(QStringLiteral("PreviewExport"));
        exportAction->setMenu(formats);
        QObject::connect(exportAction, &QAction::triggered, formats, [formats] { formats->popup(QCursor::pos()); });
    }
    dialog.exec();
}

} // namespace brevanta
