// The export writers on small reports: golden files for CSV, text and HTML
// (values with ";", a quote, a line break and characters beyond ASCII), the
// RTF read back for its header and body, page images by count and size, the
// page choices of the options, and the export through the report commands.

#include "reportfixture.h"

#include "fulldisk.h"

#include "core/errors.h"
#include "import/sheetfile.h"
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

#include <tiffio.h>

using namespace brevanta;

namespace
{

QByteArray readAll(const QString &file)
{
    // Returns an empty array when the file cannot be opened, so a missing golden file shows up as
    // a failed comparison rather than as an error of its own.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString golden(const QString &name)
{
    // Golden files sit in the source tree, not the build directory, so an update run rewrites the
    // checked-in copies.
    return QString::fromUtf8(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/reports/golden/") + name;
}

// The text of an RTF file as a word processor reads it: the document's
// header, footer and body apart; \par and \line as line breaks, \tab as a
// tab, \page as a form feed, \uN? as its character; font table, colours,
// document information and ignorable groups skipped.
struct RtfText {
    QString header, footer, body;
};
RtfText readRtf(const QByteArray &rtf)
{
    // Each open group pushes a copy of the current destination, so a group inherits where its text
    // goes and "}" returns to the enclosing one. A header group's text goes to header until its
    // closing brace.
    RtfText out;
    enum Dest { Body, Header, Footer, Skip };
    QList<Dest> stack{Body};
    int skipFallback = 0;
    auto add = [&](const QString &text) {
        switch (stack.last()) {
        case Body:
            out.body += text;
            break;
        case Header:
            out.header += text;
            break;
        case Footer:
            out.footer += text;
            break;
        case Skip:
            break;
        }
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            stack << stack.last();
        } else if (c == '}') {
            stack.removeLast();
        } else if (c == '\\') {
            // A backslash followed by a non-letter is a control symbol. "\*" makes the whole
            // current group ignorable, "\{", "\}" and "\\" add the character itself, and a
            // backslash before a raw line break adds nothing.
            const char n = rtf[++i];
            if (!QChar::isLetter(uchar(n))) {
                if (n == '*')
                    stack.last() = Skip;
                else if (n != '\r' && n != '\n')
                    add(QString(QLatin1Char(n)));
                continue;
            }
            QByteArray word;
            while (i < rtf.size() && QChar::isLetter(uchar(rtf[i])))
                word += rtf[i++];
            QByteArray number;
            while (i < rtf.size() && (rtf[i] == '-' || QChar::isDigit(uchar(rtf[i]))))
                number += rtf[i++];
            // One space after a control word is its delimiter and is consumed. Otherwise i steps
            // back so the loop's ++i lands on the next character: in "\par}" the "}" is then still
            // seen and pops the group.
            if (rtf[i] != ' ')
                --i;
            if (word == "header")
                stack.last() = Header;
            else if (word == "footer")
                stack.last() = Footer;
            else if (word == "fonttbl" || word == "colortbl" || word == "info")
                stack.last() = Skip;
            else if (word == "par" || word == "line")
                add(QStringLiteral("\n"));
            else if (word == "tab")
                add(QStringLiteral("\t"));
            else if (word == "page")
                add(QStringLiteral("\f"));
            else if (word == "u") {
                int code = number.toInt();
                if (code < 0)
                    code += 65536;
                add(QString(QChar(char16_t(code))));
                skipFallback = 1;
            }
        } else if (c != '\r' && c != '\n') {
            if (skipFallback > 0)
                --skipFallback;
            else
                add(QString(QLatin1Char(c)));
        }
    }
    return out;
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    // Points into m_world's data module, and m_sets is built on it, so both must go before the
    // world does (see cleanupTestCase).
    DataModule *m_dmod = nullptr;
    std::unique_ptr<ReportDataSets> m_sets;
    // Relative output names are placed in this directory, which is removed with the test object.
    QTemporaryDir m_out;

    std::unique_ptr<ReportLayout> layout(const QString &name)
    {
        // The template names its data set. The set is reset with setFirstToLast before the layout
        // is built from its dataset and rows, so a test sees the set's current rows.
        const ReportTemplate &t = reportTemplate(name);
        ReportDataSet &set = m_sets->byName(t.dataSet);
        set.setFirstToLast();
        return std::make_unique<ReportLayout>(t, *set.dataset(), set.rows());
    }

    QString write(const QString &templateName, ExportFormat format, const QString &file,
                  const PageSelection &pages = {})
    {
        auto report = layout(templateName);
        // Absolute paths are used as given, which lets unwritableFolder and fullDiskKeepsOldFiles
        // write outside m_out. For page-image formats the returned path is only the base from
        // which pageFileName derives each page's file.
        const QString path = QDir::isAbsolutePath(file) ? file : m_out.filePath(file);
        auto writer = ReportCommands::writerFor(format, path);
        writeReport(*report, *writer, pages);
        return path;
    }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        // Strains 1 and 2 carry CUSTOMSTRAIN = 1, so the custom reports and their golden files
        // show just these two records, while the plain reports see all 20.
        m_dmod = &m_world->openData();
        // Two strains on the custom list hold what the text formats must
        // carry: a ";", quotes, a line break, characters beyond ASCII and a
        // genotype that wraps in its box.
        m_world->exec(QStringLiteral(
            "INSERT INTO STRAINS (ID, NAME, STRAINNO, GENOTYPE, SELMARKER, ALLPLASMIDS, CUSTOMSTRAIN) VALUES "
            "(1, 's1', 1, 'MATa;his3' || ASCII_CHAR(10) || 'leu2 \"Δ\"', 'Müller', 'pA;1', 1)"));
        m_world->exec(QStringLiteral(
            "INSERT INTO STRAINS (ID, NAME, STRAINNO, GENOTYPE, SELMARKER, CUSTOMSTRAIN) VALUES "
            "(2, 's2', 2, 'MATalpha ade2-1 can1-100 his3-11,15 leu2-3,112 trp1-1 ura3-1 GAL+ psi+ ssd1-d2', "
            "'Ørsted', 1)"));
        // Strains 3 to 20 bring the total to 20, enough for three overview pages at nine per page
        // (9, 9, 2), which the image and page-choice tests rely on.
        for (int i = 3; i <= 20; ++i)
            m_world->exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO) VALUES (%1, 's%1', %1)").arg(i));
        // The rows are inserted directly in the database, so the data module is loaded only
        // afterwards, and the report data sets are built on the loaded module.
        m_dmod->loadData();
        m_sets = std::make_unique<ReportDataSets>(*m_dmod);
    }

