// Reading spreadsheet and text files for the import wizards: .xlsx and .ods
// through the import library (dates, numbers, formulas, sheets), CSV and TSV
// with the encoding and separator detected, the bad files refused with the
// file's name and the reason; and an .xlsx written by the sheet writer read
// back the same.

#include "components/sheetwriter.h"
#include "core/errors.h"
#include "import/sheetfile.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;

namespace
{
// The path is built from the test source directory, so the fixtures are found from any working
// directory.
QString fixture(const char *name)
{
    return QString::fromUtf8(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/import/files/") + QLatin1String(name);
}

// The expected date text uses the default locale's short format. That default is German, set in
// initTestCase, so these expectations depend on it.
QString shortDate(int y, int m, int d)
{
    return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
}

// Builds one expected row from a braced list of cells.
QStringList row(std::initializer_list<QString> cells)
{
    return QStringList(cells);
}
} // namespace

class TestSheetFile : public QObject
{
    Q_OBJECT
private slots:
    // German is set before any read. The rows below show that date cells come out in this locale,
    // while decimal numbers such as "2.5" and "0.75" keep a point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Every file in, with the sheet the chooser takes (-2: no question expected).
    void readFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList two{QStringLiteral("Strains"), QStringLiteral("Plasmids")};
        // The headings are kept in the file's own order. Whole numbers come out without a decimal
        // part, and "2.5" keeps its point.
        QTest::newRow("xlsx first sheet: dates, whole and decimal numbers, headings in another order")
            << fixture("strains.xlsx") << 0 << two
            << QList<QStringList>{
                   row({QStringLiteral("Name"), QStringLiteral("Comment 1"), QStringLiteral("Strain number"),
                        QStringLiteral("Reference"), QStringLiteral("Colour")}),
                   row({QStringLiteral("yAB1 ä"), shortDate(2024, 3, 5), QStringLiteral("101"), QStringLiteral("12"),
                        QStringLiteral("red")}),
                   row({QStringLiteral("yAB2"), shortDate(2024, 12, 31), QStringLiteral("102"), QStringLiteral("2.5"),
                        QStringLiteral("blue")})};
        // For a formula cell, the computed result is read, not the formula.
        QTest::newRow("xlsx second sheet with a formula's result")
            << fixture("strains.xlsx") << 1 << two
            << QList<QStringList>{row({QStringLiteral("Plasmid number"), QStringLiteral("Name")}),
                                  row({QStringLiteral("7"), QStringLiteral("pUC19")}),
                                  row({QStringLiteral("8"), QStringLiteral("pBR322")})};
        // The empty cell comes out as an empty string, so each row keeps all its columns.
        QTest::newRow("ods: date cells, numbers, an empty cell")
            << fixture("strains.ods") << 0 << QStringList{QStringLiteral("Strains"), QStringLiteral("Notes")}
            << QList<QStringList>{row({QStringLiteral("Strain number"), QStringLiteral("Genotype"),
                                       QStringLiteral("Name"), QStringLiteral("Comment 2"), QStringLiteral("Project")}),
                                  row({QStringLiteral("301"), QStringLiteral("MATa ura3"), QStringLiteral("yOD1"),
                                       shortDate(2023, 7, 14), QStringLiteral("0.75")}),
                                  row({QStringLiteral("302"), QString(), QStringLiteral("yOD2"), shortDate(2023, 1, 2),
                                       QStringLiteral("40")})};
        QTest::newRow("ods second sheet")
            << fixture("strains.ods") << 1 << QStringList{QStringLiteral("Strains"), QStringLiteral("Notes")}
            << QList<QStringList>{row({QStringLiteral("Name")}), row({QStringLiteral("second sheet")})};
        // A text file gets no sheet question, so offered stays empty and the expected list is
        // empty.
        QTest::newRow("Windows-1252 CSV with semicolons")
            << fixture("strains-1252.csv") << -2 << QStringList()
            << QList<QStringList>{
                   row({QStringLiteral("Name"), QStringLiteral("Strain number"), QStringLiteral("Genotype")}),
                   row({QStringLiteral("yÄB1"), QStringLiteral("201"), QStringLiteral("MATa ura3-52 €")}),
                   row({QStringLiteral("yÖB2"), QStringLiteral("202"), QStringLiteral("his3; leu2")})};
        QTest::newRow("UTF-8 TSV") << fixture("strains.tsv") << -2 << QStringList()
                                   << QList<QStringList>{row({QStringLiteral("Strain number"), QStringLiteral("Name")}),
                                                         row({QStringLiteral("401"), QStringLiteral("yTS1 ä")}),
                                                         row({QStringLiteral("402"), QStringLiteral("yTS2")})};
    }
    // The chooser lambda records that it was called and which names it got, then returns the row's
    // sheet index. It captures by reference, so it is valid only during the call to read.
    void readFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(QStringList, sheets);
        QFETCH(QList<QStringList>, rows);
        QStringList offered;
        bool asked = false;
        const auto result = SheetFile::read(file, [&](const QStringList &names) {
            asked = true;
            offered = names;
            return sheet;
        });
        QVERIFY(result);
        QCOMPARE(asked, sheet != -2);
        QCOMPARE(offered, sheets);
        QCOMPARE(result->table.rows, rows);
    }

    void csvDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("tsv");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("separator");
        // The semicolon inside quotes does not count as a separator, so the comma wins. A lone
        // 0xE9 byte is not valid UTF-8, which gives Windows-1252.
        QTest::newRow("UTF-8 commas") << QByteArray("a,b,\"c;d\"\n1,2,3\n") << false << int(SheetFile::Encoding::Utf8)
                                      << QStringLiteral(",");
        QTest::newRow("Windows-1252 semicolons")
            << QByteArray("Name;Gen\xe9\n") << false << int(SheetFile::Encoding::Windows1252) << QStringLiteral(";");
        QTest::newRow("tab file") << QByteArray("a\tb\n") << true << int(SheetFile::Encoding::Utf8)
                                  << QStringLiteral("\t");
        // One column and no separator: the separator falls back to a comma. The tsv flag alone
        // gives a tab.
        QTest::newRow("one column") << QByteArray("Name\nx\n") << false << int(SheetFile::Encoding::Utf8)
                                    << QStringLiteral(",");
    }
    void csvDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, tsv);
        QFETCH(int, encoding);
        QFETCH(QString, separator);
        const SheetFile::CsvOptions options = SheetFile::detectCsv(bytes, tsv);
        // The encodings are compared as ints because Encoding is an enum class.
        QCOMPARE(int(options.encoding), encoding);
        QCOMPARE(QString(options.separator), separator);
    }

    // The user's own choice of encoding and separator reads the file again.
    void csvOptionsChosen()
    {
        // Forcing a comma on the semicolon file gives each line as a single cell. This shows that
        // the given options replace detection, and that no chooser is needed.
        SheetFile::CsvOptions options{SheetFile::Encoding::Windows1252, QLatin1Char(',')};
        const auto result = SheetFile::read(fixture("strains-1252.csv"), {}, options);
        QVERIFY(result);
        QCOMPARE(result->table.rows.first(), QStringList{QStringLiteral("Name;Strain number;Genotype")});
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // Each reason is a fragment that the error text must contain, together with the file's
        // name. For the empty sheet, the sheet's own name is quoted in the message.
        QTest::newRow("not a spreadsheet") << fixture("not-a-sheet.xlsx") << QStringLiteral("not a spreadsheet");
        QTest::newRow("encrypted") << fixture("encrypted.xlsx") << QStringLiteral("encrypted");
        QTest::newRow("encrypted ods") << fixture("encrypted.ods") << QStringLiteral("encrypted");
        QTest::newRow("empty sheet") << fixture("empty.xlsx") << QStringLiteral("the sheet \"Leer\" is empty");
        QTest::newRow("row longer than the headings")
            << fixture("too-wide.csv") << QStringLiteral("row 3 has 3 values, more than the 2 headings");
        QTest::newRow("missing") << fixture("no-such-file.xlsx") << QStringLiteral("cannot be opened");
    }
    // read must throw AppError. If it returns, QFAIL fails the row; any other exception type
    // escapes the catch and fails the row too.
    void badFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        try {
            SheetFile::read(file, [](const QStringList &) { return 0; });
            QFAIL("no error");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QFileInfo(file).fileName()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void chooserCancels()
    {
        // A chooser that returns -1 makes read return an empty result instead of throwing.
        QVERIFY(!SheetFile::read(fixture("strains.xlsx"), [](const QStringList &) { return -1; }));
    }

    // What the sheet writer writes, the reader gives back: numbers as numbers
    // (whole without ".0"), texts whole, the heading row first; an existing
    // file is replaced only by a complete one.
    void writtenReadBack()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.xlsx"));
        // The rows cover a 1000-character text, "007" with a leading zero, a negative number and
        // non-Latin-1 text. All of them must come back exactly.
        const QList<QStringList> rows{
            row({QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Amount")}),
            row({QStringLiteral("1"), QString(1000, QLatin1Char('x')), QStringLiteral("2.5")}),
            row({QStringLiteral("007"), QStringLiteral("ä ö €"), QStringLiteral("-3")})};
        {
            // The block ends the writer's life before the file is read.
            SheetWriter writer(file, QStringLiteral("Strains"));
            writer.addHeadings(rows.first());
            for (int r = 1; r < rows.size(); ++r)
                writer.addRow(rows[r]);
            writer.finish();
        }
        const auto result = SheetFile::read(file, {});
        QVERIFY(result);
        QCOMPARE(result->sheet, QStringLiteral("Strains"));
        QCOMPARE(result->table.rows, rows);
        // The listing includes hidden files, so any temporary file left next to out.xlsx would
        // fail this check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});

        // A writer that never finishes leaves the old file and no other.
        {
            // This writer is destroyed at the end of the block without finish().
            SheetWriter writer(file);
            writer.addHeadings({QStringLiteral("Other")});
        }
        // The old content is still read back unchanged, and no second file is left beside it.
        QCOMPARE(SheetFile::read(file, {})->table.rows, rows);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});
    }

    void numbersStored_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        // "12", "-0.5" and "0" count as numbers. A leading zero, sixteen digits, letters or a
        // trailing point keep the value as text.
        QTest::newRow("whole") << QStringLiteral("12") << true;
        QTest::newRow("negative decimal") << QStringLiteral("-0.5") << true;
        QTest::newRow("leading zero") << QStringLiteral("007") << false;
        QTest::newRow("zero") << QStringLiteral("0") << true;
        QTest::newRow("sixteen digits") << QStringLiteral("1234567890123456") << false;
        QTest::newRow("text") << QStringLiteral("12a") << false;
        QTest::newRow("trailing point") << QStringLiteral("12.") << false;
    }
    void numbersStored()
    {
        QFETCH(QString, value);
        QFETCH(bool, number);
        // "007" is not a number here, which is why writtenReadBack gets "007" back and not 7.
        QCOMPARE(SheetWriter::isNumber(value), number);
    }
};

QTEST_MAIN(TestSheetFile)
#include "tst_sheetfile.moc"
