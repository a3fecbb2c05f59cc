// Labels: the code format, the sheet presets, labels laid out within their
// rectangles, labels of a selection printed to PDF through the "Labels.."
// dialog and read back by a decoder that is not the encoder (ZXing-C++), and
// a scanner typing a code into the main window.

#include "../app/browsefixture.h"

#include "app/searchbar.h"
#include "core/settingsfile.h"
#include "labels/labelcode.h"
#include "labels/labelcommands.h"
#include "labels/labeldialog.h"
#include "labels/labellayout.h"
#include "labels/scaninput.h"
#include "records/recorddialog.h"
#include "reports/reportpreview.h"

#define ZX_USE_UTF8 // ZXing's texts as UTF-8 std::string
#include <ZXing/ReadBarcode.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace brevanta::browsetest;

Q_DECLARE_METATYPE(brevanta::Kind)

namespace
{

// Serves both pdftoppm and toPixels; the two must agree, or the rectangles used by decode and
// inkOutside would miss the drawn labels.
constexpr int kDpi = 300;

// Every page of a PDF as a grey image, through poppler's pdftoppm.
QList<QImage> renderPdf(const QString &pdf, const QString &folder)
{
    QProcess p;
    // Writes one grey PGM file per page as folder/page-N.pgm.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), pdf,
                                         folder + QStringLiteral("/page")});
    // A run longer than two minutes or a non-zero exit yields no pages, which the callers'
    // page-count checks then catch.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    QDir dir(folder);
    for (const QString &f : dir.entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(f)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

QRect toPixels(const QRectF &mm)
{
    // Pixels per millimetre: 300 / 25.4 ≈ 11.81, so a label 25.4 mm wide spans 300 pixels.
    // toAlignedRect rounds outward to whole pixels.
    const double k = kDpi / 25.4;
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toAlignedRect();
}

// The code inside a rectangle of a page image, empty when there is none.
QString decode(const QImage &page, const QRectF &mm)
{
    // Widens the label by 1 mm on each side, about 12 pixels at 300 dpi, so a code drawn right at
    // the label's edge keeps a margin around it.
    const QImage part = page.copy(toPixels(mm.adjusted(-1, -1, 1, 1)));
    ZXing::DecodeHints hints;
    // Only the two formats the label dialog offers are sought. TryHarder spends more time in order
    // to find small codes.
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    // The row stride is passed because QImage pads each scanline to four bytes, so an image 301
    // pixels wide has 304 bytes per line.
    const ZXing::ImageView view(part.constBits(), part.width(), part.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(part.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? QString::fromStdString(r.text()) : QString();
}

// Dark pixels of a page outside every rectangle given.
int inkOutside(const QImage &page, const QList<QRect> &inside)
{
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // Pixels brighter than 160 of 255 count as paper; anything at or below that counts as
            // ink.
            if (line[x] > 160)
                continue;
            bool in = false;
            for (const QRect &r : inside)
                if (r.contains(x, y)) {
                    in = true;
                    break;
                }
            dark += in ? 0 : 1;
        }
    }
    return dark;
}

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

    std::unique_ptr<Lab> m_lab;
    // Holds the PDFs of every test in the run; each file is named after its test or its data tag.
    QTemporaryDir m_out;

    // Found as a child of the main window; initTestCase checks that it exists because later tests
    // read lastCodes from it.
    LabelCommands *labels() const { return m_lab->fm->findChild<LabelCommands *>(); }

private slots:
    void initTestCase()
    {
        shelltest::useFastTempFolder();
        m_lab = std::make_unique<Lab>(false);
        // Thirty more strains of both species; some names far too long for a small label.
        for (int i = 0; i < 30; ++i) {
            // Strains get ID and STRAINNO 10 to 39, with species alternating 2, 1 by i % 2. The
            // values i = 3, 10, 17 and 24 take the long name, so both species hold long names.
            const QString name = i % 7 == 3 ? QStringLiteral("a very long strain name that cannot fit on any label "
                                                             "of a cryo tube, number %1")
                                                  .arg(i)
                                            : QStringLiteral("strain %1").arg(i);
            m_lab->world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, GENOTYPE) VALUES "
                                             "(%1, '%2', %3, %4, 'MATa his3 leu2 ura3 trp1 lys2 ade2')")
                                  .arg(10 + i)
                                  .arg(name)
                                  .arg(10 + i)
                                  .arg(1 + i % 2));
        }
        // This plasmid's number 7 is what the scanning row BRV:P:7 looks up, giving ID 2.
        m_lab->world.exec(QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (2, 'pUC19', 7)"));
        // The data is reloaded and the shell restarted so that the grids show rows inserted
        // straight into the database.
        m_lab->dmod->loadData();
        QVERIFY(m_lab->restart());
        QVERIFY(labels());
    }

    // Clears the prompter's answers and recorded messages so that errors from one test or data row
    // do not show up in the next.
    void init() { m_lab->world.prompter.clear(); }

    void codes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("canonical");
        // Strain codes carry a species and a number; every other kind carries a number only and
        // reads species 0.
        QTest::newRow("strain") << "BRV:S:2:17" << true << int(Kind::Strain) << 2 << 17 << "BRV:S:2:17";
        QTest::newRow("plasmid") << "BRV:P:305" << true << int(Kind::Plasmid) << 0 << 305 << "BRV:P:305";
        QTest::newRow("oligo") << "BRV:O:9" << true << int(Kind::Oligo) << 0 << 9 << "BRV:O:9";
        QTest::newRow("antibody") << "BRV:A:1" << true << int(Kind::Antibody) << 0 << 1 << "BRV:A:1";
        QTest::newRow("inventory") << "BRV:I:44" << true << int(Kind::Inventory) << 0 << 44 << "BRV:I:44";
        // Parsing trims blanks and ignores case, while text() writes the upper-case canonical
        // form.
        QTest::newRow("lower case, blanks") << " brv:p:3 " << true << int(Kind::Plasmid) << 0 << 3 << "BRV:P:3";
        // A part count that is wrong for the kind makes the code invalid, whether a part is
        // missing or one is extra.
        QTest::newRow("strain without species") << "BRV:S:17" << false << 0 << 0 << 0 << "";
        QTest::newRow("plasmid with species") << "BRV:P:1:2" << false << 0 << 0 << 0 << "";
        QTest::newRow("unknown kind") << "BRV:X:1" << false << 0 << 0 << 0 << "";
        QTest::newRow("not a number") << "BRV:P:1a" << false << 0 << 0 << 0 << "";
        QTest::newRow("other text") << "pUC19" << false << 0 << 0 << 0 << "";
    }
    void codes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<LabelCode> code = LabelCode::parse(text);
        QCOMPARE(code.has_value(), valid);
        if (!valid)
            return;
        QTEST(int(code->kind), "kind");
        QTEST(code->speciesId, "species");
        QTEST(code->number, "number");
        QTEST(code->text(), "canonical");
        // Round trip: parsing the canonical text gives back an equal code.
        QCOMPARE(LabelCode::parse(code->text()), code);
    }

    void sheets()
    {
        for (const LabelSheet &s : LabelSheet::presets())
            QVERIFY2(s.problem().isEmpty(), qPrintable(s.name + QStringLiteral(": ") + s.problem()));
        QVERIFY(LabelSheet::preset(QStringLiteral("65 labels 38.1 x 21.2 mm (5 x 13)")));
        LabelSheet wide = *LabelSheet::preset(LabelSheet::kCustomName);
        wide.columns = 6;
        // The custom preset widened to six columns must be refused with a message that names the
        // column count.
        QVERIFY(wide.problem().contains(QStringLiteral("6 columns")));
        // A custom sheet is kept in the settings file and read back.
        SettingsFile file(m_lab->world.iniPath());
        LabelSheet custom = *LabelSheet::preset(LabelSheet::kCustomName);
        custom.rows = 4;
        custom.columns = 2;
        custom.labelWidth = 63.5;
        custom.leftMargin = 7.25;
        // Rows, columns, width and margin go to the ini file; load must give them back, including
        // the fractional 7.25 mm.
        custom.save(file);
        const LabelSheet back = LabelSheet::load(file);
        QCOMPARE(back.name, LabelSheet::kCustomName);
        QCOMPARE(back.rows, 4);
        QCOMPARE(back.columns, 2);
        QCOMPARE(back.labelWidth, 63.5);
        QCOMPARE(back.leftMargin, 7.25);
    }

    // Every text of every label of every layout lies within its label; a
    // text that cannot fit is cut with a visible mark.
    void textStaysWithinLabels()
    {
        ClientDataset *strains = m_lab->strains();
        std::vector<int> rows;
        // Every strain record goes onto labels, long names included.
        for (int r = 0; r < strains->recordCount(); ++r)
            rows.push_back(r);
        for (const LabelSheet &sheet : LabelSheet::presets()) {
            LabelOptions o;
            o.sheet = sheet;
            o.fields = QStringList{QStringLiteral("speciesname"), QStringLiteral("GENOTYPE")};
            const LabelLayout layout(Kind::Strain, *strains, rows, o);
            bool cut = false;
            int texts = 0;
            for (int p = 0; p < layout.pageCount(); ++p) {
                const Page page = layout.page(p);
                QCOMPARE(page.size, sheet.pageSize());
                for (const PageText &t : page.texts) {
                    // t.record is the slot on page p, so with 65 labels per page, slot 3 of page 1
                    // is label 68.
                    const int label = p * sheet.labelsPerPage() + t.record;
                    const QRectF rect = layout.labelRect(label);
                    QVERIFY2(rect.contains(t.box), qPrintable(sheet.name));
                    for (const TextLine &line : t.lines) {
                        ++texts;
                        QVERIFY(t.style.pointSize >= LabelLayout::kMinPoints);
                        // A slack of 1e-6 mm absorbs floating-point rounding when a line ends
                        // exactly at the label's right edge.
                        QVERIFY2(line.x >= rect.left() && line.x + line.width <= rect.right() + 1e-6,
                                 qPrintable(sheet.name + QStringLiteral(": ") + line.text));
                        // U+2026 is the ellipsis that ends a cut line.
                        cut = cut || line.text.endsWith(QChar(0x2026));
                    }
                }
                // Each filled rectangle must lie wholly inside some label placed on this same
                // page.
                for (const QRectF &f : page.fills) {
                    bool inside = false;
                    for (int l = 0; l < layout.labelCount() && !inside; ++l)
                        inside = layout.pageOfLabel(l) == p && layout.labelRect(l).contains(f);
                    QVERIFY(inside);
                }
            }
            // Two fields per label give at least two lines for each label.
            QVERIFY(texts >= 2 * layout.labelCount());
            // The small cryo-tube labels cannot hold the long names whole.
            if (sheet.labelWidth < 30)
                QVERIFY2(cut, qPrintable(sheet.name));
        }
    }

    // "Labels.." on the strain page for the selected rows, as PDF; every
    // code read back from the rendered pages, in order, and no ink outside
    // the labels.
    void selectionToPdf_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("code"); // 0 Data Matrix, 1 QR
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QList<int>>("select");
        // Sixteen scattered row indices, enough to run onto a second page in the first two cases.
        const QList<int> many = {0, 2, 3, 5, 8, 9, 11, 14, 17, 20, 22, 25, 27, 29, 31, 33};
        // Cryo sheet 7 x 27 starting at row 27, column 4: the offset is 26 * 7 + 3 = 185 of 189
        // slots, so 4 labels land on page one and 12 on page two.
        QTest::newRow("cryo, Data Matrix, last row of a used sheet")
            << "Cryo-tube labels 25.4 x 10 mm (7 x 27)" << 0 << 27 << 4 << many;
        // 65-up sheet from row 12, column 3: the offset is 11 * 5 + 2 = 57, so 8 labels fit on
        // page one and 8 go to page two.
        QTest::newRow("65-up, QR, from row 12 column 3") << "65 labels 38.1 x 21.2 mm (5 x 13)" << 1 << 12 << 3 << many;
        QTest::newRow("24-up, Data Matrix") << "24 labels 70 x 37 mm (3 x 8)" << 0 << 1 << 1 << QList<int>{1, 4, 30};
        // A roll has no used-up slots, so its start row and column are ignored (offset 0 below).
        QTest::newRow("roll printer") << "Roll printer" << 0 << 1 << 1 << QList<int>{6, 7, 12};
    }
    void selectionToPdf()
    {
        QFETCH(QString, sheet);
        QFETCH(int, code);
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        QFETCH(QList<int>, select);
        RecordGrid *grid = m_lab->grid("StrainGrid");
        m_lab->fm->showKindPage(Kind::Strain);
        grid->clearSelectedRows();
        for (int row : select)
            grid->clickRow(row, Qt::ControlModifier);
        ClientDataset *strains = m_lab->strains();
        QStringList expected;
        QList<int> rows = select;
        // Codes are expected in row order, not in click order.
        std::sort(rows.begin(), rows.end());
        for (int row : rows)
            expected << QStringLiteral("BRV:S:%1:%2")
                            .arg(strains->value(row, QStringLiteral("SPECIESID")).toInt())
                            .arg(strains->value(row, QStringLiteral("STRAINNO")).toInt());

        const QString pdf = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        // The prompter answers the save-file question with this path instead of showing a dialog.
        m_lab->world.prompter.fileAnswers = {pdf};
        // The callback fills in and exports the dialog once it opens modally; ran is read
        // afterwards to confirm that it did run.
        auto ran = shelltest::onModal<LabelDialog>([&](LabelDialog *d) {
            d->findChild<QRadioButton *>(QStringLiteral("LabelSelectedRows"))->setChecked(true);
            d->setSheet(sheet);
            d->findChild<QSpinBox *>(QStringLiteral("LabelStartRow"))->setValue(startRow);
            d->findChild<QSpinBox *>(QStringLiteral("LabelStartColumn"))->setValue(startColumn);
            d->findChild<QComboBox *>(QStringLiteral("LabelCodeCB"))->setCurrentIndex(code);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("LabelPdfButton")), Qt::LeftButton);
        });
        QVERIFY(shelltest::activate(m_lab->fm.get(), QStringLiteral("StrainLabelsButton")));
        shelltest::stopDrivers();
        QVERIFY(*ran);
        QCOMPARE(m_lab->world.prompter.errors(), QStringList());
        QCOMPARE(labels()->lastCodes(), expected);
        // The choices are kept for the next time.
        QCOMPARE(readStringSetting(QStringLiteral("Labels"), QStringLiteral("Layout")), sheet);

        QTemporaryDir pages;
        const QList<QImage> images = renderPdf(pdf, pages.path());
        const LabelSheet &s = *LabelSheet::preset(sheet);
        // Slots skipped on a partly used sheet, counted row by row: start row 2, column 3 on a
        // 5-column sheet skips 1 * 5 + 2 = 7 slots.
        const int offset = s.roll ? 0 : (startRow - 1) * s.columns + (startColumn - 1);
        const int perPage = s.labelsPerPage();
        // Ceiling division of the used slots by slots per page; in the cryo case (185 + 16 + 188)
        // / 189 = 2 pages.
        QCOMPARE(images.size(), (offset + int(expected.size()) + perPage - 1) / perPage);
        QStringList read;
        for (int p = 0; p < images.size(); ++p) {
            QList<QRect> inside;
            for (int slot = 0; slot < perPage; ++slot) {
                // A negative label is a skipped slot before the start; one at or past
                // expected.size() is an unused slot after the last label.
                const int label = p * perPage + slot - offset;
                const QString found = decode(images[p], s.slot(slot));
                if (label < 0 || label >= expected.size()) {
                    QVERIFY2(found.isEmpty(), qPrintable(found)); // free slots stay free
                    continue;
                }
                read << found;
                inside << toPixels(s.slot(slot));
            }
            // Ink may appear only within the filled slots, so skipped and trailing slots stay
            // blank and nothing is drawn between labels.
            QCOMPARE(inkOutside(images[p], inside), 0);
        }
        // Reading the slots in order across pages must give back exactly the codes that lastCodes
        // reported.
        QCOMPARE(read, expected);
    }

    // "Labels.." of a custom list: the current view in the report preview,
    // whose Export writes the labels as the report commands write reports.
    void customListPreviewExports()
    {
        const QString pdf = m_out.filePath(QStringLiteral("custom-plasmids.pdf"));
        m_lab->world.prompter.fileAnswers = {pdf};
        auto dialogRan = shelltest::onModal<LabelDialog>([&](LabelDialog *d) {
            // Takes the current view instead of the selected rows and sends it to the preview
            // rather than to a file.
            d->findChild<QRadioButton *>(QStringLiteral("LabelCurrentView"))->setChecked(true);
            d->setSheet(QStringLiteral("24 labels 70 x 37 mm (3 x 8)"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("LabelPreviewButton")), Qt::LeftButton);
        });
        QString title;
        int pages = 0;
        auto previewRan = shelltest::onModal<ReportPreview>([&](ReportPreview *d) {
            title = d->windowTitle();
            pages = d->pageCount();
            // Triggers the preview's PDF export, which asks the prompter for a file name, then
            // closes the preview.
            for (QAction *a : d->findChild<QMenu *>(QStringLiteral("PreviewExportMenu"))->actions())
                if (a->text() == QLatin1String("PDF"))
                    a->trigger();
            d->reject();
        });
        // Opens the plasmid custom list, whose labels button works on that list's current view.
        m_lab->fm->openCustomList(Kind::Plasmid);
        QVERIFY(shelltest::activate(m_lab->fm.get(), QStringLiteral("CustomPlasmidLabelsButton")));
        shelltest::stopDrivers();
        QVERIFY(*dialogRan);
        QVERIFY(*previewRan);
        QCOMPARE(m_lab->world.prompter.errors(), QStringList());
        QCOMPARE(title, QStringLiteral("Labels"));
        QCOMPARE(pages, 1);
        QCOMPARE(labels()->lastCodes(), QStringList{QStringLiteral("BRV:P:1")});
        QTemporaryDir folder;
        const QList<QImage> images = renderPdf(pdf, folder.path());
        QCOMPARE(images.size(), 1);
        // The only label sits in slot 0 of the 24-up sheet.
        QCOMPARE(decode(images[0], LabelSheet::preset(QStringLiteral("24 labels 70 x 37 mm (3 x 8)"))->slot(0)),
                 QStringLiteral("BRV:P:1"));
    }

    // A scanner types the code and Enter, into the grid or the search box,
    // or a person types it into the search box; the record becomes current
    // on its page, and its edit dialog opens when the setting asks for it.
    void scanning_data()
    {
        QTest::addColumn<QString>("into"); // "grid", "search" (fast), "typed" (search box, by hand)
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id"); // 0: no such record
        QTest::addColumn<bool>("openDialog");
        // Strain 13 (inserted with i = 3, species 2) is hidden by the yeast filter set in
        // scanning, so the scan must make current a row the filtered page did not show at first.
        QTest::newRow("grid, strain of the other species") << "grid"
                                                           << "BRV:S:2:13" << int(Kind::Strain) << 13 << false;
        QTest::newRow("grid, plasmid, dialog") << "grid"
                                               << "BRV:P:7" << int(Kind::Plasmid) << 2 << true;
        QTest::newRow("search box, strain, dialog") << "search"
                                                    << "BRV:S:1:2" << int(Kind::Strain) << 2 << true;
        // The lower-case code is put into the box all at once, not sent key by key.
        QTest::newRow("typed by hand into the search box") << "typed"
                                                           << "brv:o:2" << int(Kind::Oligo) << 2 << false;
        // No antibody has number 99, so an error is expected; id 0 marks that case.
        QTest::newRow("unknown code") << "grid"
                                      << "BRV:A:99" << int(Kind::Antibody) << 0 << false;
    }
    void scanning()
    {
        QFETCH(QString, into);
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(bool, openDialog);
        // After a scan the edit dialog opens only when this setting is 1; it is reset to 0 at the
        // end.
        writeIntSetting(QStringLiteral("Scanner"), QStringLiteral("OpenEditDialog"), openDialog ? 1 : 0);
        MainWindow *fm = m_lab->fm.get();
        // The test's keys come back to back; a generous gap keeps a busy machine's pause from splitting them.
        auto *scanner = fm->findChild<ScanInput *>();
        // Restored to kDefaultGap at the end so that later tests see the default timing.
        scanner->setMaxGap(2000);
        // The strain page filtered to yeast, so that an E. coli strain is not shown at first.
        fm->showKindPage(Kind::Strain);
        fm->searchBar().setSpeciesKey(1);
        fm->searchBar().applySpeciesFilter();
        auto *search = fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        search->clear();
        // Both "search" and "typed" aim at the search box; only the way the code arrives differs.
        QWidget *target = into == QLatin1String("grid") ? static_cast<QWidget *>(m_lab->grid("StrainGrid")) : search;
        target->setFocus();

        QString dialogTitle;
        // Records the edit dialog's title and closes it; ran tells whether the dialog opened at
        // all.
        auto ran = shelltest::onModal<RecordDialog>([&](RecordDialog *d) {
            dialogTitle = d->windowTitle();
            d->reject();
        });
        if (into == QLatin1String("typed"))
            search->setText(code);
        else
            QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
        const Kind k = Kind(kind);
        ClientDataset *ds = m_lab->dmod->dataset(k);
        if (id == 0) {
            // QTRY keeps polling until the single error appears or its timeout runs out.
            QTRY_COMPARE(m_lab->world.prompter.errors().size(), 1);
            QVERIFY(m_lab->world.prompter.errors().first().contains(QStringLiteral("No antibody has the code")));
        } else {
            // Waits until the record with the expected ID is the current row of its kind's
            // dataset.
            QTRY_VERIFY(ds->currentRow() >= 0 && ds->value(ds->currentRow(), QStringLiteral("ID")).toInt() == id);
            QCOMPARE(m_lab->world.prompter.errors(), QStringList());
            // pages[kind] needs these names in the numeric order of Kind, from Strain to
            // Inventory.
            const char *pages[] = {"Strainpage", "Plasmidpage", "Oligopage", "Antibodypage", "InventoryPage"};
            QCOMPARE(fm->currentPageName(), QLatin1String(pages[kind]));
            if (openDialog)
                QTRY_VERIFY(*ran);
        }
        // A short wait lets any late event, such as a second dialog, arrive before the drivers
        // stop.
        QTest::qWait(50);
        shelltest::stopDrivers();
        // The dialog must open exactly when it is asked for and the record exists; an unknown code
        // opens none.
        QCOMPARE(*ran, openDialog && id != 0);
        // The scanner's keys went nowhere else.
        if (into != QLatin1String("typed"))
            QCOMPARE(search->text(), QString());
        writeIntSetting(QStringLiteral("Scanner"), QStringLiteral("OpenEditDialog"), 0);
        scanner->setMaxGap(ScanInput::kDefaultGap);
    }

    // A code typed at a person's pace into the grid is not a scan: nothing
    // is looked up and the strain page stays.
    void slowTypingIsNotAScan()
    {
        MainWindow *fm = m_lab->fm.get();
        auto *scanner = fm->findChild<ScanInput *>();
        QVERIFY(scanner);
        // A 5 ms gap against the 20 ms delay between the keys below makes every gap too long for a
        // scan.
        scanner->setMaxGap(5);
        fm->showKindPage(Kind::Strain);
        RecordGrid *grid = m_lab->grid("StrainGrid");
        grid->setFocus();
        QTest::keyClicks(grid, QStringLiteral("BRV:P:7"), Qt::NoModifier, 20);
        QTest::keyClick(grid, Qt::Key_Return, Qt::NoModifier, 20);
        QTest::qWait(50);
        scanner->setMaxGap(ScanInput::kDefaultGap);
        QCOMPARE(fm->currentPageName(), QStringLiteral("Strainpage"));
        // No message was shown at all, so no lookup ran and failed either.
        QCOMPARE(m_lab->world.prompter.shown.size(), 0);
    }

    // Keys that are not a scan reach their widget unchanged, those that
    // looked like the start of one a moment later.
    void ordinaryTypingPasses()
    {
        MainWindow *fm = m_lab->fm.get();
        fm->showKindPage(Kind::Strain);
        auto *search = fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        search->clear();
        search->setFocus();
        // "B" and "BR" look like the start of a code, so the scanner holds them back for a moment;
        // QTRY allows time for them to be released along with the rest.
        QTest::keyClicks(search, QStringLiteral("Bob BRX BR"));
        QTRY_COMPARE(search->text(), QStringLiteral("Bob BRX BR"));
        search->clear();
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
