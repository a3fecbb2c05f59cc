// The oligo page's sequence features: the computed grid columns (shown,
// listed by the column chooser, sorted), the search choice "sequence" and
// "Reverse complement" on the pop-up menu.

#include "browse/oligosequencesearch.h"
#include "browsefixture.h"
#include "sequence/nucleotides.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

// The Tm column title contains the degree sign, so lookups must use this exact string.
const QString kTm = QStringLiteral("Tm \u00b0C");

// Builds a QStringList from UTF-8 literals to keep expected cell lists short.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Three oligos besides the lab's two: Tm 53.7, none (a degenerate code), and a GC-rich one.
void seedOligos(TestWorld &w)
{
    // Only the sequences matter to the computed columns; OLIGONO gives the order the statement
    // sorts by.
    w.exec(
        QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE) VALUES (3, 'fwd', 3, 'ACGTACGTACGTACGTAC')"));
    w.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE) VALUES (4, 'deg', 4, 'ACGTRACGTACG')"));
    w.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE) VALUES (5, 'gc', 5, 'GGGCCCGGCGCCGGGC')"));
}

// Finds the title's visual position, maps it to the model column, and reads that column for every
// row in model order.
QStringList cellsOf(RecordGrid *grid, const QString &title)
{
    const int column = grid->logicalColumnAt(positionOfTitle(grid, title));
    QStringList cells;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        cells << grid->model()->index(r, column).data().toString();
    return cells;
}

} // namespace

// Each case builds its own Lab without the demo data, seeds three oligos and restarts the shell to
// show them.
class TestOligoPage : public QObject
{
    Q_OBJECT

private slots:
    // Puts every case's files in the fast temporary folder.
    void initTestCase() { shelltest::useFastTempFolder(); }

