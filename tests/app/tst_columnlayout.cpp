// The column layout of the started main window: the show/hide check lists,
// "Select all", the column order and widths, kept across a restart.

#include "browsefixture.h"

#include "browse/gridcolumns.h"
#include "core/settingsfile.h"

#include <QListWidget>
#include <QPushButton>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

// Returns null if the window has no list by that name, which the callers' comparisons then expose.
QListWidget *checkList(MainWindow *fm, const char *name)
{
    return fm->findChild<QListWidget *>(QLatin1String(name));
}

// Titles by visual position, hidden columns included, unlike shownTitles.
QStringList titles(RecordGrid *grid)
{
    QStringList list;
    for (int p = 0; p < grid->gridColumnCount(); ++p)
        list << grid->columnTitle(p);
    return list;
}

QStringList shownTitles(RecordGrid *grid)
{
    QStringList list;
    for (int p = 0; p < grid->gridColumnCount(); ++p)
        if (grid->isColumnShownAt(p))
            list << grid->columnTitle(p);
    return list;
}

// With tickedOnly only checked items are returned, still in list order; for example, after
// unticking "Genotype" a list of 18 gives 17 texts.
QStringList listItems(QListWidget *list, bool tickedOnly = false)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    return texts;
}

// Toggles the tick of an item as the user does: current item, then Space.
void toggle(MainWindow *fm, QListWidget *list, const QString &text)
{
    // Pressing the show/hide columns control first puts the check list on screen, so focus and the
    // key press reach it.
    QVERIFY(shelltest::activate(fm, QStringLiteral("Showhidecolumns1")));
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // The title must match exactly one item; a missing or repeated title stops the helper here.
    QCOMPARE(found.size(), 1);
    list->setFocus();
    list->setCurrentItem(found.first());
    // Space toggles the check state of the current item of a QListWidget.
    QTest::keyClick(list, Qt::Key_Space);
}

} // namespace

class TestColumnLayout : public QObject
{
    Q_OBJECT

private slots:
    // The database of every Lab in this file is created under the temporary folder set here.
    void initTestCase() { shelltest::useFastTempFolder(); }

    void firstStartShowsTheDesignColumns()
    {
        Lab lab;
        QVERIFY(lab.fm);
        // Every grid the design lists, custom grids included, is checked one position at a time.
        for (int i = 0; i < GridColumns::specCount(); ++i) {
            const GridSpec &spec = GridColumns::specs()[i];
            RecordGrid *grid = lab.fm->grid(spec.objectName());
            QVERIFY2(grid, spec.name);
            QCOMPARE(grid->gridColumnCount(), spec.columnCount);
            // A custom grid follows the column order of its kind's main grid.
            const GridSpec &design = spec.custom() ? GridColumns::mainGrid(spec.kind) : spec;
            for (int p = 0; p < spec.columnCount; ++p) {
                QCOMPARE(grid->columnField(p), QLatin1String(design.columns[p].field));
                QCOMPARE(grid->columnTitle(p), QLatin1String(design.columns[p].title));
                QVERIFY(grid->isColumnShownAt(p));
                // No stored widths: 80 pixels, but the user grid keeps its design widths.
                QCOMPARE(grid->columnWidthAt(p), spec.widthSection ? 80 : spec.columns[p].width);
            }
        }
        // The ticked items equal every title in order, so on a first start each column is shown
        // and the lists follow the grids' order.
        QCOMPARE(listItems(checkList(lab.fm.get(), "StrainsChecklistbox"), true), titles(lab.grid("StrainGrid")));
        QCOMPARE(listItems(checkList(lab.fm.get(), "InventoryChecklistbox"), true), titles(lab.grid("InventoryGrid")));

        lab.fm.reset(); // written on exit
        // Order entries are keyed by position: key "0" stores the field shown first, while the
        // _title section stores the title, here at position 16.
        QCOMPARE(readStringSetting(QStringLiteral("StrainGridOrder_user"), QStringLiteral("0")),
                 QStringLiteral("STRAINNO"));
        QCOMPARE(readStringSetting(QStringLiteral("StrainGridOrder_user_title"), QStringLiteral("16")),
                 QStringLiteral("Timestamp"));
        QCOMPARE(readStringSetting(QStringLiteral("Inventory_col"), QStringLiteral("12")), QStringLiteral("1"));
        // Widths are stored per position even when the user never changed them, at the default of
        // 80.
        QCOMPARE(readIntSetting(QStringLiteral("Straingrid"), QStringLiteral("16"), -1), 80);
        // The user grid writes no widths, in line with it keeping its design widths.
        QVERIFY(!settings().contains(QStringLiteral("UserGrid"), QStringLiteral("0")));
    }

