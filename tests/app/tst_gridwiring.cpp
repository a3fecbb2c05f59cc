// The grids of the started main window: selection, the tint of marked rows,
// title-click sorting, the "+" and Delete keys and the double-click.

#include "browsefixture.h"

#include "browse/griddelegate.h"

#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

// Turns C strings into a QStringList through Latin-1, so expected name lists and SQL lines stay
// one line long; an empty list gives an empty QStringList.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

// The colour the grid paints in the middle of a cell.
QColor paintedAt(RecordGrid *grid, int row, int position)
{
    // The position is a visual column, mapped to its logical column, so a moved column still
    // samples the cell shown at that place on screen.
    const QModelIndex index = grid->model()->index(row, grid->logicalColumnAt(position));
    // Scrolling first matters because the grab covers only the viewport, and a cell outside it has
    // no pixels there to sample.
    grid->scrollTo(index);
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixelColor(grid->visualRect(index).center());
}

} // namespace

// Each slot builds its own Lab, so no selection, sort or popup state carries from one slot to the
// next.
class TestGridWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shelltest::useFastTempFolder(); }

    void selection()
    {
        // Lab starts the main window; a null fm means the start failed, and QVERIFY then ends the
        // slot before any grid is used.
        Lab lab;
        QVERIFY(lab.fm);
        RecordGrid *grid = lab.grid("StrainGrid");
        // After start-up: a current row, but nothing selected.
        QVERIFY(lab.strains()->currentRow() >= 0);
        // The current row and the selection list are kept apart, so a start-up current row adds
        // nothing to the list.
        QCOMPARE(grid->selectedCount(), 0);

        clickRow(grid, 1);
        QCOMPARE(grid->selectedRows(), (QList<int>{1}));
        QCOMPARE(lab.strains()->currentRow(), 1);
        // Ctrl+click adds row 3 to row 1; the ids 2 and 4 that follow show that in this data each
        // record id is its row plus one.
        clickRow(grid, 3, Qt::ControlModifier);
        QCOMPARE(grid->selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(grid->selectedIds(), (QList<int>{2, 4}));
        clickRow(grid, 1, Qt::ControlModifier); // Ctrl+click removes
        QCOMPARE(grid->selectedRows(), (QList<int>{3}));
        // With row 1 gone, adding row 2 leaves rows 3 and 2 chosen in that order.
        clickRow(grid, 2, Qt::ControlModifier);
        // BL21 is the fourth name in the order markedRowsAreTinted checks, so it is row 3: entry 0
        // is the row chosen first, not the lowest row.
        grid->gotoSelected(0);
        QCOMPARE(lab.strains()->value(lab.strains()->currentRow(), QStringLiteral("NAME")).toString(),
                 QStringLiteral("BL21"));
        clickRow(grid, 0); // a plain click: the one selected row
        QCOMPARE(grid->selectedRows(), (QList<int>{0}));
        // Qt's own selection model must agree with the grid's list, since painting reads the
        // model.
        QVERIFY(grid->selectionModel()->isRowSelected(0, QModelIndex()));
        QVERIFY(!grid->selectionModel()->isRowSelected(2, QModelIndex()));

        // Single-select grids keep no list: the current row is what they act on.
        RecordGrid *species = lab.grid("SpeciesGrid");
        clickRow(species, 1);
        QCOMPARE(species->selectedCount(), 0);
        // The click moved the current row of the species dataset itself, so the dataset follows
        // the grid without a selection list.
        QCOMPARE(lab.dmod->dataset(Kind::Species)->currentRow(), 1);
    }

    void markedRowsAreTinted()
    {
        Lab lab;
        QVERIFY(lab.fm);
        RecordGrid *grid = lab.grid("StrainGrid");
        QCOMPARE(Lab::column(lab.strains()), L({"wt", "ura3-52", "DH5a", "BL21"}));
        const int empty = positionOfTitle(grid, QStringLiteral("Phenotype")); // no text over the sampled pixel
        // Grey is the tint of a marked row; in this data row 1 (ura3-52) is marked and row 0 (wt)
        // is not.
        const QColor grey(128, 128, 128);

        QCOMPARE(paintedAt(grid, 1, empty), grey);
        QVERIFY(paintedAt(grid, 0, empty) != grey);
        // Also while selected and focused; a selected unmarked row keeps the selection colour.
        lab.fm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lab.fm.get()));
        clickRow(grid, 1);
        grid->setFocus();
        QCOMPARE(paintedAt(grid, 1, empty), grey);
        clickRow(grid, 2);
        // Unmarked row 2, once selected, must differ from grey and from unselected row 0, so the
        // selection colour shows through only where no tint is painted.
        const QColor selected = paintedAt(grid, 2, empty);
        QVERIFY(selected != grey);
        QVERIFY(selected != paintedAt(grid, 0, empty));

        // Every column of the marked row: bold black text on grey.
        auto *delegate = qobject_cast<GridDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        // cellOption fills a style option per index without painting, so every column can be
        // checked, even ones scrolled out of view; the base option takes the grid's font and
        // palette.
        QStyleOptionViewItem view;
        view.initFrom(grid);
        for (int p = 0; p < grid->gridColumnCount(); ++p) {
            const QModelIndex marked = grid->model()->index(1, grid->logicalColumnAt(p));
            const QStyleOptionViewItem cell = delegate->cellOption(view, marked);
            QVERIFY(cell.font.bold());
            QCOMPARE(cell.backgroundBrush.color(), grey);
            QCOMPARE(cell.palette.color(QPalette::Text), QColor(Qt::black));
            // The same column of unmarked row 0 must not be bold, so the bold text comes from the
            // mark and not from the column.
            QVERIFY(!delegate->cellOption(view, grid->model()->index(0, marked.column())).font.bold());
        }

        // The custom strain grid never tints.
        RecordGrid *custom = lab.grid("CustomStrainGrid");
        // The custom list holds marked ura3-52 at row 1, yet its cell must not be grey.
        QCOMPARE(Lab::column(custom->dataset()), L({"wt", "ura3-52"}));
        QVERIFY(paintedAt(custom, 1, positionOfTitle(custom, QStringLiteral("Phenotype"))) != grey);
    }

    void titleClickSortsByTheLookupKey_data()
    {
        // Each row gives the clicked title, the expected query as lines and the lookup name
        // expected in row 0; the order must follow the stored key, not the shown name.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("firstLookup");
        QTest::newRow("Location") << "Location" << L({"SELECT * FROM STRAINS", "ORDER BY LOCATION"})
                                  << "Zeta shelf"; // key 1, though its name sorts last
        QTest::newRow("Species") << "Species" << L({"SELECT * FROM STRAINS", "ORDER BY SPECIESID"}) << "Yeast";
    }
    void titleClickSortsByTheLookupKey()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, sql);
        QFETCH(QString, firstLookup);
        Lab lab;
        QVERIFY(lab.fm);
        RecordGrid *grid = lab.grid("StrainGrid");
        // Row 3 is chosen first so the checks below can show that sorting moves the current row to
        // 0 and empties the selection.
        clickRow(grid, 3);
        clickTitle(grid, positionOfTitle(grid, title));
        QCOMPARE(lab.strainSql(), sql);
        // An empty prompter record means the sort raised no error message.
        QVERIFY(lab.world.prompter.shown.isEmpty());
        const QString lookup =
            title == QLatin1String("Location") ? QStringLiteral("locationname") : QStringLiteral("speciesname");
        QCOMPARE(lab.strains()->value(0, lookup).toString(), firstLookup);
        const QString key =
            title == QLatin1String("Location") ? QStringLiteral("LOCATION") : QStringLiteral("SPECIESID");
        // Each neighbouring pair of key values must be non-descending; with fewer than two records
        // the loop checks nothing.
        for (int r = 1; r < lab.strains()->recordCount(); ++r)
            QVERIFY(lab.strains()->intValue(r - 1, lab.strains()->fieldIndex(key)) <=
                    lab.strains()->intValue(r, lab.strains()->fieldIndex(key)));
        QCOMPARE(lab.strains()->currentRow(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->selectedCount(), 0);
        // The same title again: the same ascending order.
        const QStringList order = Lab::column(lab.strains());
        // A second click on the same title must not switch to descending order.
        clickTitle(grid, positionOfTitle(grid, title));
        QCOMPARE(Lab::column(lab.strains()), order);
    }

    void titleClickKeepsTheSearchAndTheSpeciesFilter()
    {
        Lab lab;
        QVERIFY(lab.fm);
        auto *species = lab.fm->findChild<QComboBox *>(QStringLiteral("SpeciesCB"));
        species->setFocus();
        QTest::keyClick(species, Qt::Key_Down); // "Yeast"
        QTest::keyClick(species, Qt::Key_Down); // "E. coli", key 2
        QCOMPARE(lab.fm->speciesKey(), 2);
        RecordGrid *grid = lab.grid("StrainGrid");
        clickTitle(grid, positionOfTitle(grid, QStringLiteral("Name")));
        // The WHERE clause of the species filter stays when ORDER BY is added, so only the two E.
        // coli strains remain, ordered by name.
        QCOMPARE(lab.strainSql(), L({"SELECT * FROM STRAINS", "WHERE SPECIESID = '2'", "ORDER BY NAME"}));
        QCOMPARE(Lab::column(lab.strains()), L({"BL21", "DH5a"}));

        // The custom grid: the custom-list flag in place of the species filter.
        RecordGrid *custom = lab.grid("CustomOligoGrid");
        clickTitle(custom, positionOfTitle(custom, QStringLiteral("Sequence")));
        // The custom grid's query keeps its custom-list flag in the WHERE clause when ORDER BY is
        // added.
        QCOMPARE(lab.dmod->customQuery(Kind::Oligo)->sql(),
                 L({"SELECT * FROM OLIGO", "WHERE CUSTOMOLIGO = '1'", "ORDER BY SEQUENCE"}));
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    void aRejectedSortIsShownAndTheRowsStay()
    {
        Lab lab;
        QVERIFY(lab.fm);
        RecordGrid *grid = lab.grid("StrainGrid");
        const QStringList before = lab.strainSql();
        const QStringList rows = Lab::column(lab.strains());
        // A column whose field is no column of the table (as from an edited settings file).
        grid->setGridColumn(0, QStringLiteral("NOSUCHFIELD"), QStringLiteral("Odd"));
        clickTitle(grid, 0);
        // Exactly one error message is expected, and it must name the bad field so the user can
        // find it.
        QCOMPARE(lab.world.prompter.errors().size(), 1);
        QVERIFY2(lab.world.prompter.errors().first().contains(QStringLiteral("NOSUCHFIELD")),
                 qPrintable(lab.world.prompter.errors().first()));
        // A rejected sort leaves both the shown rows and the query text as they were before the
        // click.
        QCOMPARE(Lab::column(lab.strains()), rows);
        QCOMPARE(lab.strainSql(), before);
        // The window goes on: a later reload still works.
        lab.dmod->reload(Kind::Strain);
        QCOMPARE(Lab::column(lab.strains()), rows);
    }

    void keysClickTheirButtons_data()
    {
        QTest::addColumn<QString>("grid");
        // Key and modifiers are stored as int columns and cast back when the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("button"); // empty: no button
        const auto row = [](const char *name, const char *grid, Qt::Key key, Qt::KeyboardModifiers mods,
                            const char *button) {
            QTest::newRow(name) << QString::fromLatin1(grid) << int(key) << int(mods) << QString::fromLatin1(button);
        };
        // Plus, Shift+plus and keypad plus all press the add button, while the equals key never
        // does, even with Shift; Delete on the species and location grids and plus on the custom
        // strain grid press no button.
        row("strain +", "StrainGrid", Qt::Key_Plus, Qt::NoModifier, "AddCustomListButton");
        row("strain = key", "StrainGrid", Qt::Key_Equal, Qt::NoModifier, "");
        row("strain German Shift+0 (=)", "StrainGrid", Qt::Key_Equal, Qt::ShiftModifier, "");
        row("strain Shift+=", "StrainGrid", Qt::Key_Plus, Qt::ShiftModifier, "AddCustomListButton");
        row("strain keypad +", "StrainGrid", Qt::Key_Plus, Qt::KeypadModifier, "AddCustomListButton");
        row("strain Delete", "StrainGrid", Qt::Key_Delete, Qt::NoModifier, "DeleteStrainButton");
        row("oligo +", "OligoGrid", Qt::Key_Plus, Qt::NoModifier, "AddCustomOligoButton");
        row("oligo Delete", "OligoGrid", Qt::Key_Delete, Qt::NoModifier, "DeleteOligoButton");
        row("antibody +", "AntibodyGrid", Qt::Key_Plus, Qt::NoModifier, "AddCustomAntibodyButton");
        row("plasmid Delete", "PlasmidGrid", Qt::Key_Delete, Qt::NoModifier, "DeletePlasmidButton");
        row("inventory +", "InventoryGrid", Qt::Key_Plus, Qt::NoModifier, "AddCustomInventoryButton");
        row("inventory Delete", "InventoryGrid", Qt::Key_Delete, Qt::NoModifier, "DeleteInventoryButton");
        row("custom strain Delete", "CustomStrainGrid", Qt::Key_Delete, Qt::NoModifier, "CustomStrainRemoveButton");
        row("custom strain +", "CustomStrainGrid", Qt::Key_Plus, Qt::NoModifier, "");
        row("custom oligo Delete", "CustomOligoGrid", Qt::Key_Delete, Qt::NoModifier, "CustomOligoRemoveButton");
        row("custom inventory Delete", "CustomInventoryGrid", Qt::Key_Delete, Qt::NoModifier,
            "CustomInventoryRemoveButton");
        row("species Delete", "SpeciesGrid", Qt::Key_Delete, Qt::NoModifier, "");
        row("location Delete", "LocationGrid", Qt::Key_Delete, Qt::NoModifier, "");
    }
    void keysClickTheirButtons()
    {
        QFETCH(QString, grid);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, button);
        Lab lab;
        QVERIFY(lab.fm);
        // A spy watches every push button of the window, so the test catches both the expected
        // click and any stray one; names is kept parallel to spies by index.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        QStringList names;
        for (QPushButton *b : lab.fm->findChildren<QPushButton *>()) {
            spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
            names << b->objectName();
        }
        RecordGrid *g = lab.fm->grid(grid);
        // The grid is revealed before it takes focus, so the key is delivered to a shown, focused
        // grid.
        shelltest::reveal(g);
        g->setFocus();
        QTest::keyClick(g, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        shelltest::stopDrivers();
        QStringList clicked;
        for (size_t i = 0; i < spies.size(); ++i)
            if (spies[i]->count() > 0)
                clicked << names[static_cast<int>(i)];
        // The compare fails if any other button was also clicked, or if a button was clicked where
        // none should be.
        QCOMPARE(clicked, button.isEmpty() ? QStringList() : QStringList{button});
    }

    void doubleClickOpensThePopupAtTheMouse_data()
    {
        // Each row names a grid and whether its double-click must open the popup menu.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("opens");
        QTest::newRow("StrainGrid") << "StrainGrid" << true;
        QTest::newRow("InventoryGrid") << "InventoryGrid" << true;
        QTest::newRow("SpeciesGrid") << "SpeciesGrid" << true;
        QTest::newRow("CustomStrainGrid") << "CustomStrainGrid" << false;
        QTest::newRow("LocationGrid") << "LocationGrid" << false;
    }
    void doubleClickOpensThePopupAtTheMouse()
    {
        QFETCH(QString, grid);
        QFETCH(bool, opens);
        Lab lab;
        QVERIFY(lab.fm);
        RecordGrid *g = lab.fm->grid(grid);
        // A local menu is lent to a grid that has none, so there is a menu whose visibility the
        // test can check.
        QMenu own;
        own.addAction(QStringLiteral("Edit data"));
        if (!g->popupMenu())
            g->setPopupMenu(&own);
        QMenu *menu = g->popupMenu();
        // The window inside the screen, so the menu needs no moving to fit.
        lab.fm->setGeometry(QApplication::primaryScreen()->availableGeometry().adjusted(0, 0, -40, -40));
        shelltest::reveal(g);
        // The double-click goes to the centre of the first visible column of row 0.
        const QModelIndex index = g->model()->index(0, g->logicalColumnAt(0));
        const QPoint at = g->visualRect(index).center();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(menu->isVisible(), opens);
        QVERIFY(!QApplication::activeModalWidget()); // no dialog of its own
        // The double-click must leave the current row on row 0.
        QCOMPARE(g->dataset()->currentRow(), 0);
        if (opens)
            QCOMPARE(menu->geometry().topLeft(), g->viewport()->mapToGlobal(at));
        menu->hide();
        // The borrowed menu is taken back, so the grid keeps no pointer to the local menu, which
        // is destroyed when the slot returns.
        g->setPopupMenu(menu == &own ? nullptr : menu);
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestGridWiring)
#include "tst_gridwiring.moc"