    void goldenFiles_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << int(ExportFormat::Csv) << QStringLiteral("custom-strains.csv");
        QTest::newRow("text") << int(ExportFormat::Text) << QStringLiteral("custom-strains.txt");
        QTest::newRow("HTML") << int(ExportFormat::Html) << QStringLiteral("custom-strains.html");
    }
    void goldenFiles()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        // The golden files always come from CustomReport, so they hold only the two custom strains
        // with their special characters.
        const QByteArray written = readAll(write(QStringLiteral("CustomReport"), ExportFormat(format), file));
        // BREVANTA_UPDATE_GOLDEN=1 writes the golden files anew.
        if (qEnvironmentVariableIsSet("BREVANTA_UPDATE_GOLDEN")) {
            // The golden directory may not exist yet when the files are first written.
            QDir().mkpath(QFileInfo(golden(file)).path());
            QFile g(golden(file));
            QVERIFY(g.open(QIODevice::WriteOnly));
            // Comparing the byte count catches a short write that would leave a truncated golden
            // file.
            QCOMPARE(g.write(written), written.size());
        }
        // The comparison also runs after an update, where it reads back what was just written. On
        // failure the written output is printed in full.
        QVERIFY2(written == readAll(golden(file)), qPrintable(QString::fromUtf8(written)));
    }

    // Values longer than their printed boxes reach every data export whole
    // (a 100-character name once exported as its first 26 characters), and
    // the CSV file starts with its heading row, then a row per record.
    void longValuesExportWhole_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("format");
        for (const char *name : {"StrainReport", "StrainReportDetail"}) {
            for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Html, ExportFormat::Text, ExportFormat::Rtf}) {
                // Row tags join the template name and the format's caption, giving eight rows: two
                // templates times four formats.
                const QByteArray tag = QByteArray(name) + ' ' + exportFormatCaption(f).toUtf8();
                QTest::newRow(tag.constData()) << QString::fromLatin1(name) << int(f);
            }
        }
    }
    void longValuesExportWhole()
    {
        QFETCH(QString, templateName);
        QFETCH(int, format);
        // Builds a 100-character name: "Long strain name " (17 characters) gets "n17 ", then "n21
        // ", and so on until it reaches 100, then it is cut to 100 and trimmed.
        QString name = QStringLiteral("Long strain name ");
        while (name.size() < 100)
            name += QStringLiteral("n%1 ").arg(name.size());
        name = name.left(100).trimmed();
        QString genotype = QStringLiteral("MATa");
        // Starts "MATa gene0-0 gene1-1 …", since both %1 take the same index. It grows until it
        // has at least 250 characters and is then cut to at most 255.
        for (int i = 0; genotype.size() < 250; ++i)
            genotype += QStringLiteral(" gene%1-%1").arg(i);
        genotype = genotype.left(255).trimmed();
        m_world->exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, GENOTYPE) VALUES (99, '%1', 99, '%2')")
                          .arg(name, genotype));
        // The insert bypasses the data module, so the strains must be reloaded for the layout to
        // include record 99.
        m_dmod->reload(Kind::Strain);
        const QString file = write(templateName, ExportFormat(format),
                                   QStringLiteral("long.") + ReportCommands::fileSuffix(ExportFormat(format)));
        // Record 99 is deleted before any check, so a failing check cannot leave it behind for the
        // following rows.
        m_world->exec(QStringLiteral("DELETE FROM STRAINS WHERE ID = 99"));
        m_dmod->reload(Kind::Strain);
        const QByteArray bytes = readAll(file);
        // RTF escapes characters beyond ASCII and splits text with control words, so the body is
        // decoded with readRtf. The other formats are read as UTF-8.
        const QString text = ExportFormat(format) == ExportFormat::Rtf ? readRtf(bytes).body : QString::fromUtf8(bytes);
        QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(text.contains(genotype), qPrintable(text));
        if (ExportFormat(format) != ExportFormat::Csv)
            return;
        // The CSV begins with the UTF-8 byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QString body = text;
        // fromUtf8 keeps the mark as U+FEFF, which would otherwise stay glued to the first
        // heading.
        if (body.startsWith(QChar(0xFEFF)))
            body.remove(0, 1);
        // Records end in CRLF. A lone LF inside a quoted value, such as strain 1's genotype, does
        // not split a line, and SkipEmptyParts drops the empty piece after the last CRLF.
        const QStringList lines = body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // 21 strains: the 20 from initTestCase plus record 99.
        QCOMPARE(lines.size(), 22); // the headings and 21 strains
        QVERIFY2(lines.first().startsWith(templateName == QStringLiteral("StrainReport")
                                              ? QStringLiteral("Strain number;Name;Plasmid(s)")
                                              : QStringLiteral("Species;Strain number;Name;Strain position")),
                 qPrintable(lines.first()));
        // The page title ("Strains | …") belongs only to the printed header and must not reach the
        // CSV.
        QVERIFY(!text.contains(QStringLiteral("Strains |")));
        // Record 99 has the highest strain number and is expected on the last line.
        QVERIFY(lines.last().contains(name));
    }

    void csvQuotesWhereNeeded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        // A separator, a quote or a line break forces quoting, with inner quotes doubled. Plain
        // and non-ASCII values stay bare.
        QTest::newRow("plain") << "AmpR"
                               << "AmpR";
        QTest::newRow("separator") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        // A tab and U+0001 are removed rather than quoted, so "a\tb\x01" becomes "ab".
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

    // The spreadsheet holds what the CSV holds: the column captions, then one
    // row per record (read back with the import's reader).
    void xlsxHoldsTheCsvRows()
    {
        const QString csv = write(QStringLiteral("CustomReport"), ExportFormat::Csv, QStringLiteral("sheet.csv"));
        const QString xlsx = write(QStringLiteral("CustomReport"), ExportFormat::Xlsx, QStringLiteral("sheet.xlsx"));
        // The import's CSV reader with ";" as separator gives the rows the spreadsheet should
        // hold.
        QList<QStringList> expected = SheetFile::parseCsv(QString::fromUtf8(readAll(csv)), QLatin1Char(';'));
        for (QStringList &row : expected) {
            for (QString &cell : row)
                cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // Every row is padded or cut to the heading row's width, which is the shape the
            // spreadsheet reader is expected to return.
            row.resize(expected.first().size());
        }
        const auto read = SheetFile::read(xlsx, {});
        QVERIFY(read);
        QCOMPARE(read->table.rows, expected);
        // The first cell is the first column caption, so the spreadsheet starts with its heading
        // row as the CSV does.
        QCOMPARE(read->table.rows.first().first(), QStringLiteral("Strain number"));
    }

    void rtfHasHeaderFooterAndBody()
    {
        const QByteArray bytes =
            readAll(write(QStringLiteral("CustomReport"), ExportFormat::Rtf, QStringLiteral("strains.rtf")));
        // An RTF document opens with the group "{\rtf1".
        QVERIFY(bytes.startsWith("{\\rtf1"));
        // Plain ASCII: everything beyond it is escaped.
        for (char c : bytes)
            QVERIFY(uchar(c) < 0x80);
        const RtfText rtf = readRtf(bytes);
        // The page header's title and headings are the document's header.
        QVERIFY2(rtf.header.contains(QStringLiteral("Strains | Overview - Custom")), qPrintable(rtf.header));
        // Headings are tab-separated in a single header line.
        QVERIFY(rtf.header.contains(QStringLiteral("Strain number\tName\tPlasmid(s)\tMarker(s)\tGenotype")));
        QVERIFY(rtf.footer.trimmed().isEmpty());
        // The body holds the records, each once, its text as printed.
        QVERIFY2(!rtf.body.contains(QStringLiteral("Genotype")), qPrintable(rtf.body));
        // Fields are tab-separated, and the genotype's line break comes back as "\n" from \par or
        // \line. The ";", quotes and non-ASCII characters survive escaping.
        QVERIFY(rtf.body.contains(QStringLiteral("1\ts1\tpA;1\tMüller\tMATa;his3\nleu2 \"Δ\"")));
        QVERIFY(rtf.body.contains(QStringLiteral("Ørsted")));
        // The record appears once, so no record is written twice across a page break.
        QCOMPARE(rtf.body.count(QStringLiteral("pA;1")), 1);
        QVERIFY(bytes.contains("\\landscape"));
        // Braces and backslashes each get a backslash in front.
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
        // Page images never use the base path itself; each page goes to its own numbered file.
        QVERIFY(!QFileInfo::exists(path));
        for (int page = 1; page <= 3; ++page) {
            QImageReader reader(PageImageWriter::pageFileName(path, page));
            QVERIFY2(reader.canRead(), qPrintable(reader.fileName()));
            // An A4 landscape page at 150 dpi: 297 mm / 25.4 × 150 ≈ 1753.9 → 1754 pixels wide,
            // and 210 mm / 25.4 × 150 ≈ 1240.2 → 1240 high.
            QCOMPARE(reader.size(), QSize(1754, 1240));
        }
        // Three pages only, so there is no fourth file.
        QVERIFY(!QFileInfo::exists(PageImageWriter::pageFileName(path, 4)));
        // The page number goes before the last suffix only, so "a.b.gif" becomes "a.b_2.gif".
        QCOMPARE(PageImageWriter::pageFileName(QStringLiteral("/tmp/a.b.gif"), 2), QStringLiteral("/tmp/a.b_2.gif"));
    }

    void tiffHoldsEveryPage()
    {
        const QString path = write(QStringLiteral("StrainReport"), ExportFormat::Tiff, QStringLiteral("strains.tif"));
        // libtiff's own view: a frame per page, each a page at 150 dpi.
        TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
        QVERIFY(tif);
        // Each page is a separate TIFF directory, so three directories mean three pages.
        QCOMPARE(int(TIFFNumberOfDirectories(tif)), 3);
        for (tdir_t frame = 0; frame < 3; ++frame) {
            // TIFFSetDirectory returns nonzero on success, so a missing frame fails here.
            QVERIFY(TIFFSetDirectory(tif, frame));
            uint32_t width = 0, height = 0;
            float dpi = 0;
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
            TIFFGetField(tif, TIFFTAG_XRESOLUTION, &dpi);
            QCOMPARE(QSize(int(width), int(height)), QSize(1754, 1240));
            // 150 dpi, matching the 1754 × 1240 pixel size of an A4 landscape page.
            QCOMPARE(dpi, 150.0f);
        }
        // libtiff's handle is closed before Qt opens the same file.
        TIFFClose(tif);
        // And Qt's reader, as an image viewer would open it.
        QImageReader reader(path);
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QCOMPARE(reader.imageCount(), 3);
        QCOMPARE(reader.size(), QSize(1754, 1240));
        // Page text is dark on white: the page is not blank.
        const QImage first = reader.read();
        int dark = 0;
        // Samples every second pixel in each direction, a quarter of the page. More than 1000
        // samples below mid-grey means text was drawn.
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
        // With only page 2 chosen, page 1's file is never written.
        QVERIFY(!QFileInfo::exists(PageImageWriter::pageFileName(path, 1)));
        QVERIFY(QFileInfo::exists(PageImageWriter::pageFileName(path, 2)));
        bool ok = false;
        // Ranges and single pages mix, separated by commas with optional spaces.
        QCOMPARE(PageSelection::parse(QStringLiteral("1-3, 5"), &ok).pages, (QList<int>{1, 2, 3, 5}));
        QVERIFY(ok);
        // Text that is not a number fails, and so does a range that runs backwards.
        PageSelection::parse(QStringLiteral("two"), &ok);
        QVERIFY(!ok);
        PageSelection::parse(QStringLiteral("3-1"), &ok);
        QVERIFY(!ok);
        const QString text =
            QString::fromUtf8(readAll(write(QStringLiteral("StrainReport"), ExportFormat::Text,
                                            QStringLiteral("third.txt"), PageSelection::parse(QStringLiteral("3")))));
        // Page 3 holds records 19 and 20, so s20 is there.
        QVERIFY(text.contains(QStringLiteral("s20")));
        // Searching for "s1\n" rather than "s1" means the check is not fooled by "s19", which is
        // on page 3. It only finds s1 as a whole line.
        QVERIFY(!text.contains(QStringLiteral("s1\n")));
    }

    void exportThroughCommands_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("pages"); // options: 0 all, 1 current, 2 listed "2"
        QTest::addColumn<QStringList>("written");
        QTest::newRow("HTML all") << int(ExportFormat::Html) << 0 << QStringList{QStringLiteral("e.html")};
        // "Current" writes one page, numbered 1, as e_1.gif. HTML in the first row is a single
        // file written under the chosen name.
        QTest::newRow("GIF current") << int(ExportFormat::Gif) << 1 << QStringList{QStringLiteral("e_1.gif")};
        QTest::newRow("JPEG listed") << int(ExportFormat::Jpeg) << 2 << QStringList{QStringLiteral("e_2.jpg")};
    }
    void exportThroughCommands()
    {
        QFETCH(int, format);
        QFETCH(int, pages);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        // Progress is told page by page, of the pages written, inside the busy window.
        QStringList told;
        ReportCommands::Hooks hooks;
        // Records busy on/off and each progress call in order, so the sequence can be compared as
        // a whole.
        hooks.busy = [&](bool on) { told << (on ? QStringLiteral("busy") : QStringLiteral("done")); };
        hooks.progress = [&](int done, int total) { told << QStringLiteral("%1/%2").arg(done).arg(total); };
        ReportCommands commands(*m_dmod, hooks);
        Prompter::ExportOptions options;
        options.pages = Prompter::ExportOptions::Pages(pages);
        // The list is set on every row but matters only to the Listed choice in the third row.
        options.listed = QStringLiteral("2");
        options.openAfterwards = true;
        m_world->prompter.clear();
        // The stub prompter answers the options dialog and then the file dialog with these queued
        // values.
        m_world->prompter.exportAnswers = {options};
        const QString suffix = ReportCommands::fileSuffix(ExportFormat(format));
        m_world->prompter.fileAnswers = {dir.filePath(QStringLiteral("e.") + suffix)};
        ReportCommand c;
        // The export goes through the strain print menu with the same flag false, as a user would
        // choose it.
        c.menu = printMenuIndex(*printMenuFor(Kind::Strain, false));
        c.output = ReportOutput::Export;
        c.format = ExportFormat(format);
        commands.run(c);
        // The options dialog is shown once, its text being the format's caption.
        QCOMPARE(m_world->prompter.texts(QStringLiteral("options")),
                 QStringList{exportFormatCaption(ExportFormat(format))});
        // Only the expected file is created in the directory, with no base file and no leftovers.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written);
        // The total counts the pages actually written: three for all pages, one for a single page.
        // Each step is reported between "busy" and "done".
        QCOMPARE(told, pages == 0
                           ? (QStringList{QStringLiteral("busy"), QStringLiteral("1/3"), QStringLiteral("2/3"),
                                          QStringLiteral("3/3"), QStringLiteral("done")})
                           : (QStringList{QStringLiteral("busy"), QStringLiteral("1/1"), QStringLiteral("done")}));
        // The file opens afterwards when asked to.
        QCOMPARE(m_world->prompter.texts(QStringLiteral("url")),
                 QStringList{QUrl::fromLocalFile(dir.filePath(written.first())).toString()});
    }

    void badPageListsWriteNothing()
    {
        QTemporaryDir dir;
        // No hooks are given, so the command runs without busy or progress callbacks.
        ReportCommands commands(*m_dmod, {});
        ReportCommand c;
        c.menu = printMenuIndex(*printMenuFor(Kind::Plasmid, false));
        c.output = ReportOutput::Export;
        c.format = ExportFormat::Csv;
        Prompter::ExportOptions options;
        options.pages = Prompter::ExportOptions::Pages::Listed;
        // A list that does not parse and one naming page 7 must both throw AppError before
        // anything is written at the chosen path.
        for (const char *list : {"x", "7"}) {
            options.listed = QLatin1String(list);
            m_world->prompter.exportAnswers = {options};
            m_world->prompter.fileAnswers = {dir.filePath(QStringLiteral("bad.csv"))};
            QVERIFY_THROWS_EXCEPTION(AppError, commands.run(c));
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad.csv"))));
        }
        // A cancelled options dialog asks nothing more.
        m_world->prompter.clear();
        // std::nullopt stands for a cancelled options dialog: run returns without throwing and
        // asks for no file.
        m_world->prompter.exportAnswers = {std::nullopt};
        commands.run(c);
        QCOMPARE(m_world->prompter.texts(QStringLiteral("save")), QStringList());
    }

    // An existing file is replaced without a question; the file dialog
    // proposes no name.
    void replacesWithoutAsking()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("old.csv"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old content is longer than the new export, so matching the golden file
            // afterwards also shows the file was truncated, not overwritten in place.
            old.write("an older export, much longer than the new one will be ................................");
        }
        ReportCommands commands(*m_dmod, {});
        ReportCommand c;
        // This menu entry produces the same CSV as the CustomReport golden file, which is compared
        // at the end.
        c.menu = printMenuIndex(*printMenuFor(Kind::Strain, true));
        c.output = ReportOutput::Export;
        c.format = ExportFormat::Csv;
        m_world->prompter.clear();
        // Cleared so that the count below covers this run's dialog only.
        m_world->prompter.fileDialogs.clear();
        m_world->prompter.fileAnswers = {file};
        commands.run(c);
        QCOMPARE(m_world->prompter.questions(), QStringList());
        QCOMPARE(m_world->prompter.fileDialogs.size(), 1);
        // The dialog does not ask about overwriting, starts with no file name and defaults the
        // suffix to "csv".
        QVERIFY(!m_world->prompter.fileDialogs.first().confirmOverwrite);
        QVERIFY(m_world->prompter.fileDialogs.first().fileName.isEmpty());
        QCOMPARE(m_world->prompter.fileDialogs.first().defaultSuffix, QStringLiteral("csv"));
        QCOMPARE(readAll(file), readAll(golden(QStringLiteral("custom-strains.csv"))));
    }

    // A file that cannot be written is named in the error, for every format,
    // and nothing is left behind.
    void unwritableFolder_data()
    {
        QTest::addColumn<int>("format");
        // One row per format, by casting each index from 0 to kExportFormatCount - 1 to
        // ExportFormat.
        for (int f = 0; f < kExportFormatCount; ++f)
            QTest::newRow(qPrintable(exportFormatCaption(ExportFormat(f)))) << f;
    }
    void unwritableFolder()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        // The "missing" folder is never created, so no format can open its file.
        const QString file =
            dir.filePath(QStringLiteral("missing/report.") + ReportCommands::fileSuffix(ExportFormat(format)));
        try {
            write(QStringLiteral("StrainReport"), ExportFormat(format), file);
            QFAIL("no error");
        } catch (const AppError &e) {
            // The error names the path, checked through the folder name "missing".
            QVERIFY2(e.message().contains(QStringLiteral("missing")), qPrintable(e.message()));
        }
        // The temporary directory stays empty: no folder, partial file or temporary file is left
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // On a full disk every format fails naming the file and the system's
    // reason, and leaves the files it would replace as they were and nothing
    // of its own (a CSV once became 0 bytes, a PDF was destroyed, page images
    // stopped with "Unknown error" and left the pages written).
    void fullDiskKeepsOldFiles_data() { unwritableFolder_data(); }
    void fullDiskKeepsOldFiles()
    {
        QFETCH(int, format);
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("a full disk needs root to mount a small tmpfs");
        const ExportFormat f = ExportFormat(format);
        const QString file = disk.filePath(QStringLiteral("report.") + ReportCommands::fileSuffix(f));
        QStringList old;
        // Page-image formats write one file per page, so three old page files are prepared. Every
        // other format replaces a single file.
        if (f == ExportFormat::Jpeg || f == ExportFormat::Bmp || f == ExportFormat::Gif) {
            for (int page = 1; page <= 3; ++page)
                old << PageImageWriter::pageFileName(file, page);
        } else {
            old << file;
        }
        for (const QString &name : old) {
            QFile o(name);
            QVERIFY(o.open(QIODevice::WriteOnly));
            o.write("an older export");
        }
        // The directory listing before the disk is filled; it must be unchanged afterwards.
        const QStringList before = disk.entries();
        disk.fill();
        try {
            write(QStringLiteral("StrainReport"), f, file);
            QFAIL("the export did not fail");
        } catch (const AppError &e) {
            // "report" comes from the file name, and "No space left on device" is the system's
            // text for a full disk.
            QVERIFY2(e.message().contains(QStringLiteral("report")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("No space left on device")), qPrintable(e.message()));
        }
        // Each old file still holds exactly its earlier content.
        for (const QString &name : old)
            QCOMPARE(readAll(name), QByteArray("an older export"));
        // No new file and no lost file: any temporary file is gone and nothing was removed.
        QCOMPARE(disk.entries(), before);
    }

    void cleanupTestCase()
    {
        // The data sets refer to the world's data module, so they are released first.
        m_sets.reset();
        m_world.reset();
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
