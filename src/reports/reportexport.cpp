// The export half of the report commands: the writer of each format, the
// options and file asked through the dialog interface, the pages chosen,
// progress while writing, and opening the file afterwards.

#include "core/errors.h"
#include "reports/imagewriters.h"
#include "reports/pdfreportwriter.h"
#include "reports/reportcommands.h"
#include "reports/reportlayout.h"
#include "reports/rtfreportwriter.h"
#include "reports/sheetreportwriter.h"
#include "reports/textwriters.h"

#include <QDir>
#include <QMenu>
#include <QUrl>

namespace brevanta
{

namespace
{

// These three formats write one file per page, so writeExport returns the first written page's
// file name instead of the name asked for.
bool perPageFiles(ExportFormat format)
{
    return format == ExportFormat::Jpeg || format == ExportFormat::Bmp || format == ExportFormat::Gif;
}

// The pages an export writes; throws AppError for a page list it cannot read.
PageSelection chosenPages(const Prompter::ExportOptions &options, int currentPage)
{
    using Pages = Prompter::ExportOptions::Pages;
    switch (options.pages) {
    case Pages::All:
        // An empty selection stands for all pages.
        return {};
    case Pages::Current:
        // askExport passes 1 here only to check the options; writeExport passes the page actually
        // shown.
        return PageSelection{{currentPage}};
    case Pages::Listed:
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
    case ExportFormat::Xlsx:
        return std::make_unique<SheetReportWriter>(fileName);
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

std::optional<ReportCommands::ExportRequest> ReportCommands::askExport(ExportFormat format)
{
    const QString caption = exportFormatCaption(format);
    const std::optional<ExportOptions> options = prompter().exportOptions(caption);
    // The options come first; cancelling them returns before any file dialog opens.
    if (!options)
        return std::nullopt;
    chosenPages(*options, 1); // a page list that cannot be read ends here, before the file is asked
    // No name is proposed, and an existing file is replaced without a question.
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Export to ") + caption;
    dialog.filter = fileFilter(format);
    dialog.defaultSuffix = fileSuffix(format);
    dialog.confirmOverwrite = false;
    const std::optional<QString> name = prompter().saveFile(dialog);
    // An empty name counts as a cancel.
    if (!name || name->isEmpty())
        return std::nullopt;
    return ExportRequest{format, *options, *name};
}

QString ReportCommands::writeExport(const ReportLayout &report, const ExportRequest &request, int currentPage)
{
    const PageSelection pages = chosenPages(request.options, currentPage);
    int first = 0;
    // Walking down from the last page leaves the lowest selected page that exists; 3 pages with
    // list "2,5" give first 2, while "5-7" gives 0 and throws before any writer or file is
    // created.
    for (int n = report.pageCount(); n >= 1; --n)
        if (pages.includes(n))
            first = n;
    if (first == 0)
        throw AppError(QStringLiteral("The report has no page %1: it has %2 page(s). Nothing was written.")
                           .arg(request.options.pages == ExportOptions::Pages::Listed ? request.options.listed
                                                                                      : QString::number(currentPage))
                           .arg(report.pageCount()));
    std::unique_ptr<ReportWriter> writer = writerFor(request.format, request.file);
    const std::unique_ptr<WorkProgress> work =
        prompter().progress(QStringLiteral("Exporting to ") + exportFormatCaption(request.format));
    writeReport(report, *writer, pages, m_hooks.progress, work.get());
    // exportReport treats a Cancelled exception thrown while writing as the user stopping, with no
    // message.
    return perPageFiles(request.format) ? PageImageWriter::pageFileName(request.file, first) : request.file;
}

void ReportCommands::openAfterwards(const ExportRequest &request, const QString &file)
{
    if (!request.options.openAfterwards || file.isEmpty())
        return;
    // A failed open is reported to the user, never thrown.
    if (!prompter().openUrl(QUrl::fromLocalFile(file).toString()))
        prompter().error(QStringLiteral("The file \"%1\" could not be opened.").arg(QDir::toNativeSeparators(file)));
}

void ReportCommands::exportReport(const ReportLayout &report, ExportFormat format, int currentPage)
{
    try {
        const std::optional<ExportRequest> request = askExport(format);
        if (!request)
            return;
        QString opens;
        {
            // The inner scope ends the busy window, through the Unbusy destructor, when writing
            // returns or throws, before the file opens or an error shows.
            if (m_hooks.busy)
                m_hooks.busy(true);
            struct Unbusy {
                const Hooks &hooks;
                ~Unbusy()
                {
                    if (hooks.busy)
                        hooks.busy(false);
                }
            } unbusy{m_hooks};
            opens = writeExport(report, *request, currentPage);
        }
        // The last run is updated only after a successful write.
        m_last.output = ReportOutput::Export;
        m_last.format = format;
        m_last.file = request->file;
        openAfterwards(*request, opens);
    } catch (const Cancelled &) {
        // The user stopped it: no file was written, nothing to say.
    } catch (const AppError &e) {
        prompter().error(e.message());
    }
}

QMenu *ReportCommands::exportMenu(const ReportLayout &report, QWidget *parent, const std::function<int()> &currentPage)
{
    auto *formats = new QMenu(QStringLiteral("Export"), parent);
    formats->setObjectName(QStringLiteral("PreviewExportMenu"));
    for (const ExportFormat format : kExportMenuOrder) {
        // A separator sets TIFF and the formats after it apart from the ones before it.
        if (format == ExportFormat::Tiff)
            formats->addSeparator();
        QAction *item = formats->addAction(exportFormatCaption(format));
        // The report is captured by reference, so it must outlive the menu; currentPage is called
        // when the item fires, and 1 is used when it is empty.
        QObject::connect(item, &QAction::triggered, formats, [this, &report, format, currentPage] {
            exportReport(report, format, currentPage ? currentPage() : 1);
        });
    }
    return formats;
}

} // namespace brevanta
