// The page layout: the 22 templates' titles and headings, clipping inside a
// box, page breaks with the header repeated, empty data sets and the
// templates that print one page per record.

#include "reportfixture.h"

#include "reports/reportdata.h"
#include "reports/reportlayout.h"
#include "reports/reporttemplate.h"

#include <algorithm>

#include <QTest>

using namespace brevanta;

namespace
{

QStringList list(std::initializer_list<const char *> items)
{
    // Converts UTF-8 literals so headings with characters beyond ASCII compare correctly.
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

// The texts of a band's boxes, each box's lines joined by sep.
QStringList texts(const Page &page, Band band, int record = -2, QChar sep = QLatin1Char('\n'))
{
    QStringList out;
    for (const PageText &t : page.texts) {
        // A record of -2 means boxes of any record. Any other value, including -1, must match the
        // box's record exactly.
        if (t.band != band || (record != -2 && t.record != record))
            continue;
        QStringList lines;
        for (const TextLine &l : t.lines)
            lines << l.text;
        out << lines.join(sep);
    }
    return out;
}

int records(const Page &page)
{
    int n = 0;
    // The highest record index on the page plus one. Boxes with record -1 add nothing, since n
    // starts at 0.
    for (const PageText &t : page.texts)
        n = std::max(n, t.record + 1);
    return n;
}

int linesIn(const Page &page, double fromY, double toY)
{
    int n = 0;
    // Lines are matched by their starting y only, in a closed range, so fromY equal to toY finds
    // lines starting exactly at that height.
    for (const PageLine &l : page.lines)
        if (l.line.y1() >= fromY && l.line.y1() <= toY)
            ++n;
    return n;
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    std::unique_ptr<ReportDataSets> m_sets;

    std::unique_ptr<ReportLayout> layout(const QString &name)
    {
        const ReportTemplate &t = reportTemplate(name);
        ReportDataSet &set = m_sets->byName(t.dataSet);
        set.setFirstToLast();
        return std::make_unique<ReportLayout>(t, *set.dataset(), set.rows());
    }

private slots:
    void initTestCase()
    {
        // No rows are inserted here: each test inserts its own records and deletes them again,
        // leaving empty tables for the next one.
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        m_sets = std::make_unique<ReportDataSets>(*m_dmod);
    }

    void templatesOnEmptyData_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QStringList>("headings"); // overview headings, or the detailed labels
        const QStringList strain =
            list({"Strain number", "Name", "Plasmid(s)", "Marker(s)", "Genotype", "Strain position"});
        const QStringList plasmid = list({"Number", "Name", "Marker(s)", "Length", "Polylinker", "Reference"});
        const QStringList oligo = list({"Oligo number", "Name", "Restriction site(s)", "Sequence"});
        const QStringList antibody =
            list({"Number", "Name", "Excitation", "Emission", "Isotype", "Specificity", "Reference", "Location"});
        const QStringList inventory = list({"Number", "Description", "Location", "Manufacturer", "Date of purchase"});
        auto add = [](const char *name, const char *title, bool landscape, const QStringList &headings) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(title) << landscape << headings;
        };
        add("StrainReport", "Strains | Overview", true, strain);
        add("CustomReport", "Strains | Overview - Custom", true, strain);
        add("PlasmidReport", "Plasmids | Overview", true, plasmid);
        add("CustomPlasmidReport", "Plasmids | Overview", true, plasmid);
        add("OligoReport", "Oligos | Overview", true, oligo);
        add("CustomOligoReport", "Oligos | Overview - Custom", true, oligo);
        add("AntibodyReport", "Antibodies | Overview", true, antibody);
        add("CustomAntibodyReport", "Antibodies | Overview - Custom", true, antibody);
        add("InventoryReport", "Inventories | Overview", true, inventory);
        add("CustomInventoryReport", "Inventories | Overview - Custom", true, inventory);
        add("SpeciesReport", "Species | Overview", false, list({"Species", "Reference"}));
        const QStringList strainDetail = list({"Species", "Strain number", "Name", "Strain position", "Plasmid(s)",
                                               "Marker(s)", "Other marker(s)", "Genotype", "Phenotype", "Reference",
                                               "Keyword", "Comment 1", "Comment 2", "Orgin", "Project", "Location"});
        QStringList customStrainDetail = strainDetail;
        // In the custom detailed strain report, the fourth label reads "Position" instead of
        // "Strain position".
        customStrainDetail[3] = QStringLiteral("Position");
        const QStringList plasmidDetail =
            list({"Number", "Name", "Length (bp)", "Marker(s)", "Other marker(s)", "Polylinker", "Keyword", "Reference",
                  "Comment 1", "Comment 2", "Orgin"});
        const QStringList oligoDetail =
            list({"Number", "Name", "Sequence", "Restriction site(s)", "Comment 1", "Comment 2", "Reference", "Project",
                  "Length (bp)", "Keyword", "Location"});
        const QStringList antibodyDetail =
            list({"Number", "Name", "Size", "Clone number", "Excite", "Emission", "Concentration", "Isotype",
                  "Specificity", "Project", "Comment 1", "Comment 2", "Keyword", "Reference", "Location"});
        const QStringList inventoryDetail =
            list({"Inventory number", "Description", "Unit cost", "Manufacturer", "Supplier", "Owner",
                  "Date of purchase", "Keyword", "Comment 1", "Comment 2", "Location"});
        add("StrainReportDetail", "Strains | Detailed", true, strainDetail);
        add("CustomReportDetail", "Strains | Detailed - Custom", true, customStrainDetail);
        add("PlasmidReportDetail", "Plasmids | Detail", false, plasmidDetail);
        add("CustomPlasmidReportDetail", "Plasmids | Detail - Custom", false, plasmidDetail);
        add("OligoReportDetail", "Oligos | Detail", false, oligoDetail);
        add("CustomOligoReportDetail", "Oligos | Detail - Custom", false, oligoDetail);
        add("AntibodyReportDetail", "Antibodies | Detail", false, antibodyDetail);
        add("CustomAntibodyReportDetail", "Antibodies | Detail - Custom", false, antibodyDetail);
        add("InventoryReportDetail", "Inventories | Detail", false, inventoryDetail);
        // The title is compared exactly, its double space included.
        add("CustomInventoryReportDetail", "Inventories | Detail  - Custom", false, inventoryDetail);
        add("SpeciesReportDetail", "Species | Detail", false, list({"Species", "Reference", "Comment 1", "Comment 2"}));
    }
    void templatesOnEmptyData()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(bool, landscape);
        QFETCH(QStringList, headings);
        // Every row also checks that there are exactly 22 templates.
        QCOMPARE(reportTemplates().size(), size_t(22));
        const ReportTemplate &t = reportTemplate(name);
        QCOMPARE(t.title, title);
        QCOMPARE(t.landscape, landscape);

