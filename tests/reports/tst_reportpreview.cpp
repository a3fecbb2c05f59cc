// The report preview: it opens on the first page of a small and of a large
// report, paints only what it shows (a bounded number of pages kept), turns
// pages by its buttons and its page number box, zooms, prints the pages of
// the printer's range and offers the report commands' export formats.

#include "reportfixture.h"

#include "core/errors.h"
#include "core/workprogress.h"

#include "reports/reportcommands.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"
#include "reports/reportpreview.h"
#include "reports/reporttemplate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;

namespace
{

// How many pixels of an image are not white.
int inked(const QImage &image)
{
    // Reads each row as 32-bit QRgb values and samples every second row and column, so the count
    // is about a quarter of the dark pixels. A pixel counts when its gray value is below 128. For
    // example, an all-black 100 × 100 image gives 50 × 50 = 2500.
    int n = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            n += qGray(line[x]) < 128 ? 1 : 0;
    }
    return n;
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    // Points into the data module that m_world owns. It stays valid until cleanupTestCase resets
    // m_world.
    DataModule *m_dmod = nullptr;
    // Built from *m_dmod after loadData, and reset before m_world in cleanupTestCase because it
    // reads that module.
    std::unique_ptr<ReportDataSets> m_sets;
    // Holds the PDFs that the print tests write. Each data row gets its own file name.
    QTemporaryDir m_out;

    // The strain overview over the dataset's rows, repeated to make records.
    ReportLayout strainReport(int records, const char *name = "StrainReport")
    {
        // Row numbers of the strain dataset. They are cycled, so any record count can be asked
        // for.
        const std::vector<int> all = m_sets->byName(QStringLiteral("StrainDataset")).rows();
        std::vector<int> rows;
        for (int i = 0; i < records; ++i)
            rows.push_back(all[static_cast<size_t>(i) % all.size()]);
        return ReportLayout(reportTemplate(QLatin1String(name)), *m_dmod->dataset(Kind::Strain), std::move(rows));
    }

