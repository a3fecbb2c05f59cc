/*
 * Times the strain report paths on the module's strain data set and prints one line per figure to
 * out as well as storing it in figures. One ReportDataSet, set by setFirstToLast, supplies the
 * rows to every stage. The stages are a PDF of at most 1,000 rows, a PDF of every record, each
 * export format for the first 1,000 rows, a label sheet, and the preview window of every row. Each
 * stage writes into the temporary folder and removes what it wrote, and each time is taken once
 * through timeMs with a count of 1.
 */
#include "reportbench.h"

#include "benchtools.h"

#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "labels/labellayout.h"
#include "reports/pdfreportwriter.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"
#include "reports/reportpreview.h"
#include "reports/reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace brevanta::bench
{

// Reports: the strain overview as a PDF file, of 1,000 strains and of all,
// and the preview of all on its first page.
void reportFigures(DataModule &dmod, QJsonObject &figures, QTextStream &out)
{
    ReportDataSets reportSets(dmod);
    ReportDataSet &strainSet = reportSets.byName(QStringLiteral("StrainDataset"));
    strainSet.setFirstToLast();
    const ReportTemplate &tmpl = reportTemplate(QStringLiteral("StrainReport"));
    const QString reportFile = QDir::temp().filePath(QStringLiteral("brevanta-bench-report.pdf"));
    // The layout is built outside the timed part, so pdf1000 and pdfAll cover writing the PDF
    // alone.
    auto reportPdf = [&](int count) {
        std::vector<int> rows = strainSet.rows();
        // min keeps resize from growing the list: a set of 300 rows with count 1000 keeps all 300,
        // and 5,000 rows keep the first 1,000.
        rows.resize(std::min(rows.size(), static_cast<size_t>(count)));
        const ReportLayout report(tmpl, *strainSet.dataset(), std::move(rows));
        return timeMs(
            [&] {
                // The writer is made inside the timed lambda, so creating the file counts too;
                // both calls use the same file name.
                PdfReportWriter writer(reportFile);
                writeReport(report, writer);
            },
            1);
    };
    // The growth printed is the change in peakRssMb across both PDF runs together, not per run.
    const double rssBeforeReports = peakRssMb();
    const double pdf1000 = reportPdf(1000);
    // Passing recordCount as count makes min leave every row the set returns.
    const double pdfAll = reportPdf(strainSet.dataset()->recordCount());
    const double reportRssGrowth = peakRssMb() - rssBeforeReports;
    QFile::remove(reportFile);

    // Exports: the overview of 1,000 strains to every format, all pages.
    std::vector<std::pair<QString, double>> export1000;
    {
        std::vector<int> rows = strainSet.rows();
        rows.resize(std::min(rows.size(), static_cast<size_t>(1000)));
        const ReportLayout report(tmpl, *strainSet.dataset(), std::move(rows));
        const QString folder = QDir::temp().filePath(QStringLiteral("brevanta-bench-export"));
        // The folder is emptied first, so the exports write into a folder holding nothing from an
        // earlier run.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The cast from f walks ExportFormat values 0 to kExportFormatCount - 1, so the formats
        // must be numbered consecutively from zero.
        for (int f = 0; f < kExportFormatCount; ++f) {
            const auto format = static_cast<ExportFormat>(f);
            const QString file = QDir(folder).filePath(QStringLiteral("strains.") + ReportCommands::fileSuffix(format));
            const double ms = timeMs(
                [&] {
                    auto writer = ReportCommands::writerFor(format, file);
                    writeReport(report, *writer);
                },
                1);
            // The key is the caption lower-cased with spaces as underscores, so a caption such as
            // "Rich Text" gives "rich_text". It names both the printed entry and the
            // export_1000_ms_ figure.
            export1000.emplace_back(exportFormatCaption(format).toLower().replace(QLatin1Char(' '), QLatin1Char('_')),
                                    ms);
        }
        QDir(folder).removeRecursively();
    }

    // Labels of 1,000 strains on the 65-up sheet, Data Matrix codes, as a PDF file.
    double labels1000 = 0;
    {
        std::vector<int> rows = strainSet.rows();
        rows.resize(std::min(rows.size(), static_cast<size_t>(1000)));
        LabelOptions options;
        // The preset's result is dereferenced without a check, so this sheet name must be among
        // the presets.
        options.sheet = *LabelSheet::preset(QStringLiteral("65 labels 38.1 x 21.2 mm (5 x 13)"));
        options.fields = {QStringLiteral("speciesname"), QStringLiteral("GENOTYPE")};
        const QString file = QDir::temp().filePath(QStringLiteral("brevanta-bench-labels.pdf"));
        labels1000 = timeMs(
            [&] {
                // Unlike the report stages, the label layout is built inside the timed part, so
                // labels1000 includes layout as well as writing.
                const LabelLayout labels(Kind::Strain, *strainSet.dataset(), rows, options);
                PdfReportWriter writer(file);
                writeReport(labels, writer);
            },
            1);
        QFile::remove(file);
    }

    // From the command's rows to the preview window showing its first page.
    int previewPages = 0;
    // The preview figure times layout of every row, window creation and the first paint together.
    const double previewFirst = timeMs(
        [&] {
            const ReportLayout report(tmpl, *strainSet.dataset(), strainSet.rows());
            ReportPreview preview(report);
            preview.show();
            preview.grab(); // the window painted, its first page in it
            // The page count is read while the window still exists and is printed beside the time.
            previewPages = preview.pageCount();
        },
        1);

    // A width of -28 left-aligns each caption in 28 columns, and 9, 'f', 2 right-aligns the
    // milliseconds, so the figures line up.
    out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("strain overview PDF, 1,000"), -28).arg(pdf1000, 9, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms (peak memory +%3 MB)")
               .arg(QStringLiteral("strain overview PDF, all"), -28)
               .arg(pdfAll, 9, 'f', 2)
               .arg(reportRssGrowth, 0, 'f', 1)
        << Qt::endl;
    {
        QStringList parts;
        for (const auto &[suffix, ms] : export1000)
            parts << QStringLiteral("%1 %2").arg(suffix).arg(ms, 0, 'f', 0);
        out << QStringLiteral("%1 %2 ms")
                   .arg(QStringLiteral("export 1,000 strains"), -28)
                   .arg(parts.join(QStringLiteral(", ")))
            << Qt::endl;
    }
    out << QStringLiteral("%1 %2 ms")
               .arg(QStringLiteral("labels of 1,000 strains, PDF"), -28)
               .arg(labels1000, 9, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms (%3 pages)")
               .arg(QStringLiteral("preview of all, first page"), -28)
               .arg(previewFirst, 9, 'f', 2)
               .arg(previewPages)
        << Qt::endl;
    // Rounds to two decimals: 12.346 becomes 1234.6, rounds to 1235, and gives 12.35.
    auto r = [](double v) { return std::round(v * 100.0) / 100.0; };
    figures[QStringLiteral("report_pdf_1000_ms")] = r(pdf1000);
    figures[QStringLiteral("report_pdf_100k_ms")] = r(pdfAll);
    figures[QStringLiteral("report_pdf_rss_growth_mb")] = r(reportRssGrowth);
    figures[QStringLiteral("report_preview_first_page_ms")] = r(previewFirst);
    figures[QStringLiteral("labels_1000_ms")] = r(labels1000);
    for (const auto &[suffix, ms] : export1000)
        figures[QStringLiteral("export_1000_ms_") + suffix] = r(ms);
}

} // namespace brevanta::bench
