// The import core without a database: splitting pasted text, the preview of
// each kind, the checks before anything is written, pasted tables.

#include "import/importkinds.h"
#include "import/importpreview.h"
#include "import/pastetext.h"

#include <QTest>

using namespace brevanta;

Q_DECLARE_METATYPE(brevanta::Kind)

namespace
{
int boxIndex(const ImportKind &kind, const char *name)
{
    for (size_t b = 0; b < kind.boxes.size(); ++b)
        if (qstrcmp(kind.boxes[b].name, name) == 0)
            return static_cast<int>(b);
    return -1;
}
} // namespace

class TestImportCore : public QObject
{
    Q_OBJECT
private slots:
    void splitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty box") << QString() << QStringList();
        QTest::newRow("one line without break") << QStringLiteral("a") << QStringList{QStringLiteral("a")};
        QTest::newRow("trailing break not counted")
            << QStringLiteral("a\nb\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("only the last empty line dropped")
            << QStringLiteral("a\n\n") << QStringList{QStringLiteral("a"), QString()};
        QTest::newRow("empty middle line is a value")
            << QStringLiteral("a\n\nc") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")};
        QTest::newRow("lone break is one empty value") << QStringLiteral("\n") << QStringList{QString()};
        QTest::newRow("windows breaks") << QStringLiteral("a\r\nb\r\n")
                                        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("old mac breaks") << QStringLiteral("a\rb")
                                        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("tabs stay, no trimming")
            << QStringLiteral(" a\tb \n\tc\n") << QStringList{QStringLiteral(" a\tb "), QStringLiteral("\tc")};
    }
    void splitting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(PasteText::lines(text), lines);
        // The box text written back gives the same lines.
        QCOMPARE(PasteText::lines(PasteText::boxText(lines)), lines);
    }

    void previewShape_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("strain") << Kind::Strain << 19
                                << QStringList{QString(),
                                               QStringLiteral("Strain number"),
                                               QStringLiteral("Name"),
                                               QStringLiteral("Plasmid(s)"),
                                               QStringLiteral("Marker(s)"),
                                               QStringLiteral("Other marker(s)"),
                                               QStringLiteral("Genotype"),
                                               QStringLiteral("Phenotype"),
                                               QStringLiteral("Orgin"),
                                               QStringLiteral("Location"),
                                               QStringLiteral("Comment 1"),
                                               QStringLiteral("Comment 2"),
                                               QStringLiteral("Reference"),
                                               QStringLiteral("Keyword"),
                                               QStringLiteral("Project"),
                                               QStringLiteral("Species"),
                                               QStringLiteral("Species marker"),
                                               QStringLiteral("Marker(s)"),
                                               QStringLiteral("Strain position")};
        QTest::newRow("plasmid") << Kind::Plasmid << 12
                                 << QStringList{QString(),
                                                QStringLiteral("Plasmid number"),
                                                QStringLiteral("Name"),
                                                QStringLiteral("Polylinker"),
                                                QStringLiteral("Length bp"),
                                                QStringLiteral("Reference"),
                                                QStringLiteral("Marker(s)"),
                                                QStringLiteral("Other marker(s)"),
                                                QStringLiteral("Comment 1"),
                                                QStringLiteral("Comment 2"),
                                                QStringLiteral("Orgin"),
                                                QStringLiteral("Keyword")};
        QTest::newRow("antibody") << Kind::Antibody << 15
                                  << QStringList{QString(),
                                                 QStringLiteral("Antibody number"),
                                                 QStringLiteral("Name"),
                                                 QStringLiteral("Excitation"),
                                                 QStringLiteral("Emission"),
                                                 QStringLiteral("Size"),
                                                 QStringLiteral("Isotype"),
                                                 QStringLiteral("Concentration"),
                                                 QStringLiteral("Clone number"),
                                                 QStringLiteral("Specificity"),
                                                 QStringLiteral("Comment 1"),
                                                 QStringLiteral("Comment 2"),
                                                 QStringLiteral("Project"),
                                                 QStringLiteral("Keyword"),
                                                 QStringLiteral("Reference")};
        QTest::newRow("oligo") << Kind::Oligo << 11
                               << QStringList{QString(),
                                              QStringLiteral("Oligo number"),
                                              QStringLiteral("Name"),
                                              QStringLiteral("Sequence"),
                                              QStringLiteral("Restriction site(s)"),
                                              QStringLiteral("Comment 1"),
                                              QStringLiteral("Comment 2"),
                                              QStringLiteral("Reference"),
                                              QStringLiteral("Project"),
                                              QStringLiteral("Length (bp)"),
                                              QStringLiteral("Keyword")};
        QTest::newRow("inventory") << Kind::Inventory << 12
                                   << QStringList{QString(),
                                                  QStringLiteral("Inventory number"),
                                                  QStringLiteral("Description"),
                                                  QStringLiteral("Position"),
                                                  QStringLiteral("Manufacturer"),
                                                  QStringLiteral("Supplier"),
                                                  QStringLiteral("Owner"),
                                                  QStringLiteral("Date of purchase"),
                                                  QStringLiteral("Keyword"),
                                                  QStringLiteral("Comment 1"),
                                                  QStringLiteral("Comment 2"),
                                                  QStringLiteral("Unit cost")};
    }
    void previewShape()
    {
        QFETCH(Kind, kind);
        QFETCH(int, columns);
        QFETCH(QStringList, headings);
        const ImportKind &k = importKind(kind);
        // The headings are the captions the boxes show (never column names);
        // every box writes its column; the number box's
        // line count sets the rows; missing lines are empty cells.
        BoxLines lines(k.boxes.size());
        lines[0] = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        for (size_t b = 1; b < k.boxes.size(); ++b)
            lines[b] = QStringList{QStringLiteral("v%1").arg(b)};
        const PreviewTable p = buildPreview(k, lines, QStringLiteral("Yeast"), QStringLiteral("Freezer"));
        QCOMPARE(p.columns, columns);
        QCOMPARE(p.dataRows(), 3);
        QCOMPARE(p.cells[0], headings);
        for (const QStringList &row : p.cells)
            QCOMPARE(row.size(), columns);
        for (size_t b = 1; b < k.boxes.size(); ++b) {
            QCOMPARE(p.cell(1, k.boxes[b].column), QStringLiteral("v%1").arg(b));
            QCOMPARE(p.cell(2, k.boxes[b].column), QString());
        }
        QCOMPARE(p.cell(3, 1), QStringLiteral("3"));
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(p.cell(r, 0), QString());
            if (kind == Kind::Strain) {
                QCOMPARE(p.cell(r, 15), QStringLiteral("Yeast"));
                QCOMPARE(p.cell(r, 9), QStringLiteral("Freezer"));
                QCOMPARE(p.cell(r, 16), QString());
                QCOMPARE(p.cell(r, 17), QString());
            } else {
                QVERIFY(!p.cells[r].contains(QStringLiteral("Yeast")));
                QVERIFY(!p.cells[r].contains(QStringLiteral("Freezer")));
            }
        }
    }

    void existingNumbers_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("notice");
        const QString after =
            QStringLiteral(" The import adds the rows all the same; check the numbers if that is not wanted.");
        QTest::newRow("none") << Kind::Strain << 0 << QString();
        QTest::newRow("one") << Kind::Plasmid << 1
                             << QStringLiteral("Plasmid number 1 is already in the database.") + after;
        QTest::newRow("three") << Kind::Inventory << 3
                               << QStringLiteral("3 inventory numbers are already in the database: 1, 2, 3.") + after;
        QTest::newRow("twelve") << Kind::Strain << 12
                                << QStringLiteral("12 strain numbers are already in the database: 1, 2, 3, 4, 5, 6, 7, "
                                                  "8, 9, 10 and 2 more.") +
                                       after;
    }
    void existingNumbers()
    {
        QFETCH(Kind, kind);
        QFETCH(int, count);
        QFETCH(QString, notice);
        QCOMPARE(existingNumbersNotice(importKind(kind), numberLines(count)), notice);
    }

    void previewRows_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("cells"); // "number|name" per data row
        QTest::addColumn<QStringList>("notices");
        const QStringList ten{QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3"), QStringLiteral("n4"),
                              QStringLiteral("n5"), QStringLiteral("n6"), QStringLiteral("n7"), QStringLiteral("n8"),
                              QStringLiteral("n9"), QStringLiteral("n10")};
        QTest::newRow("ten names under three numbers")
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")} << ten
            << QStringList{QStringLiteral("1|n1"), QStringLiteral("2|n2"), QStringLiteral("3|n3")}
            << QStringList{QStringLiteral("7 lines of Name are beyond the last number and will not be imported")};
        QTest::newRow("number box longer than the name box")
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}
            << QStringList{QStringLiteral("a")}
            << QStringList{QStringLiteral("1|a"), QStringLiteral("2|"), QStringLiteral("3|")} << QStringList();
        QTest::newRow("one line beyond") << QStringList{QStringLiteral("1")}
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                         << QStringList{QStringLiteral("1|a")}
                                         << QStringList{QStringLiteral(
                                                "1 line of Name is beyond the last number and will not be imported")};
        QTest::newRow("empty number box")
            << QStringList() << QStringList{QStringLiteral("a")} << QStringList()
            << QStringList{QStringLiteral("1 line of Name is beyond the last number and will not be imported")};
    }
    void previewRows()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, names);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, notices);
        const ImportKind &k = importKind(Kind::Strain);
        BoxLines lines(k.boxes.size());
        lines[0] = numbers;
        lines[1] = names;
        const PreviewTable p = buildPreview(k, lines);
        QStringList got;
        for (int r = 1; r <= p.dataRows(); ++r)
            got << p.cell(r, 1) + QLatin1Char('|') + p.cell(r, 2);
        QCOMPARE(got, cells);
        QCOMPARE(beyondNotices(k, lines), notices);
    }

    void previewAgainAfterShortening()
    {
        const ImportKind &k = importKind(Kind::Plasmid);
        BoxLines lines(k.boxes.size());
        lines[0] = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        lines[1] = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        lines[2] = QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        PreviewTable p = buildPreview(k, lines);
        QCOMPARE(p.cell(3, 3), QStringLiteral("z"));
        lines[0] = QStringList{QStringLiteral("1"), QStringLiteral("2")};
        lines[2] = QStringList{QStringLiteral("x")};
        p = buildPreview(k, lines);
        QCOMPARE(p.dataRows(), 2);
        QCOMPARE(p.cell(2, 3), QString());
        QCOMPARE(p.cell(2, 2), QStringLiteral("b"));
    }

    void numberRules_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("integer");
        QTest::newRow("strain") << Kind::Strain << true;
        QTest::newRow("plasmid") << Kind::Plasmid << true;
        QTest::newRow("antibody") << Kind::Antibody << false;
        QTest::newRow("oligo") << Kind::Oligo << false;
        QTest::newRow("inventory") << Kind::Inventory << false;
    }
    void numberRules()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, integer);
        const ImportKind &k = importKind(kind);
        QCOMPARE(k.numberAsInteger, integer);
        QCOMPARE(k.boxes.front().column, 1);
        QCOMPARE(k.boxes.front().width, 0);
        // The stamp only where the kind writes TIMEADDED.
        QCOMPARE(k.stampParam != nullptr, !integer);
        BoxLines lines(k.boxes.size());
        lines[0] = QStringList{QStringLiteral("7"), QString(), QStringLiteral("9")};
        PreviewTable p = buildPreview(k, lines);
        QVERIFY(checkRows(k, p).has_value()); // an empty number is no integer ...
        fillEmptyNumbers(k, p);
        QCOMPARE(p.cell(2, 1), QStringLiteral("-1")); // ... until it is written as -1
        QVERIFY(!checkRows(k, p).has_value());
        QCOMPARE(numberLines(3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    }

    void checks_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: passes
        QTest::newRow("integer") << Kind::Strain << QStringLiteral("StrainnoImportMemo") << QStringLiteral(" 12 ")
                                 << QString();
        QTest::newRow("not an integer")
            << Kind::Strain << QStringLiteral("StrainnoImportMemo") << QStringLiteral("12a")
            << QStringLiteral("'12a' is not a valid integer value\n\nRow 5, column \"Strain number\". Nothing has "
                              "been imported.");
        QTest::newRow("text number still an integer")
            << Kind::Oligo << QStringLiteral("OligoNoImportMemo") << QStringLiteral("1.5")
            << QStringLiteral("'1.5' is not a valid integer value\n\nRow 5, column \"Oligo number\". Nothing has been "
                              "imported.");
        QTest::newRow("beyond 32 bits") << Kind::Inventory << QStringLiteral("invnumbermemo")
                                        << QStringLiteral("3000000000")
                                        << QStringLiteral("'3000000000' is not a valid integer value\n\nRow 5, column "
                                                          "\"Inventory number\". Nothing has been imported.");
        QTest::newRow("name of 100 characters")
            << Kind::Strain << QStringLiteral("StrainnameImportMemo") << QString(100, QLatin1Char('n')) << QString();
        QTest::newRow("name of 101 characters")
            << Kind::Strain << QStringLiteral("StrainnameImportMemo") << QString(101, QLatin1Char('n'))
            << QStringLiteral("'%1...' has 101 characters, more than the 100 the column holds\n\nRow 5, column "
                              "\"Name\". Nothing has been imported.")
                   .arg(QString(40, QLatin1Char('n')));
        QTest::newRow("wide characters counted as characters")
            << Kind::Strain << QStringLiteral("StrainpositionImportMemo")
            << QString::fromUtf8("\xf0\x9f\x98\x80").repeated(50) << QString();
        QTest::newRow("strain position of 51")
            << Kind::Strain << QStringLiteral("StrainpositionImportMemo") << QString(51, QLatin1Char('p'))
            << QStringLiteral("'%1...' has 51 characters, more than the 50 the "
                              "column holds\n\nRow 5, column \"Strain position\". "
                              "Nothing has been imported.")
                   .arg(QString(40, QLatin1Char('p')));
        QTest::newRow("oligo length of 101") << Kind::Oligo << QStringLiteral("OligoLengthImportMemo")
                                             << QString(101, QLatin1Char('1')) << QStringLiteral("x");
        QTest::newRow("comment of 255") << Kind::Antibody << QStringLiteral("AntibodyComment1ImportMemo")
                                        << QString(255, QLatin1Char('c')) << QString();
    }
    void checks()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const ImportKind &k = importKind(kind);
        const int b = boxIndex(k, box.toLatin1().constData());
        QVERIFY(b >= 0);
        BoxLines lines(k.boxes.size());
        lines[0] = numberLines(8);
        lines[static_cast<size_t>(b)].clear();
        for (int r = 0; r < 8; ++r)
            lines[static_cast<size_t>(b)] << (r == 4 ? value : QStringLiteral("1"));
        const PreviewTable p = buildPreview(k, lines);
        const std::optional<ImportFault> fault = checkRows(k, p);
        if (message.isEmpty()) {
            QVERIFY(!fault.has_value());
            return;
        }
        QVERIFY(fault.has_value());
        QCOMPARE(fault->row, 5);
        QCOMPARE(fault->value, value);
        if (message != QStringLiteral("x"))
            QCOMPARE(fault->message(), message);
    }

    void parseTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("breaks");
        using L = QList<QStringList>;
        QTest::newRow("plain") << QStringLiteral("a\tb\n1\t2\n")
                               << L{{QStringLiteral("a"), QStringLiteral("b")},
                                    {QStringLiteral("1"), QStringLiteral("2")}}
                               << false;
        QTest::newRow("windows breaks, empty cells") << QStringLiteral("a\tb\r\n\t2\r\n1\t\r\n")
                                                     << L{{QStringLiteral("a"), QStringLiteral("b")},
                                                          {QString(), QStringLiteral("2")},
                                                          {QStringLiteral("1"), QString()}}
                                                     << false;
        QTest::newRow("quoted tab, quote and line break")
            << QStringLiteral("a\tb\n\"x\ty\"\t\"say \"\"hi\"\"\"\n\"two\nlines\"\tz")
            << L{{QStringLiteral("a"), QStringLiteral("b")},
                 {QStringLiteral("x\ty"), QStringLiteral("say \"hi\"")},
                 {QStringLiteral("two lines"), QStringLiteral("z")}}
            << true;
        QTest::newRow("empty middle row")
            << QStringLiteral("a\n\nb\n") << L{{QStringLiteral("a")}, {QString()}, {QStringLiteral("b")}} << false;
        QTest::newRow("empty") << QString() << L{} << false;
    }
    void parseTable()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, breaks);
        const PasteText::Table t = PasteText::parseTable(text);
        QCOMPARE(t.rows, rows);
        QCOMPARE(t.lineBreaksInCells, breaks);
    }

    void matchTable()
    {
        const ImportKind &k = importKind(Kind::Strain);
        const PasteText::Table t = PasteText::parseTable(QStringLiteral(
            "strain NUMBER\tName\tColour\tallselmar\tNAME\n7\tA\tred\tura3\tdup\n\"8\"\t\"B\tb\"\tblue\t\t\n"));
        const TableFill fill = brevanta::matchTable(k, t, true);
        QCOMPARE(fill.rows, 2);
        QCOMPARE(fill.lines[0], (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
        QCOMPARE(fill.lines[1], (QStringList{QStringLiteral("A"), QStringLiteral("B\tb")}));
        QCOMPARE(fill.lines[static_cast<size_t>(boxIndex(k, "StrainSelmarImportMemo"))],
                 (QStringList{QStringLiteral("ura3"), QString()}));
        QCOMPARE(fill.lines[static_cast<size_t>(boxIndex(k, "StrainGenotypeImportMemo"))], QStringList());
        QCOMPARE(fill.matched,
                 (QStringList{QStringLiteral("\"strain NUMBER\" to Strain number"), QStringLiteral("\"Name\" to Name"),
                              QStringLiteral("\"allselmar\" to Marker(s)")}));
        QCOMPARE(fill.leftOut, (QStringList{QStringLiteral("\"Colour\""), QStringLiteral("\"NAME\"")}));
        QVERIFY(fill.emptied.contains(QStringLiteral("Genotype")));
        QVERIFY(!fill.numbered);
        QVERIFY(fill.report().contains(QStringLiteral("Left out: \"Colour\", \"NAME\".")));

        // Without a usable number box the rows are numbered from 1.
        const TableFill numbered = brevanta::matchTable(k, t, false);
        QCOMPARE(numbered.lines[0], (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(numbered.numbered);
        QVERIFY(numbered.leftOut.contains(QStringLiteral("\"strain NUMBER\"")));
    }
};

QTEST_GUILESS_MAIN(TestImportCore)
#include "tst_importcore.moc"