    void untickedColumnStaysHiddenAfterARestart()
    {
        Lab lab;
        QVERIFY(lab.fm);
        // Unticking hides the column in both the strain grid and the custom strain grid.
        toggle(lab.fm.get(), checkList(lab.fm.get(), "StrainsChecklistbox"), QStringLiteral("Genotype"));
        for (const char *name : {"StrainGrid", "CustomStrainGrid"}) {
            QVERIFY2(!shownTitles(lab.grid(name)).contains(QStringLiteral("Genotype")), name);
            QCOMPARE(shownTitles(lab.grid(name)).size(), 17); // 17 design columns and "Files", less one
        }
        // The restart rebuilds the window from the stored settings, so the hidden column must come
        // back hidden.
        QVERIFY(lab.restart());
        for (const char *name : {"StrainGrid", "CustomStrainGrid"}) {
            QVERIFY2(!shownTitles(lab.grid(name)).contains(QStringLiteral("Genotype")), name);
            QCOMPARE(shownTitles(lab.grid(name)).size(), 17); // 17 design columns and "Files", less one
        }
        QListWidget *list = checkList(lab.fm.get(), "StrainsChecklistbox");
        QCOMPARE(list->findItems(QStringLiteral("Genotype"), Qt::MatchExactly).first()->checkState(), Qt::Unchecked);
        // 17 of the list's 18 items remain ticked.
        QCOMPARE(listItems(list, true).size(), 17);
    }

    void selectAllShowsEveryColumn()
    {
        Lab lab;
        QVERIFY(lab.fm);
        MainWindow *fm = lab.fm.get();
        QListWidget *list = checkList(fm, "OligosChecklistbox");
        // Two columns are unticked first, so Select all has something to change.
        toggle(fm, list, QStringLiteral("Sequence"));
        toggle(fm, list, QStringLiteral("Keyword"));
        QCOMPARE(shownTitles(lab.grid("CustomOligoGrid")).size(), 14); // 12 - 2 + the 3 computed columns + "Files"
        // The case's Select all press; afterwards every item of the list is ticked again.
        QVERIFY(shelltest::activate(fm, QStringLiteral("Button28")));
        QCOMPARE(listItems(list, true), titles(lab.grid("OligoGrid")));
        for (const char *name : {"OligoGrid", "CustomOligoGrid"})
            QCOMPARE(shownTitles(lab.grid(name)), titles(lab.grid("OligoGrid")));
        // The other kinds' lists are untouched.
        QCOMPARE(listItems(checkList(fm, "StrainsChecklistbox"), true).size(), 18);
    }

    void draggedOrderSurvivesARestart()
    {
        Lab lab;
        QVERIFY(lab.fm);
        RecordGrid *strains = lab.grid("StrainGrid");
        // Drag "Name" (second) to the third position.
        strains->horizontalHeader()->moveSection(strains->logicalColumnAt(1), 2);
        // moveSection changes only the visual order; columnTitle goes by visual position, so Name
        // now reads at 2.
        QCOMPARE(strains->columnTitle(2), QStringLiteral("Name"));
        // Without a restart the check list still acts on the position it was built for:
        // unticking its second item hides the column now second.
        toggle(lab.fm.get(), checkList(lab.fm.get(), "StrainsChecklistbox"), QStringLiteral("Name"));
        QCOMPARE(strains->columnTitle(1), QStringLiteral("Genotype"));
        QVERIFY(!strains->isColumnShownAt(1));
        QVERIFY(strains->isColumnShownAt(2));
        // The same item is toggled again, which shows position 1 again, so every column is visible
        // before the restart.
        toggle(lab.fm.get(), checkList(lab.fm.get(), "StrainsChecklistbox"), QStringLiteral("Name"));

        // The stored order is applied at the start to both strain grids, and the check list is
        // rebuilt in that order.
        QVERIFY(lab.restart());
        for (const char *name : {"StrainGrid", "CustomStrainGrid"}) {
            QCOMPARE(lab.grid(name)->columnTitle(2), QStringLiteral("Name"));
            QCOMPARE(lab.grid(name)->columnField(2), QStringLiteral("NAME"));
            QCOMPARE(lab.grid(name)->columnTitle(1), QStringLiteral("Genotype"));
        }
        // The rebuilt list follows the new order, so its third item is Name.
        QCOMPARE(checkList(lab.fm.get(), "StrainsChecklistbox")->item(2)->text(), QStringLiteral("Name"));
        // The grid shows the right values under the moved title.
        RecordGrid *grid = lab.grid("StrainGrid");
        // logicalColumnAt maps visual position 2 back to the model column, so the value read is
        // row 0's NAME field.
        QCOMPARE(grid->model()->index(0, grid->logicalColumnAt(2)).data().toString(), QStringLiteral("wt"));
        RecordGrid *custom = lab.grid("CustomStrainGrid");
        // The custom grid gets the same mapping, checked here on its row 1.
        QCOMPARE(custom->model()->index(1, custom->logicalColumnAt(2)).data().toString(), QStringLiteral("ura3-52"));
    }