        // An empty data set: one page with the header and the footer line, no rows.
        auto report = layout(name);
        QCOMPARE(report->recordCount(), 0);
        QCOMPARE(report->pageCount(), 1);
        const Page page = report->page(0);
        // A4 in millimetres, turned for landscape templates.
        QCOMPARE(page.size, landscape ? QSizeF(297, 210) : QSizeF(210, 297));
        QCOMPARE(records(page), 0);
        // Header boxes are joined by spaces, so a title split over several lines still compares as
        // one string. The title is the first box.
        const QStringList header = texts(page, Band::Header, -2, QLatin1Char(' '));
        QCOMPARE(header.value(0), title);
        // Detailed layouts that place records on a shared page put their labels in the data band,
        // so with no records the labels are read from the template's data boxes, in order.
        if (t.detailed && !t.pagePerRecord) {
            // Labels belong to the record's band: none without records; check the template.
            QStringList labels;
            for (const TemplateBox &b : t.boxes)
                if (b.band == Band::Data && !b.text.isEmpty())
                    labels << b.text;
            QCOMPARE(labels, headings);
        } else {
            // The headings follow the title; empty header boxes are dropped before comparing.
            QStringList shown = header.mid(1);
            shown.removeAll(QString());
            QCOMPARE(shown, headings);
        }
        // The title line under the title and the footer's line above the bottom margin.
        QCOMPARE(linesIn(page, 17, 17), 1);
        // Page height minus the 10 mm margin and the 6 mm footer band, plus 3 mm: 197 mm for
        // landscape, 284 mm for portrait.
        const double footerLine = (landscape ? 210 : 297) - 10 - 6 + 3;
        QCOMPARE(linesIn(page, footerLine, footerLine), 1);
        for (const PageText &text : page.texts) {
            // Every box stays within the 10 mm side margins, with 1e-9 allowed for rounding.
            QVERIFY2(text.box.left() >= 10 - 1e-9 && text.box.right() <= page.size.width() - 10 + 1e-9,
                     qPrintable(name + QStringLiteral(": a box leaves the printable width")));
        }
    }

    void fitTextWrapsAndClips()
    {
        const TextStyle value;
        const double line = lineHeightMm(value);
        // The default style's line height, about 4 mm, fixes how many lines fit in the boxes
        // below.
        QVERIFY(line > 3.5 && line < 4.5);
        // Empty text gives no lines at all.
        QVERIFY(fitText(QString(), value, QRectF(0, 0, 50, 5)).empty());
        const auto one = fitText(QStringLiteral("URA3"), value, QRectF(10, 20, 50, 5));
        QCOMPARE(one.size(), size_t(1));
        QCOMPARE(one[0].x, 10.0);
        // The first line starts at the box's left edge, with its baseline inside the box.
        QVERIFY(one[0].baseline > 20 && one[0].baseline < 25);
        // A line break is kept; a word longer than the box breaks inside it.
        const auto broken = fitText(QStringLiteral("first\nsecond"), value, QRectF(0, 0, 50, 11));
        QCOMPARE(broken.size(), size_t(2));
        QCOMPARE(broken[1].text, QStringLiteral("second"));
        const QString sequence(80, QLatin1Char('G'));
        // Eighty G's with no space must be broken inside the word; each piece stays within the 30
        // mm width.
        const auto wrapped = fitText(sequence, value, QRectF(0, 0, 30, 40));
        QVERIFY(wrapped.size() > 2);
        QString joined;
        for (const TextLine &l : wrapped) {
            QVERIFY(l.width <= 30 + 1e-6);
            joined += l.text;
        }
        // The wrapped pieces rejoin to the whole sequence, so no character is lost or doubled.
        QCOMPARE(joined, sequence);
        // The box never grows: only whole lines that fit.
        QCOMPARE(fitText(sequence, value, QRectF(0, 0, 30, 5)).size(), size_t(1));
        QCOMPARE(fitText(sequence, value, QRectF(0, 0, 30, 3)).size(), size_t(0));
    }

    void longGenotypeIsCutAtTheBoxBottom()
    {
        const QString genotype = QStringLiteral(
            "MATa his3-1 leu2-0 met15-0 ura3-0 can1-100 ade2-1 trp1-1 lys2-801 gal4 gal80 cyh2 LYS2::GAL1-HIS3 "
            "GAL2-ADE2 met2::GAL7-lacZ");
        m_world->exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, GENOTYPE) VALUES (1, 'y1', 1, '%1')")
                          .arg(genotype));
        m_dmod->reload(Kind::Strain);
        auto report = layout(QStringLiteral("StrainReport"));
        const Page page = report->page(0);
        const QStringList row = texts(page, Band::Data, 0);
        const QStringList shown = row.value(4).split(QLatin1Char('\n'));
        // The StrainReport genotype box holds two lines, so this genotype is cut after the second.
        QCOMPARE(shown.size(), 2);
        // The cut is marked: the last line ends with "…", and the box keeps
        // the whole value for the data exports.
        QString printed = shown.join(QLatin1Char(' '));
        QVERIFY2(printed.endsWith(QChar(0x2026)), qPrintable(printed));
        // Without the ellipsis, the printed text is a proper prefix of the genotype.
        printed.chop(1);
        QVERIFY(genotype.startsWith(printed));
        QVERIFY(printed.size() < genotype.size());
        const auto box = std::find_if(page.texts.begin(), page.texts.end(),
                                      [](const PageText &t) { return t.record == 0 && t.column == 4; });
        QVERIFY(box != page.texts.end());
        QVERIFY(box->cut);
        // Though cut on the page, the box keeps the full value for the data exports.
        QCOMPARE(box->text, genotype);
        QVERIFY(box->lines.back().width <= box->box.width() + 1e-6);
        for (const PageText &t : page.texts)
            for (const TextLine &l : t.lines)
                QVERIFY(l.baseline <= t.box.bottom());
        // Removes the record so the following tests start from an empty strain table.
        m_world->exec(QStringLiteral("DELETE FROM STRAINS"));
        m_dmod->reload(Kind::Strain);
    }

    void pageBreakRepeatsTheHeader()
    {
        for (int i = 1; i <= 20; ++i)
            m_world->exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (%1, 's%1', %1)").arg(i));
        m_dmod->reload(Kind::Strain);
        auto report = layout(QStringLiteral("StrainReport"));
        // 190 mm of landscape height: 28 header, 6 footer, 16 per strain.
        QCOMPARE(report->recordsPerPage(), 9);
        // 20 strains at 9 per page give pages of 9, 9 and 2.
        QCOMPARE(report->pageCount(), 3);
        // Any page is laid out on its own, the last one first (the preview jumps to it).
        QCOMPARE(texts(report->page(2), Band::Data, 0).value(0), QStringLiteral("19"));
        QCOMPARE(texts(report->page(2), Band::Data, 1).value(0), QStringLiteral("20"));
        const int expected[] = {9, 9, 2};
        QStringList numbers;
        for (int p = 0; p < 3; ++p) {
            const Page page = report->page(p);
            QCOMPARE(records(page), expected[p]);
            QCOMPARE(texts(page, Band::Header).value(0), QStringLiteral("Strains | Overview"));
            QCOMPARE(texts(page, Band::Header).value(1), QStringLiteral("Strain number"));
            // Two rules in the header region on every page, so the header is repeated after each
            // break.
            QCOMPARE(linesIn(page, 10, 40), 2);
            // The footer line, at 197 mm, is on every page.
            QCOMPARE(linesIn(page, 190, 200), 1);
            for (int r = 0; r < expected[p]; ++r)
                numbers << texts(page, Band::Data, r).value(0);
            for (const PageText &t : page.texts)
                QVERIFY(t.box.bottom() <= 200 - 6 + 1e-9 || t.band == Band::Footer);
        }
        QStringList all;
        for (int i = 1; i <= 20; ++i)
            all << QString::number(i);
        // Across the pages every strain appears once, in order, with none skipped or repeated at a
        // break.
        QCOMPARE(numbers, all);
        // A detailed strain fills a page of its own.
        QCOMPARE(layout(QStringLiteral("StrainReportDetail"))->pageCount(), 20);
        m_world->exec(QStringLiteral("DELETE FROM STRAINS"));
        m_dmod->reload(Kind::Strain);
    }

    void speciesPrintOnePagePerRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("overview") << QStringLiteral("SpeciesReport");
        QTest::newRow("detailed") << QStringLiteral("SpeciesReportDetail");
    }
    void speciesPrintOnePagePerRecord()
    {
        QFETCH(QString, name);
        m_world->exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME, REFERENCE) VALUES (1, 'Yeast', 'ref A')"));
        m_world->exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME, REFERENCE) VALUES (2, 'E. coli', 'ref B')"));
        m_world->exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME, REFERENCE) VALUES (3, 'Fly', 'ref C')"));
        m_dmod->reload(Kind::Species);
        auto report = layout(name);
        // Both species templates give one page per species: three pages.
        QCOMPARE(report->pageCount(), 3);
        const char *names[] = {"Yeast", "E. coli", "Fly"};
        for (int p = 0; p < 3; ++p) {
            const Page page = report->page(p);
            QStringList all = texts(page, Band::Header) + texts(page, Band::Data);
            QVERIFY2(all.contains(QLatin1String(names[p])), qPrintable(all.join(QLatin1Char('|'))));
            // Only page 0 holds "Yeast", so each page shows its own record alone.
            QCOMPARE(all.count(QStringLiteral("Yeast")), p == 0 ? 1 : 0);
            // The species name is italic.
            for (const PageText &t : page.texts)
                if (!t.lines.empty() && t.lines[0].text == QLatin1String(names[p]))
                    QVERIFY(t.style.italic);
        }
        // Clears the species so the next data row starts from an empty table.
        m_world->exec(QStringLiteral("DELETE FROM SPECIES"));
        m_dmod->reload(Kind::Species);
    }

    void cleanupTestCase()
    {
        // The data sets depend on the world's data module, so they are released before it.
        m_sets.reset();
        m_world.reset();
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
