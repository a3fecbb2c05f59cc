// "Export to spreadsheet.." of the grids' pop-up menus: the grid's shown
// columns in their on-screen order, every row of the view or the selected
// rows, read back from the .xlsx with the import's reader; a failed write
// leaves the old file as it was.

#include "startedshell.h"

#include "browse/gridexport.h"
#include "browse/recordgrid.h"
#include "import/sheetfile.h"
#include "testworld.h"

#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
struct Started : StartedShell {
    Started()
        : StartedShell([](TestWorld &w) {
              // Seed data for the grids: one species and five strains of it.
              w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')"));
              // The second name holds a non-ASCII character, written as UTF-8 bytes and read with
              // fromUtf8, so the export is checked on more than ASCII text.
              const char *names[] = {"yAB1", "yAB2 \xC3\xA4", "yAB3", "yAB4", "yAB5"};
              // For i = 2 the row is ID 3, STRAINNO 102, GENOTYPE 'MATa ura3-20' and COMMENT1
              // '03'.
              for (int i = 0; i < 5; ++i)
                  w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, GENOTYPE, COMMENT1) "
                                        "VALUES (%1, '%2', %3, 1, 'MATa ura3-%4', '0%1')")
                             .arg(i + 1)
                             .arg(QString::fromUtf8(names[i]))
                             .arg(100 + i)
                             .arg(i * 10));
          })
    {
    }
};

// The expected sheet is built with GridExport's own helpers: the heading row, then one row per
// index that rowsToWrite returns, so the tests compare the file with what the grid shows now
// rather than with fixed strings.
QList<QStringList> gridTable(const RecordGrid &grid)
{
    QList<QStringList> rows{GridExport::headings(grid)};
    for (int row : GridExport::rowsToWrite(grid))
        rows << GridExport::rowValues(grid, row);
    return rows;
}
} // namespace

class TestGridExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<Started> m_shell;
    // The folder and the files written into it are removed when the test object is destroyed.
    QTemporaryDir m_dir;

    RecordGrid *strainGrid() { return m_shell->fm->findChild<RecordGrid *>(QStringLiteral("StrainGrid")); }

    QAction *exportItem(RecordGrid *grid)
    {
        QMenu *popup = grid->popupMenu();
        // The item is named after the pop-up menu, as its object name plus "ExportSheet"; the
        // result is null when the grid has no pop-up.
        return popup ? popup->findChild<QAction *>(popup->objectName() + QStringLiteral("ExportSheet")) : nullptr;
    }

    QList<QStringList> exportAndRead(RecordGrid *grid, const QString &file)
    {
        m_shell->world.prompter.clear();
        // The queued file name is the answer the save dialog gets.
        m_shell->world.prompter.fileAnswers = {file};
        QAction *item = exportItem(grid);
        // An empty result makes the comparisons fail instead of crashing on a missing item.
        if (!item)
            return {};
        item->trigger();
        const auto read = SheetFile::read(file, {});
        // A failed read also gives an empty list.
        return read ? read->table.rows : QList<QStringList>();
    }

private slots:
    void initTestCase()
    {
        useFastTempFolder();
        m_shell = std::make_unique<Started>();
        QVERIFY(m_shell->fm);
        QVERIFY(strainGrid());
    }
    void cleanupTestCase() { m_shell.reset(); }

    void everyKindHasTheItem_data()
    {
        QTest::addColumn<QString>("grid");
        for (const char *g : {"StrainGrid", "PlasmidGrid", "OligoGrid", "AntibodyGrid", "InventoryGrid"})
            QTest::newRow(g) << QString::fromLatin1(g);
    }
    void everyKindHasTheItem()
    {
        QFETCH(QString, grid);
        auto *g = m_shell->fm->findChild<RecordGrid *>(grid);
        QVERIFY(g);
        QAction *item = exportItem(g);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Export to spreadsheet.."));
    }

    // The whole view, then with a column hidden and another moved first.
    void wholeViewEqualsTheGrid()
    {
        RecordGrid *grid = strainGrid();
        // With no selection the whole view is written.
        grid->clearSelectedRows();
        const QString file = m_dir.filePath(QStringLiteral("strains.xlsx"));
        QList<QStringList> read = exportAndRead(grid, file);
        QCOMPARE(m_shell->world.prompter.errors(), QStringList());
        QCOMPARE(m_shell->world.prompter.fileDialogs.size(), 1);
        QCOMPARE(m_shell->world.prompter.fileDialogs.first().defaultSuffix, QStringLiteral("xlsx"));
        // One heading row plus the five strains.
        QCOMPARE(read.size(), 6);
        QCOMPARE(read, gridTable(*grid));
        QVERIFY(read.first().contains(grid->columnTitle(0)));

        const QString hidden = grid->columnTitle(1);
        const QString moved = grid->columnTitle(3);
        // Column 1 is hidden and the column shown fourth is moved to the front, so the heading
        // must drop the hidden title and start with the moved one.
        grid->setColumnShownAt(1, false);
        grid->horizontalHeader()->moveSection(grid->logicalColumnAt(3), 0);
        read = exportAndRead(grid, file);
        QCOMPARE(read, gridTable(*grid));
        QVERIFY(!read.first().contains(hidden));
        QCOMPARE(read.first().first(), moved);
        // The layout is put back because the later tests share this window.
        grid->horizontalHeader()->moveSection(0, 3);
        grid->setColumnShownAt(1, true);
    }

    void selectedRowsOnly()
    {
        RecordGrid *grid = strainGrid();
        grid->clearSelectedRows();
        grid->clickRow(3);
        // Row 3 is clicked first, then row 1 is added with Ctrl.
        grid->clickRow(1, Qt::ControlModifier);
        QCOMPARE(grid->selectedCount(), 2);
        const QList<QStringList> read = exportAndRead(grid, m_dir.filePath(QStringLiteral("selected.xlsx")));
        // The heading plus two rows, which come out in row order, 1 before 3, not in the order
        // they were clicked.
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.at(1), GridExport::rowValues(*grid, 1));
        QCOMPARE(read.at(2), GridExport::rowValues(*grid, 3));
        // Cleared so that later tests start with no selection.
        grid->clearSelectedRows();
    }

    // A folder that does not exist: the error names the file, nothing is written.
    void unwritable()
    {
        // The subfolder "missing" is never created, so the write cannot succeed.
        const QString file = m_dir.filePath(QStringLiteral("missing/strains.xlsx"));
        m_shell->world.prompter.clear();
        m_shell->world.prompter.fileAnswers = {file};
        exportItem(strainGrid())->trigger();
        QCOMPARE(m_shell->world.prompter.errors().size(), 1);
        QVERIFY2(m_shell->world.prompter.errors().first().contains(QStringLiteral("strains.xlsx")),
                 qPrintable(m_shell->world.prompter.errors().first()));
        // Nothing, not even a partial file, is left at the path.
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