    void computedColumnsShownListedAndSorted()
    {
        // The seeded rows are loaded before restart so the restarted window shows all five oligos.
        Lab lab(false);
        seedOligos(lab.world);
        lab.dmod->loadData();
        QVERIFY(lab.restart());
        RecordGrid *grid = lab.grid("OligoGrid");
        for (const QString &title : {QStringLiteral("Bases"), QStringLiteral("GC %"), kTm})
            QVERIFY2(positionOfTitle(grid, title) >= 0, qPrintable(title));
        // Rows run o1, o2, fwd, deg, gc, so the bases read 4, 4, 18, 12 and 16.
        QCOMPARE(cellsOf(grid, QStringLiteral("Bases")), L({"4", "4", "18", "12", "16"}));
        // fwd has 9 G or C among 18 bases, 50.0; o2 has none; gc has only G and C, 100.0.
        QCOMPARE(cellsOf(grid, QStringLiteral("GC %")), L({"50.0", "0.0", "50.0", "50.0", "100.0"}));
        QCOMPARE(cellsOf(grid, kTm).at(2), QStringLiteral("53.7"));
        // deg gets no Tm at all, an empty cell rather than 0.
        QCOMPARE(cellsOf(grid, kTm).at(3), QString());

        // The column chooser lists them.
        auto *list = lab.fm->findChild<QListWidget *>(QStringLiteral("OligosChecklistbox"));
        QVERIFY(list);
        for (const QString &title : {QStringLiteral("Bases"), QStringLiteral("GC %"), kTm})
            QCOMPARE(list->findItems(title, Qt::MatchExactly).size(), 1);

        // A title click sorts by the figure: no Tm first, then rising; the statement orders by number.
        clickTitle(grid, positionOfTitle(grid, kTm));
        // deg has no Tm and comes first; the others follow by rising Tm.
        QCOMPARE(Lab::column(lab.dmod->dataset(Kind::Oligo)), L({"deg", "o2", "o1", "fwd", "gc"}));
        // The sort happens on the computed values, so the statement keeps its own ORDER BY.
        QCOMPARE(lab.dmod->query(Kind::Oligo)->sql().last(), QStringLiteral("ORDER BY OLIGONO"));
        QVERIFY(lab.world.prompter.shown.isEmpty());
        // The order holds through a reload, and another column's title ends it.
        lab.dmod->dataset(Kind::Oligo)->refreshInFull();
        QCOMPARE(Lab::column(lab.dmod->dataset(Kind::Oligo)), L({"deg", "o2", "o1", "fwd", "gc"}));
        // By bases: o1 and o2 with 4, then deg 12, gc 16 and fwd 18.
        clickTitle(grid, positionOfTitle(grid, QStringLiteral("Bases")));
        QCOMPARE(Lab::column(lab.dmod->dataset(Kind::Oligo)), L({"o1", "o2", "deg", "gc", "fwd"}));
        // Sorting by a table column empties the computed order, as the check below shows.
        clickTitle(grid, positionOfTitle(grid, QStringLiteral("Name")));
        QCOMPARE(Lab::column(lab.dmod->dataset(Kind::Oligo)), L({"deg", "fwd", "gc", "o1", "o2"}));
        QVERIFY(lab.dmod->dataset(Kind::Oligo)->calculatedOrder().isEmpty());

        // A search orders its rows itself.
        clickTitle(grid, positionOfTitle(grid, kTm));
        // The Tm sort is kept in the dataset as the key "seqtm".
        QCOMPARE(lab.dmod->dataset(Kind::Oligo)->calculatedOrder(), QStringLiteral("seqtm"));
        QVERIFY(shelltest::activate(lab.fm.get(), QStringLiteral("OligoMenuButton")));
        auto *edit = lab.fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        edit->setFocus();
        // The letter g matches every oligo but o2, whose sequence has no G.
        edit->setText(QStringLiteral("g"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(lab.dmod->dataset(Kind::Oligo)->calculatedOrder().isEmpty());
        // The search clears the computed order and lists the four matches by ID.
        QCOMPARE(Lab::column(lab.dmod->dataset(Kind::Oligo)), L({"o1", "fwd", "deg", "gc"})); // by ID, not by Tm
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    void searchChoiceSequenceFindsOligosOnBothStrands()
    {
        Lab lab(false);
        seedOligos(lab.world);
        lab.dmod->loadData();
        QVERIFY(lab.restart());
        QVERIFY(shelltest::activate(lab.fm.get(), QStringLiteral("OligoMenuButton")));
        auto *columns = lab.fm->findChild<QComboBox *>(QStringLiteral("SearchColumnCB"));
        // The sequence search is the last choice in the column combo.
        QCOMPARE(columns->itemText(columns->count() - 1), OligoSequenceSearch::kChoice);
        QCOMPARE(columns->findText(kTm), -1); // computed columns cannot be searched in the table
        columns->setCurrentIndex(columns->count() - 1);

        // A template holding "fwd" as written at 11 and "gc" reverse-complemented at 40.
        const QString query =
            QStringLiteral("TTTTTTTTTT") + QStringLiteral("ACGTACGTACGTACGTAC") + QStringLiteral("AAAAAAAAAAA") +
            nucleotides::reverseComplement(QStringLiteral("GGGCCCGGCGCCGGGC")) + QStringLiteral("AAAA");
        auto *edit = lab.fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        edit->setFocus();
        edit->setText(query);
        QTest::keyClick(edit, Qt::Key_Return);
        // A sequence search opens its own window listing every binding site.
        auto *window = lab.fm->findChild<OligoSequenceWindow *>(QStringLiteral("OligoSequenceWindow"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QStringList rows;
        for (int r = 0; r < window->grid()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < window->grid()->columnCount(); ++c)
                cells << window->grid()->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        // o2 (TTTT) binds the poly-T and the poly-A stretches: every site is listed.
        QVERIFY(rows.contains(QStringLiteral("3|fwd|+|11|in the sequence|18")));
        QVERIFY(rows.contains(QStringLiteral("5|gc|-|40|in the sequence|16")));
        QVERIFY(rows.contains(QStringLiteral("2|o2|+|1|in the sequence|4")));
        // On the minus strand o2's TTTT binds the A's from position 29.
        QVERIFY(rows.contains(QStringLiteral("2|o2|-|29|in the sequence|4")));
        for (const QString &row : rows)
            QVERIFY2(!row.contains(QStringLiteral("deg")) && !row.contains(QStringLiteral("|o1|")), qPrintable(row));

        // A short sequence finds the oligos holding it; a double-click shows the oligo on its page.
        window->queryBox()->setPlainText(QStringLiteral("gcgcc"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("FindButton")), Qt::LeftButton);
        QCOMPARE(window->grid()->rowCount(), 2);
        // In gc, GGCGC, the reverse complement of gcgcc, starts at base 7.
        QCOMPARE(window->grid()->item(0, 2)->text(), QStringLiteral("-")); // GGCGC at 7
        QCOMPARE(window->grid()->item(0, 3)->text(), QStringLiteral("7"));
        QCOMPARE(window->grid()->item(1, 2)->text(), QStringLiteral("+")); // GCGCC at 8
        QCOMPARE(window->grid()->item(1, 3)->text(), QStringLiteral("8"));
        QCOMPARE(window->grid()->item(1, 4)->text(), QStringLiteral("sequence in oligo"));
        // Double-clicking the first hit moves the oligo dataset to gc.
        emit window->grid()->cellDoubleClicked(0, 0);
        QCOMPARE(lab.dmod->dataset(Kind::Oligo)->fieldValue(QStringLiteral("NAME")).toString(), QStringLiteral("gc"));
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    void reverseComplementOnThePopup()
    {
        Lab lab(false);
        seedOligos(lab.world);
        lab.dmod->loadData();
        QVERIFY(lab.restart());
        RecordGrid *grid = lab.grid("OligoGrid");
        // Row 2 is fwd, ACGTACGTACGTACGTAC.
        clickRow(grid, 2);
        auto *popup = lab.fm->findChild<QMenu *>(QStringLiteral("OligoPopup"));
        QVERIFY(popup);
        QAction *action = popup->findChild<QAction *>(QStringLiteral("OligoPopupReverseComplement"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Reverse complement"));
        action->trigger();
        // Reversed and complemented, fwd becomes GTACGTACGTACGTACGT, which the action puts on the
        // clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("GTACGTACGTACGTACGT"));
    }
};

// Builds the test's main and its application object.
QTEST_MAIN(TestOligoPage)
#include "tst_oligopage.moc"
