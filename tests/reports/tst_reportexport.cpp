// The export writers on small reports: golden files for CSV, text and HTML
// (values with ";", a quote, a line break and characters beyond ASCII), the
// RTF read back for its header and body, page images by count and size, the
// page choices of the options, and the export through the report commands.

#include "reportfixture.h"

#include "core/errors.h"
#include "reports/imagewriters.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"
#include "reports/rtfreportwriter.h"
#include "reports/textwriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace brevanta;

namespace
{

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString golden(const QString &name)
{
    return QString::fromUtf8(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/reports/golden/") + name;
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    std::unique_ptr<ReportDataSets> m_sets;
    QTemporaryDir m_out;

    std::unique_ptr<ReportLayout> layout(const QString &name)
    {
        const ReportTemplate &t = reportTemplate(name);
        ReportDataSet &set = m_sets->byName(t.dataSet);
        set.setFirstToLast();
        return std::make_unique<ReportLayout>(t, *set.dataset(), set.rows());
    }

    QString write(const QString &templateName, ExportFormat format, const QString &file,
                  const PageSelection &pages = {})
    {
        auto report = layout(templateName);
        const QString path = m_out.filePath(file);
        auto writer = ReportCommands::writerFor(format, path);
        writeReport(*report, *writer, pages);
        return path;
    }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        m_world->exec(QStringLiteral(
            "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER, LENGHTBP, POLYLINKER, REFERENCE) VALUES "
            "(1, 'pA;1', 1, 'AmpR', '2686', 'EcoRI' || ASCII_CHAR(10) || 'BamHI', 'Müller \"2001\"')"));
        m_world->exec(QStringLiteral(
            "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER, REFERENCE) VALUES (2, 'pB', 2, 'KanR', 'Ørsted')"));
        for (int i = 1; i <= 20; ++i)
            m_world->exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (%1, 's%1', %1)").arg(i));
        m_dmod->loadData();
        m_sets = std::make_unique<ReportDataSets>(*m_dmod);
    }

    void goldenFiles_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << int(ExportFormat::Csv) << QStringLiteral("plasmid-overview.csv");
        QTest::newRow("text") << int(ExportFormat::Text) << QStringLiteral("plasmid-overview.txt");
        QTest::newRow("HTML") << int(ExportFormat::Html) << QStringLiteral("plasmid-overview.html");
    }
    void goldenFiles()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        const QByteArray written = readAll(write(QStringLiteral("PlasmidReport"), ExportFormat(format), file));
        if (qEnvironmentVariableIsSet("BREVANTA_UPDATE_GOLDEN")) {
            QFile g(golden(file));
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(written);
        }
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(readAll(golden(file))));
    }

    void csvQuotesWhereNeeded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "AmpR"
                               << "AmpR";
        QTest::newRow("separator") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("control character") << QStringLiteral("a\tb\x01") << "ab";
        QTest::newRow("beyond ASCII") << "Ørsted"
                                      << "Ørsted";
    }
    void csvQuotesWhereNeeded()
    {
        QFETCH(QString, value);
        QFETCH(QString, quoted);
        QCOMPARE(CsvReportWriter::quoted(value), quoted);
    }

    void rtfHasHeaderFooterAndBody()
    {
        const QString rtf = QString::fromLatin1(
            readAll(write(QStringLiteral("PlasmidReport"), ExportFormat::Rtf, QStringLiteral("plasmids.rtf"))));
        QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
        QVERIFY(rtf.trimmed().endsWith(QLatin1Char('}')));
        QCOMPARE(rtf.count(QLatin1Char('{')), rtf.count(QLatin1Char('}')) - rtf.count(QStringLiteral("\\}")));
        const int header = rtf.indexOf(QStringLiteral("{\\header"));
        const int footer = rtf.indexOf(QStringLiteral("{\\footer"));
        QVERIFY(header > 0 && footer > header);
        const QString head = rtf.mid(header, footer - header);
        QVERIFY(head.contains(QStringLiteral("Plasmids | Overview")));
        QVERIFY(head.contains(QStringLiteral("Polylinker")));
        const QString body = rtf.mid(rtf.indexOf(QLatin1Char('}'), footer));
        QVERIFY(!body.contains(QStringLiteral("Polylinker")));
        QVERIFY2(body.contains(QStringLiteral("pA;1")), qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("EcoRI\\line BamHI")));
        QVERIFY2(body.contains(QStringLiteral("M\\u252?ller \"2001\"")), qPrintable(body));
        QVERIFY(body.contains(QStringLiteral("\\u216?rsted")));
        QVERIFY(rtf.contains(QStringLiteral("\\landscape")));
        QCOMPARE(RtfReportWriter::escaped(QStringLiteral("a{b}\\c")), QStringLiteral("a\\{b\\}\\\\c"));
    }

    void imagesPerPage_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("JPEG") << int(ExportFormat::Jpeg) << QStringLiteral("strains.jpg");
        QTest::newRow("BMP") << int(ExportFormat::Bmp) << QStringLiteral("strains.bmp");
        QTest::newRow("GIF") << int(ExportFormat::Gif) << QStringLiteral("strains.gif");
    }
    void imagesPerPage()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        // 20 strains: three landscape pages at 150 dpi.
        const QString path = write(QStringLiteral("StrainReport"), ExportFormat(format), file);
        QVERIFY(!QFileInfo::exists(path));
        for (int page = 1; page <= 3; ++page) {
            QImageReader reader(PageImageWriter::pageFileName(path, page));
            QVERIFY2(reader.canRead(), qPrintable(reader.fileName()));
            QCOMPARE(reader.size(), QSize(1754, 1240));
        }
        QVERIFY(!QFileInfo::exists(PageImageWriter::pageFileName(path, 4)));
        QCOMPARE(PageImageWriter::pageFileName(QStringLiteral("/tmp/a.b.gif"), 2), QStringLiteral("/tmp/a.b_2.gif"));
    }

    void tiffHoldsEveryPage()
    {
        const QString path = write(QStringLiteral("StrainReport"), ExportFormat::Tiff, QStringLiteral("strains.tif"));
        QImageReader reader(path);
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QCOMPARE(reader.imageCount(), 3);
        QCOMPARE(reader.size(), QSize(1754, 1240));
        // Page text is dark on white: the page is not blank.
        const QImage first = reader.read();
        int dark = 0;
        for (int y = 0; y < first.height(); y += 2)
            for (int x = 0; x < first.width(); x += 2)
                dark += qGray(first.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY(dark > 1000);
    }

    void pageChoices()
    {
        // Listed pages: only page 2 of three.
        const QString path = write(QStringLiteral("StrainReport"), ExportFormat::Bmp, QStringLiteral("second.bmp"),
                                   PageSelection::parse(QStringLiteral("2")));
        QVERIFY(!QFileInfo::exists(PageImageWriter::pageFileName(path, 1)));
        QVERIFY(QFileInfo::exists(PageImageWriter::pageFileName(path, 2)));
        bool ok = false;
        QCOMPARE(PageSelection::parse(QStringLiteral("1-3, 5"), &ok).pages, (QList<int>{1, 2, 3, 5}));
        QVERIFY(ok);
        PageSelection::parse(QStringLiteral("two"), &ok);
        QVERIFY(!ok);
        PageSelection::parse(QStringLiteral("3-1"), &ok);
        QVERIFY(!ok);
        const QString text =
            QString::fromUtf8(readAll(write(QStringLiteral("StrainReport"), ExportFormat::Text,
                                            QStringLiteral("third.txt"), PageSelection::parse(QStringLiteral("3")))));
        QVERIFY(text.contains(QStringLiteral("s20")));
        QVERIFY(!text.contains(QStringLiteral("s1\n")));
    }

    void exportThroughCommands_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("pages"); // options: 0 all, 1 current, 2 listed "2"
        QTest::addColumn<QStringList>("written");
        QTest::newRow("HTML all") << int(ExportFormat::Html) << 0 << QStringList{QStringLiteral("e.html")};
        QTest::newRow("GIF current") << int(ExportFormat::Gif) << 1 << QStringList{QStringLiteral("e_1.gif")};
        QTest::newRow("JPEG listed") << int(ExportFormat::Jpeg) << 2 << QStringList{QStringLiteral("e_2.jpg")};
    }
    void exportThroughCommands()
    {
        QFETCH(int, format);
        QFETCH(int, pages);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        ReportCommands commands(*m_dmod, {});
        ReportCommands::ExportOptions options;
        options.pages = ReportCommands::ExportOptions::Pages(pages);
        options.listed = QStringLiteral("2");
        options.openAfterwards = true;
        QStringList asked;
        commands.hooks().exportOptions = [&](const QString &format) {
            asked << format;
            return std::optional<ReportCommands::ExportOptions>(options);
        };
        m_world->prompter.clear();
        const QString suffix = ReportCommands::fileSuffix(ExportFormat(format));
        m_world->prompter.fileAnswers = {dir.filePath(QStringLiteral("e.") + suffix)};
        ReportCommand c;
        c.menu = printMenuIndex(*printMenuFor(Kind::Strain, false));
        c.output = ReportOutput::Export;
        c.format = ExportFormat(format);
        commands.run(c);
        QCOMPARE(m_world->prompter.texts(QStringLiteral("options")),
                 QStringList{exportFormatCaption(ExportFormat(format))});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written);
        // The file opens afterwards when asked to.
        QCOMPARE(m_world->prompter.texts(QStringLiteral("url")),
                 QStringList{QUrl::fromLocalFile(dir.filePath(written.first())).toString()});
    }

    void badPageListsWriteNothing()
    {
        QTemporaryDir dir;
        ReportCommands commands(*m_dmod, {});
        ReportCommand c;
        c.menu = printMenuIndex(*printMenuFor(Kind::Plasmid, false));
        c.output = ReportOutput::Export;
        c.format = ExportFormat::Csv;
        std::optional<ReportCommands::ExportOptions> options = ReportCommands::ExportOptions();
        options->pages = ReportCommands::ExportOptions::Pages::Listed;
        commands.hooks().exportOptions = [&](const QString &) { return options; };
        for (const char *list : {"x", "7"}) {
            options->listed = QLatin1String(list);
            m_world->prompter.fileAnswers = {dir.filePath(QStringLiteral("bad.csv"))};
            QVERIFY_THROWS_EXCEPTION(AppError, commands.run(c));
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad.csv"))));
        }
        // A cancelled options dialog asks nothing more.
        m_world->prompter.clear();
        options.reset();
        commands.run(c);
        QCOMPARE(m_world->prompter.texts(QStringLiteral("save")), QStringList());
    }

    void cleanupTestCase()
    {
        m_sets.reset();
        m_world.reset();
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