    void widthsPerGridSurviveARestart()
    {
        Lab lab;
        QVERIFY(lab.fm);
        // Dragging a column border.
        lab.grid("OligoGrid")->horizontalHeader()->resizeSection(lab.grid("OligoGrid")->logicalColumnAt(0), 30);
        lab.grid("CustomOligoGrid")
            ->horizontalHeader()
            ->resizeSection(lab.grid("CustomOligoGrid")->logicalColumnAt(0), 140);
        lab.grid("StrainGrid")->horizontalHeader()->resizeSection(lab.grid("StrainGrid")->logicalColumnAt(3), 123);
        QVERIFY(lab.restart());
        QCOMPARE(lab.grid("OligoGrid")->columnWidthAt(0), 30);
        QCOMPARE(lab.grid("CustomOligoGrid")->columnWidthAt(0), 140);
        QCOMPARE(lab.grid("StrainGrid")->columnWidthAt(3), 123);
        // The custom strain grid was not resized and keeps 80: widths are stored per grid, not
        // shared by a kind's grids.
        QCOMPARE(lab.grid("CustomStrainGrid")->columnWidthAt(3), 80);
        // The width is keyed by visual position, so position 3 stores 123.
        QCOMPARE(readIntSetting(QStringLiteral("Straingrid"), QStringLiteral("3"), -1), 123);
        QCOMPARE(readIntSetting(QStringLiteral("OligoGrid"), QStringLiteral("0"), -1), 30);
    }

    void unusableOrderEntriesAreIgnored()
    {
        Lab lab(false);
        // A field the strains do not have, and an empty entry.
        writeStringSetting(QStringLiteral("StrainGridOrder_user"), QStringLiteral("0"), QStringLiteral("NOSUCHFIELD"));
        writeStringSetting(QStringLiteral("StrainGridOrder_user_title"), QStringLiteral("0"), QStringLiteral("Odd"));
        writeStringSetting(QStringLiteral("StrainGridOrder_user"), QStringLiteral("1"), QStringLiteral("GENOTYPE"));
        writeStringSetting(QStringLiteral("StrainGridOrder_user_title"), QStringLiteral("1"),
                           QStringLiteral("Genotype"));
        // The restart reads the entries written above into the strain grid.
        QVERIFY(lab.restart());
        RecordGrid *grid = lab.grid("StrainGrid");
        // The usable entry is honoured: GENOTYPE goes to position 1 as stored.
        QCOMPARE(grid->columnField(1), QStringLiteral("GENOTYPE"));
        QStringList fields;
        for (int p = 0; p < grid->gridColumnCount(); ++p) {
            // The unusable entries leave no empty or unknown field behind at any position.
            QVERIFY(!grid->columnField(p).isEmpty());
            QVERIFY(grid->columnField(p) != QLatin1String("NOSUCHFIELD"));
            fields << grid->columnField(p).toUpper();
        }
        // Fields are upper-cased first, so names differing only by case count once.
        fields.removeDuplicates();
        QCOMPARE(fields.size(), 18); // every design column once, and the count of files
        // Unusable entries are dropped silently, with no message box.
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestColumnLayout)
#include "tst_columnlayout.moc"