    // Looks the action up by object name and returns null when there is none. opensOnFirstPage
    // checks that every action name used here exists.
    static QAction *action(ReportPreview &p, const char *name) { return p.findChild<QAction *>(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        // The order matters: the extra strain row is inserted before loadData so the loaded data
        // holds it. ReportDataSets is built last, from the loaded module.
        reporttest::seedReports(*m_world, 12);
        // The non-ASCII name and genotype are what printsTheRange later looks for in the PDF text.
        m_world->exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, GENOTYPE) VALUES (100, 'Δ-strain', "
                                     "100, 'his3Δ1 at 37 °C')"));
        m_dmod->loadData();
        m_sets = std::make_unique<ReportDataSets>(*m_dmod);
    }

    void opensOnFirstPage_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("templateName");
        QTest::newRow("small overview") << 4 << QStringLiteral("StrainReport");
        // The large rows check that opening still lands on page 0 with at most two pages painted.
        QTest::newRow("large overview") << 50000 << QStringLiteral("StrainReport");
        QTest::newRow("large detailed") << 20000 << QStringLiteral("StrainReportDetail");
        // Even with no records the test expects a page with painted title, headings and footer.
        // The spin box value of 1 also needs a maximum of at least 1.
        QTest::newRow("empty") << 0 << QStringLiteral("StrainReport");
    }

    void opensOnFirstPage()
    {
        QFETCH(int, records);
        QFETCH(QString, templateName);
        const ReportLayout report = strainReport(records, templateName.toLatin1().constData());
        ReportPreview preview(report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Lets queued paint work run before the cache size is checked.
        QCoreApplication::processEvents();

        QCOMPARE(preview.objectName(), QStringLiteral("ReportPreview"));
        QCOMPARE(preview.windowTitle(), report.reportTemplate().title);
        QCOMPARE(preview.pageCount(), report.pageCount());
        QCOMPARE(preview.currentPage(), 0);
        QVERIFY(preview.isModal());
        auto *box = preview.findChild<QSpinBox *>(QStringLiteral("PreviewPageNumber"));
        QVERIFY(box);
        QCOMPARE(box->value(), 1);
        QCOMPARE(box->maximum(), report.pageCount());
        auto *count = preview.findChild<QLabel *>(QStringLiteral("PreviewPageCount"));
        QVERIFY(count);
        // The count is formatted with the default locale, so a large page count may carry group
        // separators.
        QCOMPARE(count->text(), QStringLiteral("of ") + QLocale().toString(report.pageCount()));
        // Only the shown page and the one painted ahead exist.
        QVERIFY(preview.cachedPages() >= 1);
        QVERIFY(preview.cachedPages() <= 2);
        const QImage page = preview.renderCurrentPage();
        QVERIFY(!page.isNull());
        QVERIFY(inked(page) > 100); // the title, headings and footer line are painted
        for (const char *name :
             {"PreviewPrint", "PreviewPageSetup", "PreviewExport", "PreviewZoomIn", "PreviewZoomOut", "PreviewFitWidth",
              "PreviewWholePage", "PreviewFirst", "PreviewPrevious", "PreviewNext", "PreviewLast"})
            QVERIFY2(action(preview, name), name);
    }

    void navigation()
    {
        const ReportLayout report = strainReport(500);
        // More than 10 pages keeps pages 1, 2, 7, last − 1 and last all distinct in the steps
        // below.
        QVERIFY(report.pageCount() > 10);
        ReportPreview preview(report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto *box = preview.findChild<QSpinBox *>(QStringLiteral("PreviewPageNumber"));
        const int last = report.pageCount() - 1;
        const QImage first = preview.renderCurrentPage();

        struct Step {
            const char *action;
            int page;
        };
        // Next on the last page stays on the last page, and Previous on page 0 stays on page 0:
        // turning pages clamps and does not wrap.
        const Step steps[] = {{"PreviewNext", 1},     {"PreviewNext", 2},    {"PreviewPrevious", 1},
                              {"PreviewLast", last},  {"PreviewNext", last}, {"PreviewFirst", 0},
                              {"PreviewPrevious", 0}, {"PreviewLast", last}, {"PreviewPrevious", last - 1}};
        for (const Step &s : steps) {
            action(preview, s.action)->trigger();
            QCOMPARE(preview.currentPage(), s.page);
            // The box shows pages counted from 1, while currentPage counts from 0.
            QCOMPARE(box->value(), s.page + 1);
        }
        // The page number box turns to the page typed.
        box->setValue(7);
        QCOMPARE(preview.currentPage(), 6);
        QVERIFY(preview.renderCurrentPage() != first);
        // Out-of-range requests clamp: past the end goes to the last page, and a negative index
        // goes to page 0.
        preview.goToPage(report.pageCount() + 5);
        QCOMPARE(preview.currentPage(), last);
        preview.goToPage(-3);
        QCOMPARE(preview.currentPage(), 0);
        // Page 0 rendered again equals the image taken on opening.
        QCOMPARE(preview.renderCurrentPage(), first);
        // The keys of a document viewer turn pages too.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(preview.currentPage(), last);
        // Also where the page box has the focus (as when the preview opens):
        // it does not take the page keys for itself.
        auto *edit = box->findChild<QLineEdit *>();
        QVERIFY(edit);
        // Without an active window setFocus has no effect, and the key clicks would not reach the
        // line edit.
        preview.activateWindow();
        edit->setFocus();
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        };
        const Key keys[] = {{Qt::Key_Home, Qt::ControlModifier, 0},
                            {Qt::Key_PageDown, Qt::NoModifier, 1},
                            {Qt::Key_End, Qt::ControlModifier, last},
                            {Qt::Key_PageUp, Qt::NoModifier, last - 1},
                            {Qt::Key_Home, Qt::ControlModifier, 0}};
        for (const Key &k : keys) {
            QTest::keyClick(edit, k.key, k.modifiers);
            QCOMPARE(preview.currentPage(), k.page);
            QCOMPARE(box->value(), k.page + 1);
        }
    }

    void memoryStaysBounded()
    {
        const ReportLayout report = strainReport(3000);
        ReportPreview preview(report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // At zoom 2 each page image is larger, so the byte limit counts, not only the page count.
        preview.setZoom(2);
        for (int i = 0; i < 120; ++i) {
            preview.nextPage();
            // Gives the painting of the next page ahead a chance to run on each step.
            QCoreApplication::processEvents();
        }
        QCOMPARE(preview.currentPage(), 120);
        // Fewer than 120 cached pages after 120 turns shows that old pages are dropped.
        QVERIFY(preview.cachedPages() < 120);
        QVERIFY(preview.cachedPages() >= 1);
        QVERIFY(preview.cachedBytes() <= ReportPreview::kCacheBytes);
    }

    void zoom()
    {
        const ReportLayout report = strainReport(40);
        ReportPreview preview(report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::FitWidth);
        // Sizes are compared with the scroll area's viewport, which is the visible area without
        // scroll bars.
        auto *view = preview.findChild<QScrollArea *>(QStringLiteral("PreviewPages"))->viewport();

        // Fit width: the page takes the width of the window, less its border.
        QImage page = preview.renderCurrentPage();
        // Dividing by the device pixel ratio gives logical pixels, so the check also holds on
        // high-DPI screens.
        double width = page.width() / page.devicePixelRatio();
        // Allows up to 60 pixels for the border around the page.
        QVERIFY2(width <= view->width() && width > view->width() - 60,
                 qPrintable(QStringLiteral("%1 in %2").arg(width).arg(view->width())));

        const double fit = preview.zoom();
        // Zoom in switches to a fixed zoom and multiplies it by 1.25.
        action(preview, "PreviewZoomIn")->trigger();
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::Fixed);
        QVERIFY(qFuzzyCompare(preview.zoom(), fit * 1.25));
        page = preview.renderCurrentPage();
        QVERIFY(page.width() / page.devicePixelRatio() > width);
        action(preview, "PreviewZoomOut")->trigger();
        action(preview, "PreviewZoomOut")->trigger();
        // Two zoom-outs from fit × 1.25 give (fit × 1.25) / 1.25 / 1.25 = fit / 1.25.
        QVERIFY(qFuzzyCompare(preview.zoom(), fit / 1.25));
        auto *label = preview.findChild<QLabel *>(QStringLiteral("PreviewZoom"));
        // The label rounds to whole percent; for example, zoom 0.8 shows "80 %".
        QCOMPARE(label->text(), QStringLiteral("%1 %").arg(std::lround(preview.zoom() * 100)));

        // Whole page: all of the page is in sight.
        action(preview, "PreviewWholePage")->trigger();
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::WholePage);
        page = preview.renderCurrentPage();
        QVERIFY(page.width() / page.devicePixelRatio() <= view->width());
        QVERIFY(page.height() / page.devicePixelRatio() <= view->height());

        // A fitted zoom follows the window's size; a fixed one does not.
        action(preview, "PreviewFitWidth")->trigger();
        const double before = preview.zoom();
        // A wider window gives a larger fitted zoom.
        preview.resize(preview.width() + 200, preview.height());
        QCoreApplication::processEvents();
        QVERIFY(preview.zoom() > before);
        preview.setZoom(1.5);
        preview.resize(preview.width() - 300, preview.height());
        QCoreApplication::processEvents();
        // After setZoom the zoom is fixed, so shrinking the window keeps 1.5 exactly.
        QCOMPARE(preview.zoom(), 1.5);
        // Zoom stays within its limits.
        for (int i = 0; i < 40; ++i)
            preview.zoomIn();
        // 1.5 × 1.25^40 would be far above 8, so zoomIn must clamp at 8.
        QVERIFY(preview.zoom() <= 8);
        QVERIFY(!preview.renderCurrentPage().isNull());
    }

    void printsTheRange_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("printed");
        // Counts are for the three-page report. The current page is page index 1, set by goToPage
        // before printing.
        QTest::newRow("all") << int(QPrinter::AllPages) << QString() << 3;
        QTest::newRow("pages 2-3") << int(QPrinter::PageRange) << QStringLiteral("2-3") << 2;
        QTest::newRow("current page") << int(QPrinter::CurrentPage) << QString() << 1;
    }

    void printsTheRange()
    {
        QFETCH(int, range);
        QFETCH(QString, pages);
        QFETCH(int, printed);
        // report3Pages gives a record count that makes exactly three pages.
        const ReportLayout report = strainReport(report3Pages());
        QCOMPARE(report.pageCount(), 3);
        ReportPreview preview(report);
        preview.goToPage(1);
        QPrinter &printer = preview.printer();
        // Naming the PDF after the data tag keeps each row's file apart.
        const QString file = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // The range travels through the data table as an int and is cast back here.
        printer.setPrintRange(QPrinter::PrintRange(range));
        if (!pages.isEmpty())
            printer.setPageRanges(QPageRanges::fromString(pages));
        // printPages returns the number of pages printed, and pdfPages checks that the file holds
        // the same number.
        QCOMPARE(preview.printPages(printer), printed);
        QCOMPARE(reporttest::pdfPages(file), printed);
        const QString text = reporttest::pdfText(file);
        // Text stays text, also where it is not ASCII.
        if (range == QPrinter::AllPages)
            QVERIFY2(text.contains(QStringLiteral("his3Δ1 at 37 °C")), qPrintable(text));
        // Only the part of the title before any '|' is looked for, trimmed of spaces.
        QVERIFY(text.contains(report.reportTemplate().title.section(QLatin1Char('|'), 0, 0).trimmed()));
    }

    void printerThatCannotOpen()
    {
        const ReportLayout report = strainReport(4);
        ReportPreview preview(report);
        QPrinter &printer = preview.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so printPages must throw AppError.
        printer.setOutputFileName(m_out.filePath(QStringLiteral("no/such/folder/x.pdf")));
        QVERIFY_THROWS_EXCEPTION(AppError, preview.printPages(printer));
    }

    // Printing to a file that exists: a cancelled run leaves it as it was (and
    // no part file beside it); a complete run replaces it.
    void printToFileCompleteOrUntouched()
    {
        const ReportLayout report = strainReport(report3Pages());
        ReportPreview preview(report);
        QPrinter &printer = preview.printer();
        const QString file = m_out.filePath(QStringLiteral("kept.pdf"));
        {
            // Writes recognisable old content so the cancelled run can be shown to leave it
            // unchanged.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old report");
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::AllPages);
        // The test prompter cancels at the second progress step, while the pages are still being
        // printed.
        m_world->prompter.cancelProgressAt = 2;
        QVERIFY_THROWS_EXCEPTION(Cancelled, preview.printPages(printer));
        // Reset so the complete run below, and later tests, are not cancelled.
        m_world->prompter.cancelProgressAt = 0;
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the old report"));
        // After the cancelled run the printer still names the original file.
        QCOMPARE(printer.outputFileName(), file);
        // Counts hidden files too, so a leftover part file beside kept.pdf would make this 2.
        QCOMPARE(QDir(m_out.path()).entryList({QStringLiteral("*kept*")}, QDir::Files | QDir::Hidden).size(), 1);

        QCOMPARE(preview.printPages(printer), 3);
        QCOMPARE(reporttest::pdfPages(file), 3);
    }

    void exportGoesToTheCommands()
    {
        const ReportLayout report = strainReport(report3Pages());
        ReportPreview preview(report);
        // The spy records the page argument of exportRequested.
        QSignalSpy spy(&preview, &ReportPreview::exportRequested);
        preview.goToPage(2);
        action(preview, "PreviewExport")->trigger();
        QCOMPARE(spy.count(), 1);
        // The signal carries the zero-based current page, here 2.
        QCOMPARE(spy.at(0).at(0).toInt(), 2);

        // The report commands give the preview their formats; the Export button opens them.
        ReportCommands commands(*m_dmod, {});
        // The callback gives the commands the current page counted from 1.
        QMenu *formats = commands.exportMenu(report, nullptr, [&preview] { return preview.currentPage() + 1; });
        preview.setExportMenu(formats);
        QCOMPARE(action(preview, "PreviewExport")->menu(), formats);
        // setExportMenu makes the preview the menu's parent, so the menu is deleted together with
        // the preview.
        QCOMPARE(formats->parent(), &preview);
        QVERIFY(formats->actions().size() >= 9);
    }

    void cleanupTestCase()
    {
        // The datasets go before the world because they refer to the data module that the world
        // owns.
        m_sets.reset();
        m_world.reset();
    }

private:
    // Records that make three pages of the strain overview.
    int report3Pages()
    {
        const ReportLayout one = strainReport(1);
        // Two full pages plus one record on a third. With 25 records per page this gives 51
        // records and three pages.
        return one.recordsPerPage() * 2 + 1;
    }
};

// Creates a QApplication, because the preview is a widget that is shown on screen.
QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
