// The record grids on the demo database: selection, the current row, the
// tint of colour-marked rows, and the clicks and keys they report.
#include "browse/gridcolumns.h"
#include "browse/griddelegate.h"
#include "browse/gridmodel.h"
#include "browse/recordgrid.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace brevanta;

namespace
{
// Wraps a braced list in a QList<int>, so that QCOMPARE gets one argument of the type the grid
// returns.
QList<int> L(std::initializer_list<int> rows)
{
    return QList<int>(rows);
}
} // namespace

// All slots share one TestWorld and one DataModule, opened in initTestCase. Slots that change rows
// (tint, doubleClick) set them back at their end so the slots after them see unmarked data.
class TestRecordGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;

    // Sizes, shows and focuses a grid and waits until it is exposed, because clicks and keys need
    // a visible window with focus. It returns null otherwise, and every caller QVERIFYs the
    // result.
    std::unique_ptr<RecordGrid> shown(const QString &name)
    {
        auto grid = std::make_unique<RecordGrid>(*m_dmod, name);
        grid->resize(900, 400);
        grid->show();
        grid->activateWindow();
        grid->setFocus();
        if (!QTest::qWaitForWindowExposed(grid.get()))
            return nullptr;
        return grid;
    }
    // position is a visual position. logicalColumnAt turns it into the model column, so clicks
    // land on what is shown there after a drag.
    static QPoint cellCentre(RecordGrid &grid, int row, int position = 0)
    {
        return grid.visualRect(grid.model()->index(row, grid.logicalColumnAt(position))).center();
    }
    static void click(RecordGrid &grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row));
    }
    // Reads the ID of a row straight from the module's dataset for that kind.
    int idOf(Kind kind, int row) const
    {
        ClientDataset *d = m_dmod->dataset(kind);
        return d->intValue(row, d->fieldIndex(QStringLiteral("ID")));
    }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>(true, true);
        m_dmod = &m_world->openData();
        // The slots click strain rows up to 5, so at least six strains are required.
        QVERIFY(m_dmod->dataset(Kind::Strain)->recordCount() >= 6);
    }
    void cleanupTestCase() { m_world.reset(); }

    void setUpAsDesigned()
    {
        RecordGrid grid(*m_dmod, QStringLiteral("StrainGrid"));
        QCOMPARE(grid.objectName(), QStringLiteral("StrainGrid"));
        // 18 columns: the design's 17 plus the count of files.
        QCOMPARE(grid.gridColumnCount(), 18); // the design's 17 and the count of files
        QCOMPARE(grid.columnField(14), QStringLiteral("speciesname"));
        QCOMPARE(grid.columnTitle(14), QStringLiteral("Species"));
        QCOMPARE(grid.columnWidthAt(0), 103);
        QCOMPARE(grid.columnWidthAt(10), 64); // the grid's default width
        QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(grid.horizontalHeader()->sectionsMovable());
        QVERIFY(grid.horizontalHeader()->sectionsClickable());
        QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        QVERIFY(qobject_cast<GridDelegate *>(grid.itemDelegate()));
        RecordGrid custom(*m_dmod, QStringLiteral("CustomStrainGrid"));
        QCOMPARE(custom.dataset(), m_dmod->customDataset(Kind::Strain));
        QVERIFY(!qobject_cast<GridDelegate *>(custom.itemDelegate()));
        QCOMPARE(custom.columnField(10), QStringLiteral("speciesname"));
    }

    void selectionByClicks()
    {
        auto grid = shown(QStringLiteral("StrainGrid"));
        QVERIFY(grid);
        ClientDataset *d = grid->dataset();
        // After the load there is a current row but no selected row.
        QCOMPARE(grid->selectedCount(), 0);
        QVERIFY(d->currentRow() >= 0);
        QSignalSpy changed(grid.get(), &RecordGrid::selectedRowsChanged);

        click(*grid, 2);
        QCOMPARE(grid->selectedRows(), L({2}));
        QCOMPARE(d->currentRow(), 2);
        click(*grid, 4, Qt::ControlModifier);
        click(*grid, 1, Qt::ControlModifier);
        // Ctrl+clicks append in click order, so the list is 2, 4, 1 and not sorted, and the
        // current row follows the last click.
        QCOMPARE(grid->selectedRows(), L({2, 4, 1}));
        QCOMPARE(grid->selectedIds(), L({idOf(Kind::Strain, 2), idOf(Kind::Strain, 4), idOf(Kind::Strain, 1)}));
        QCOMPARE(d->currentRow(), 1);
        // The painted selection is the list.
        QVERIFY(grid->selectionModel()->isRowSelected(4, {}));
        QVERIFY(!grid->selectionModel()->isRowSelected(3, {}));
        // Ctrl+click on a selected row takes it out.
        click(*grid, 4, Qt::ControlModifier);
        QCOMPARE(grid->selectedRows(), L({2, 1}));
        QVERIFY(!grid->selectionModel()->isRowSelected(4, {}));
        // gotoSelected(0) moves the current row to the first listed row, 2.
        grid->gotoSelected(0);
        QCOMPARE(d->currentRow(), 2);
        // A plain click leaves only the clicked row.
        click(*grid, 5);
        QCOMPARE(grid->selectedRows(), L({5}));
        // At least one change per click so far (five clicks), hence "at least 5".
        QVERIFY(changed.count() >= 5);

        // Moving with the keyboard leaves no row selected.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(d->currentRow(), 6);
        QCOMPARE(grid->selectedCount(), 0);

        // A reload empties the list.
        click(*grid, 3);
        click(*grid, 1, Qt::ControlModifier);
        QCOMPARE(grid->selectedCount(), 2);
        // A reload empties the list, and the grid's current index follows the dataset.
        m_dmod->reload(Kind::Strain);
        QCOMPARE(grid->selectedCount(), 0);
        QVERIFY(!grid->selectionModel()->hasSelection());
        QCOMPARE(grid->currentIndex().row(), d->currentRow());
    }

    void rowIndicatorSelects()
    {
        auto grid = shown(QStringLiteral("AntibodyGrid"));
        QVERIFY(grid);
        QHeaderView *indicator = grid->verticalHeader();
        const auto at = [&](int row) {
            // The point is the middle of the row indicator, 5 pixels below the top of the row's
            // section.
            return QPoint(indicator->width() / 2, indicator->sectionViewportPosition(row) + 5);
        };
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, at(2));
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::ControlModifier, at(0));
        QCOMPARE(grid->selectedRows(), L({2, 0}));
        QCOMPARE(grid->dataset()->currentRow(), 0);
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
        QCOMPARE(grid->selectedRows(), L({1}));
        // The indicator marks the current row.
        QVERIFY(!grid->model()->headerData(1, Qt::Vertical).toString().isEmpty());
        QVERIFY(grid->model()->headerData(0, Qt::Vertical).toString().isEmpty());
    }

    // A reload keeps the columns as the user arranged them.
    void reloadKeepsTheColumns()
    {
        RecordGrid grid(*m_dmod, QStringLiteral("PlasmidGrid"));
        // moveSection works on visual positions. The field now standing at position 4 is saved to
        // check that the reload keeps it there.
        grid.horizontalHeader()->moveSection(1, 4);
        grid.setColumnShownAt(2, false);
        grid.setColumnWidthAt(0, 33);
        const QString moved = grid.columnField(4);
        m_dmod->reload(Kind::Plasmid);
        QCOMPARE(grid.columnField(4), moved);
        QVERIFY(!grid.isColumnShownAt(2));
        QCOMPARE(grid.columnWidthAt(0), 33);
        QCOMPARE(grid.model()->rowCount(), grid.dataset()->recordCount());
    }

    // In the species grid, Ctrl+click does not build a list: selectedCount stays 0 and only the
    // current row is painted as selected, following setCurrentRow.
    void singleSelectShowsCurrentRow()
    {
        auto grid = shown(QStringLiteral("SpeciesGrid"));
        QVERIFY(grid);
        QVERIFY(grid->dataset()->recordCount() >= 3);
        click(*grid, 2);
        click(*grid, 1, Qt::ControlModifier);
        QCOMPARE(grid->selectedCount(), 0);
        QCOMPARE(grid->dataset()->currentRow(), 1);
        QVERIFY(grid->selectionModel()->isRowSelected(1, {}));
        QVERIFY(!grid->selectionModel()->isRowSelected(2, {}));
        grid->dataset()->setCurrentRow(0);
        QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
    }

    void currentRowFollowsTheDataset()
    {
        auto grid = shown(QStringLiteral("OligoGrid"));
        QVERIFY(grid);
        ClientDataset *d = grid->dataset();
        QVERIFY(d->recordCount() >= 4);
        d->setCurrentRow(3);
        QCOMPARE(grid->currentIndex().row(), 3);
        click(*grid, 1);
        QCOMPARE(d->currentRow(), 1);
        // A locate after a reload moves the grid; the list stays empty.
        const int id = idOf(Kind::Oligo, 2);
        // After reloadAndRelocate, the grid follows the located row and the selection list stays
        // empty.
        QVERIFY(m_dmod->reloadAndRelocate(Kind::Oligo, QStringLiteral("ID"), id));
        QCOMPARE(grid->currentIndex().row(), d->currentRow());
        QCOMPARE(idOf(Kind::Oligo, grid->currentIndex().row()), id);
        QCOMPARE(grid->selectedCount(), 0);
    }

    // A marked row is grey and bold in black, also while it is selected and current.
    void tint()
    {
        // Marks strain row 1 with COLOR 1 and another strain with COLOR 2. The relocate can change
        // row numbers, so the marked row's index is read back from the current row.
        const int marked = idOf(Kind::Strain, 1);
        m_world->exec(QStringLiteral("UPDATE STRAINS SET COLOR = 1 WHERE ID = %1").arg(marked));
        m_world->exec(QStringLiteral("UPDATE STRAINS SET COLOR = 2 WHERE ID = %1").arg(idOf(Kind::Strain, 3)));
        QVERIFY(m_dmod->reloadAndRelocate(Kind::Strain, QStringLiteral("ID"), marked));
        auto grid = shown(QStringLiteral("StrainGrid"));
        QVERIFY(grid);
        const int row = grid->dataset()->currentRow();
        click(*grid, row);
        click(*grid, 0, Qt::ControlModifier);
        click(*grid, 3, Qt::ControlModifier);
        QVERIFY(grid->selectionModel()->isRowSelected(row, {}));

        auto *delegate = qobject_cast<GridDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem view;
        view.initFrom(grid.get());
        // State_Selected is forced on every cell. The marked row's cells must come back grey, bold
        // and black with the selected state removed, while the other selected rows keep it.
        view.state |= QStyle::State_Selected;
        for (int c = 0; c < grid->gridColumnCount(); ++c) {
            const QStyleOptionViewItem o = delegate->cellOption(view, grid->model()->index(row, c));
            QCOMPARE(o.backgroundBrush.color(), QColor(128, 128, 128));
            QVERIFY(o.font.bold());
            QCOMPARE(o.palette.color(QPalette::Text), QColor(0, 0, 0));
            QVERIFY(!(o.state & QStyle::State_Selected));
        }
        for (int other : {0, 3}) { // unmarked and COLOR 2
            const QStyleOptionViewItem o = delegate->cellOption(view, grid->model()->index(other, 1));
            QCOMPARE(o.backgroundBrush.style(), Qt::NoBrush);
            QVERIFY(!o.font.bold());
            QVERIFY(o.state & QStyle::State_Selected);
        }

        // What the grid really paints.
        const QImage image = grid->viewport()->grab().toImage();
        const QRect markedCell = grid->visualRect(grid->model()->index(row, 1));
        const QRect selectedCell = grid->visualRect(grid->model()->index(0, 1));
        QCOMPARE(QColor(image.pixel(markedCell.left() + 2, markedCell.center().y())), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(selectedCell.left() + 2, selectedCell.center().y())),
                 grid->palette().color(QPalette::Active, QPalette::Highlight));

        // The custom grid does not tint.
        m_world->exec(QStringLiteral("UPDATE STRAINS SET CUSTOMSTRAIN = 1 WHERE ID = %1").arg(marked));
        m_dmod->reloadCustom(Kind::Strain);
        RecordGrid custom(*m_dmod, QStringLiteral("CustomStrainGrid"));
        custom.resize(600, 200);
        custom.show();
        QVERIFY(QTest::qWaitForWindowExposed(&custom));
        const int customRow = custom.dataset()->findRow(custom.dataset()->fieldIndex(QStringLiteral("ID")), marked);
        QVERIFY(customRow >= 0);
        QVERIFY(custom.model()->index(customRow, 0).data(GridColumnsModel::MarkRole).toBool());
        const QImage customImage = custom.viewport()->grab().toImage();
        const QRect customCell = custom.visualRect(custom.model()->index(customRow, 1));
        QVERIFY(QColor(customImage.pixel(customCell.left() + 2, customCell.center().y())) != QColor(128, 128, 128));

        // Clears every strain's COLOR and CUSTOMSTRAIN, not only the ones changed here, and
        // reloads both datasets.
        m_world->exec(QStringLiteral("UPDATE STRAINS SET COLOR = 0, CUSTOMSTRAIN = 0"));
        m_dmod->reload(Kind::Strain);
        m_dmod->reloadCustom(Kind::Strain);
    }

    void selectionKept()
    {
        // Grids with SelectionKept keep the active highlight without focus. The others use Base
        // for the inactive highlight, so their selection disappears when they lose focus.
        for (int i = 0; i < GridColumns::specCount(); ++i) {
            const GridSpec &spec = GridColumns::specs()[i];
            RecordGrid grid(*m_dmod, spec.objectName());
            const QPalette p = grid.palette();
            const QColor inactive = p.color(QPalette::Inactive, QPalette::Highlight);
            if (spec.has(GridOption::SelectionKept))
                QCOMPARE(inactive, p.color(QPalette::Active, QPalette::Highlight));
            else
                QCOMPARE(inactive, p.color(QPalette::Inactive, QPalette::Base));
        }
    }

    void keys_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("adds");
        QTest::addColumn<int>("deletes");
        // Keys and modifiers are stored as ints and cast back in keys().
        const int none = Qt::NoModifier;
        QTest::newRow("strain +") << "StrainGrid" << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 1 << 0;
        QTest::newRow("strain =") << "StrainGrid" << int(Qt::Key_Equal) << none << 0 << 0;
        // Shift with Key_Equal is what Shift+0 gives on a German layout, and it must not count as
        // plus.
        QTest::newRow("strain German Shift+0 (=)")
            << "StrainGrid" << int(Qt::Key_Equal) << int(Qt::ShiftModifier) << 0 << 0;
        QTest::newRow("strain ctrl +") << "StrainGrid" << int(Qt::Key_Plus) << int(Qt::ControlModifier) << 1 << 0;
        QTest::newRow("strain keypad +") << "StrainGrid" << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 1 << 0;
        QTest::newRow("strain delete") << "StrainGrid" << int(Qt::Key_Delete) << none << 0 << 1;
        QTest::newRow("inventory +") << "InventoryGrid" << int(Qt::Key_Plus) << none << 1 << 0;
        QTest::newRow("custom oligo +") << "CustomOligoGrid" << int(Qt::Key_Plus) << none << 0 << 0;
        QTest::newRow("custom oligo delete") << "CustomOligoGrid" << int(Qt::Key_Delete) << none << 0 << 1;
        QTest::newRow("species delete") << "SpeciesGrid" << int(Qt::Key_Delete) << none << 0 << 0;
        QTest::newRow("location +") << "LocationGrid" << int(Qt::Key_Plus) << none << 0 << 0;
        QTest::newRow("strain letter") << "StrainGrid" << int(Qt::Key_A) << none << 0 << 0;
    }
    void keys()
    {
        QFETCH(QString, grid);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, adds);
        QFETCH(int, deletes);
        auto g = shown(grid);
        QVERIFY(g);
        const int before = g->dataset()->currentRow();
        QSignalSpy add(g.get(), &RecordGrid::addKeyReleased);
        QSignalSpy del(g.get(), &RecordGrid::deleteKeyReleased);
        // A single press and release is sent. Each row gives how many add and delete signals must
        // follow.
        QTest::keyClick(g.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(add.count(), adds);
        QCOMPARE(del.count(), deletes);
        // Keys do not jump to rows by their text.
        QCOMPARE(g->dataset()->currentRow(), before);
    }

    // Key events as the window system gives them: each with the scan code of
    // its physical key ("p" press, "r" release; key code, Shift, scan code).
    void plusKeyByItsScanCode_data()
    {
        // Each string is "p" or "r", the key code, 1 or 0 for Shift, and the native scan code.
        // plusKeyByItsScanCode parses these strings.
        QTest::addColumn<QStringList>("events"); // "p:key:shift:scan" or "r:key:shift:scan"
        QTest::addColumn<int>("adds");
        auto p = [](int key, int shift, int scan) {
            return QStringLiteral("p:%1:%2:%3").arg(key).arg(shift).arg(scan);
        };
        auto r = [](int key, int shift, int scan) {
            return QStringLiteral("r:%1:%2:%3").arg(key).arg(shift).arg(scan);
        };
        const int plus = Qt::Key_Plus, equal = Qt::Key_Equal;
        QTest::newRow("US Shift+=, Shift released last") << QStringList{p(plus, 1, 21), r(plus, 1, 21)} << 1;
        // Released after Shift, the same physical key reports Key_Equal without Shift, yet it
        // still counts as plus because its scan code matches the press.
        QTest::newRow("US Shift+=, Shift released first") << QStringList{p(plus, 1, 21), r(equal, 0, 21)} << 1;
        QTest::newRow("keypad plus") << QStringList{p(plus, 0, 86), r(plus, 0, 86)} << 1;
        QTest::newRow("German plus key") << QStringList{p(plus, 0, 35), r(plus, 0, 35)} << 1;
        QTest::newRow("= alone") << QStringList{p(equal, 0, 21), r(equal, 0, 21)} << 0;
        QTest::newRow("German Shift+0 (=), Shift first") << QStringList{p(equal, 1, 19), r(Qt::Key_0, 0, 19)} << 0;
        QTest::newRow("another key released") << QStringList{p(plus, 1, 21), r(Qt::Key_A, 0, 38)} << 0;
        // A release with no earlier press of its scan code adds nothing.
        QTest::newRow("release without its press") << QStringList{r(plus, 1, 21)} << 0;
        QTest::newRow("two plus keys") << QStringList{p(plus, 1, 21), r(equal, 0, 21), p(plus, 0, 86), r(plus, 0, 86)}
                                       << 2;
    }
    void plusKeyByItsScanCode()
    {
        QFETCH(QStringList, events);
        QFETCH(int, adds);
        auto g = shown(QStringLiteral("StrainGrid"));
        QVERIFY(g);
        QSignalSpy add(g.get(), &RecordGrid::addKeyReleased);
        for (const QString &e : std::as_const(events)) {
            const QStringList f = e.split(QLatin1Char(':'));
            const int key = f[1].toInt();
            const Qt::KeyboardModifiers shift = f[2] == QLatin1String("1") ? Qt::ShiftModifier : Qt::NoModifier;
            const QString text = key == Qt::Key_Plus    ? QStringLiteral("+")
                                 : key == Qt::Key_Equal ? QStringLiteral("=")
                                                        : QString();
            // A QKeyEvent is built with the scan code as its native scan code and sent straight to
            // the grid, with the text "+" or "=" as the key would type it.
            QKeyEvent event(f[0] == QLatin1String("p") ? QEvent::KeyPress : QEvent::KeyRelease, key, shift,
                            f[3].toUInt(), 0, 0, text);
            QApplication::sendEvent(g.get(), &event);
        }
        QCOMPARE(add.count(), adds);
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("reported");
        QTest::newRow("strain") << "StrainGrid" << true;
        QTest::newRow("species") << "SpeciesGrid" << true;
        QTest::newRow("custom strain") << "CustomStrainGrid" << false;
        QTest::newRow("location") << "LocationGrid" << false;
        QTest::newRow("user") << "UserGrid" << false;
    }
    void doubleClick()
    {
        QFETCH(QString, grid);
        QFETCH(bool, reported);
        // The custom strain grid shows only listed rows, so every strain is put on the list first
        // and taken off again at the end.
        if (grid == QStringLiteral("CustomStrainGrid")) {
            m_world->exec(QStringLiteral("UPDATE STRAINS SET CUSTOMSTRAIN = 1"));
            m_dmod->reloadCustom(Kind::Strain);
        }
        auto g = shown(grid);
        QVERIFY(g);
        QVERIFY(g->dataset()->recordCount() >= 1);
        // Uses row 1 when there are two rows, so the check proves that the click moved the current
        // row.
        const int row = g->dataset()->recordCount() >= 2 ? 1 : 0;
        QSignalSpy spy(g.get(), &RecordGrid::doubleClickedAt);
        const QPoint at = cellCentre(*g, row);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(spy.count(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(spy.at(0).at(0).toPoint(), g->viewport()->mapToGlobal(at));
        // The first click made the row current (and selected in a multi-select grid).
        QCOMPARE(g->dataset()->currentRow(), row);
        if (g->isMultiSelect())
            QCOMPARE(g->selectedRows(), L({row}));
        if (grid == QStringLiteral("CustomStrainGrid")) {
            m_world->exec(QStringLiteral("UPDATE STRAINS SET CUSTOMSTRAIN = 0"));
            m_dmod->reloadCustom(Kind::Strain);
        }
    }

    void rightClickOpensThePopup()
    {
        auto g = shown(QStringLiteral("PlasmidGrid"));
        QVERIFY(g);
        // The popup is handed to the grid. A context menu event is sent after the right press and
        // release to open it, and QTRY_VERIFY waits until it shows.
        QMenu menu;
        menu.addAction(QStringLiteral("Edit data"));
        g->setPopupMenu(&menu);
        click(*g, 0);
        const QPoint at = cellCentre(*g, 2);
        QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(g->viewport(), &event);
        QTRY_VERIFY(menu.isVisible());
        menu.close();
        // The right button moved neither the current row nor the selection.
        QCOMPARE(g->dataset()->currentRow(), 0);
        QCOMPARE(g->selectedRows(), L({0}));
    }

    void titleClicks_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        QTest::newRow("strain") << "StrainGrid"
                                << "NAME";
        QTest::newRow("custom inventory") << "CustomInventoryGrid"
                                          << "NAME";
        // Species and antibiotic grids report no title clicks.
        QTest::newRow("species") << "SpeciesGrid" << QString();
        QTest::newRow("antibiotic") << "AntibioticGrid" << QString();
    }
    void titleClicks()
    {
        QFETCH(QString, grid);
        QFETCH(QString, field);
        auto g = shown(grid);
        QVERIFY(g);
        QSignalSpy spy(g.get(), &RecordGrid::titleClicked);
        QHeaderView *titles = g->horizontalHeader();
        const auto titleCentre = [&](int position) {
            const int logical = g->logicalColumnAt(position);
            return QPoint(titles->sectionViewportPosition(logical) + titles->sectionSize(logical) / 2,
                          titles->height() / 2);
        };
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(1));
        if (field.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), field);
        // After a drag, the title at a position reports the field now standing there.
        titles->moveSection(0, 1);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(1));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), g->columnField(1));
        QVERIFY(spy.at(1).at(0).toString() != field);
        // A title click selects nothing.
        QCOMPARE(g->selectedCount(), 0);
    }

    void hiddenColumnsKeepTheirWidth()
    {
        RecordGrid grid(*m_dmod, QStringLiteral("AntibodyGrid"));
        // A width set while a column is hidden is kept and applied when the column is shown again.
        grid.setColumnWidthAt(3, 120);
        grid.setColumnShownAt(3, false);
        QVERIFY(!grid.isColumnShownAt(3));
        QCOMPARE(grid.columnWidthAt(3), 120);
        grid.setColumnWidthAt(3, 140);
        QCOMPARE(grid.columnWidthAt(3), 140);
        grid.setColumnShownAt(3, true);
        QCOMPARE(grid.columnWidthAt(3), 140);
        QCOMPARE(grid.horizontalHeader()->sectionSize(grid.logicalColumnAt(3)), 140);
        // Positions follow drags.
        grid.horizontalHeader()->moveSection(3, 0);
        QCOMPARE(grid.columnField(0), QStringLiteral("SPECIFICITY"));
        QCOMPARE(grid.columnWidthAt(0), 140);
        grid.setGridColumn(0, QStringLiteral("ABNAME"), QStringLiteral("Name"));
        QCOMPARE(grid.columnTitle(0), QStringLiteral("Name"));
        QCOMPARE(grid.columnWidthAt(0), 140);
    }
};

QTEST_MAIN(TestRecordGrid)
#include "tst_recordgrid.moc"
