// The column layout of the grids on the demo database: check lists, shared
// order and visibility of a kind's two grids, widths per grid, and their
// round trip through the settings file across a restart.
#include "browse/gridcolumns.h"
#include "browse/gridsetting.h"
#include "browse/recordgrid.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QSet>
#include <QTest>

#include <memory>

using namespace brevanta;

namespace
{

// Latin-1 conversion for the ASCII section names, keys and field names these tests use.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Returns the position of the kind among the five layout kinds, which is also the index of its
// check list in Window::lists. It returns -1 for a kind that is not among them.
int listIndex(Kind kind)
{
    for (int i = 0; i < 5; ++i)
        if (GridColumns::kLayoutKinds[i] == kind)
            return i;
    return -1;
}

// The grids and check lists of a main window, with its start-up and exit steps.
struct Window {
    // Every grid and list is created as a child of host. Because host is declared before layout,
    // it is destroyed after it, so the widgets outlive the GridSetting that refers to them.
    QWidget host;
    GridSetting layout;
    // One check list per layout kind, in the kLayoutKinds order that listIndex relies on.
    QListWidget *lists[5] = {};

    // Builds one RecordGrid for each of the 14 specs and registers it with the layout, then
    // attaches one check list per layout kind. Nothing is restored until start is called.
    explicit Window(DataModule &dmod)
    {
        for (int i = 0; i < GridColumns::specCount(); ++i)
            layout.addGrid(new RecordGrid(dmod, GridColumns::specs()[i].objectName(), &host));
        for (int i = 0; i < 5; ++i) {
            lists[i] = new QListWidget(&host);
            layout.attachCheckList(GridColumns::kLayoutKinds[i], lists[i]);
        }
    }
    // Stands in for a main window's start-up: order and visibility are restored first, then the
    // widths.
    void start()
    {
        layout.restoreOrderAndVisibility();
        layout.restoreWidths();
    }
    // Stands in for the exit step: the whole layout is written to the settings file.
    void stop() { layout.saveLayout(); }
    RecordGrid *grid(const char *name) const { return layout.grid(s(name)); }
    QListWidget *list(Kind kind) const { return lists[listIndex(kind)]; }
};

// Lists the fields by visual position, which is the order the user sees after a drag.
QStringList fields(const RecordGrid *g)
{
    QStringList result;
    for (int p = 0; p < g->gridColumnCount(); ++p)
        result << g->columnField(p);
    return result;
}

QStringList titles(const RecordGrid *g)
{
    QStringList result;
    for (int p = 0; p < g->gridColumnCount(); ++p)
        result << g->columnTitle(p);
    return result;
}

} // namespace

class TestGridSetting : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    std::unique_ptr<Window> m_window;

    // Saves the current window's layout before building a new one, so the new window reads back
    // exactly what the old one wrote, as a quit and relaunch would.
    Window &restart()
    {
        if (m_window)
            m_window->stop();
        m_window = std::make_unique<Window>(*m_dmod);
        m_window->start();
        return *m_window;
    }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>(true, true);
        m_dmod = &m_world->openData();
    }
    // The window goes first, because its grids use the DataModule that the world owns.
    void cleanupTestCase()
    {
        m_window.reset();
        m_world.reset();
    }
    // Every test starts from a settings file that only names the database.
    void init()
    {
        // The old window is dropped without stop, so nothing an earlier test changed reaches the
        // file.
        m_window.reset();
        // The database path is read before the settings file is deleted and then written back, so
        // the file keeps pointing at the demo database.
        const QString path = readStringSetting(s("Database"), s("Path"));
        QFile::remove(m_world->iniPath());
        writeStringSetting(s("Database"), s("Path"), path);
        m_window = std::make_unique<Window>(*m_dmod);
        m_window->start();
    }

    void firstStartKeepsTheDesign()
    {
        Window &w = *m_window;
        for (Kind kind : GridColumns::kLayoutKinds) {
            const GridSpec &spec = GridColumns::mainGrid(kind);
            RecordGrid *main = w.layout.mainGrid(kind);
            RecordGrid *custom = w.layout.customGrid(kind);
            QStringList designFields, designTitles;
            for (int c = 0; c < spec.columnCount; ++c) {
                designFields << s(spec.columns[c].field);
                designTitles << s(spec.columns[c].title);
            }
            QCOMPARE(fields(main), designFields);
            QCOMPARE(titles(main), designTitles);
            // The custom grid shares the main grid's order from the first start.
            QCOMPARE(fields(custom), designFields);
            QCOMPARE(titles(custom), designTitles);
            // The check list: the main grid's titles, all ticked.
            QCOMPARE(w.layout.columnItems(kind), designTitles);
            QCOMPARE(w.layout.tickedTitles(kind), designTitles);
            QCOMPARE(w.list(kind)->count(), spec.columnCount);
            for (int i = 0; i < spec.columnCount; ++i) {
                QCOMPARE(w.list(kind)->item(i)->text(), designTitles[i]);
                QCOMPARE(w.list(kind)->item(i)->checkState(), Qt::Checked);
                QVERIFY(main->isColumnShownAt(i));
                QVERIFY(custom->isColumnShownAt(i));
            }
        }
        // No stored widths: 80 pixels in every grid but the user grid.
        for (int i = 0; i < GridColumns::specCount(); ++i) {
            const GridSpec &spec = GridColumns::specs()[i];
            RecordGrid *g = w.layout.grid(spec.objectName());
            for (int p = 0; p < g->gridColumnCount(); ++p)
                QCOMPARE(g->columnWidthAt(p), spec.widthSection ? 80 : spec.columns[p].width);
        }
    }

    void visibilitySurvivesARestart()
    {
        Window *w = m_window.get();
        QCOMPARE(w->list(Kind::Strain)->item(2)->text(), s("Genotype"));
        // Unticking "Genotype" hides position 2 in both strain grids at once, because a kind's
        // main and custom grids share visibility.
        w->list(Kind::Strain)->item(2)->setCheckState(Qt::Unchecked);
        QVERIFY(!w->grid("StrainGrid")->isColumnShownAt(2));
        QVERIFY(!w->grid("CustomStrainGrid")->isColumnShownAt(2));
        QVERIFY(w->grid("StrainGrid")->isColumnShownAt(1));
        QVERIFY(!w->layout.tickedTitles(Kind::Strain).contains(s("Genotype")));

        w = &restart();
        // Visibility is stored per position under "Strain_col" as "0" or "1".
        QCOMPARE(readStringSetting(s("Strain_col"), s("2")), s("0"));
        QCOMPARE(readStringSetting(s("Strain_col"), s("1")), s("1"));
        QCOMPARE(w->grid("StrainGrid")->columnField(2), s("GENOTYPE"));
        QVERIFY(!w->grid("StrainGrid")->isColumnShownAt(2));
        QVERIFY(!w->grid("CustomStrainGrid")->isColumnShownAt(2));
        QCOMPARE(w->list(Kind::Strain)->item(2)->checkState(), Qt::Unchecked);
        // Genotype is the only unticked column after the restart.
        QCOMPARE(w->layout.columnTicks(Kind::Strain).count(false), 1);
    }

    void orderSurvivesARestart()
    {
        Window *w = m_window.get();
        // Drag "Name" to the third position.
        w->grid("StrainGrid")->horizontalHeader()->moveSection(1, 2);
        QCOMPARE(w->grid("StrainGrid")->columnField(2), s("NAME"));

        w = &restart();
        // Order is stored per position: the field name under "StrainGridOrder_user" and the title
        // under the "_title" section. Key 16 holds TIMEADDED, the second-to-last of the 18 strain
        // columns.
        QCOMPARE(readStringSetting(s("StrainGridOrder_user"), s("2")), s("NAME"));
        QCOMPARE(readStringSetting(s("StrainGridOrder_user_title"), s("2")), s("Name"));
        QCOMPARE(readStringSetting(s("StrainGridOrder_user"), s("16")), s("TIMEADDED"));
        // After the restart the custom grid takes the main grid's order as well.
        for (const char *name : {"StrainGrid", "CustomStrainGrid"}) {
            QCOMPARE(w->grid(name)->columnField(1), s("GENOTYPE"));
            QCOMPARE(w->grid(name)->columnField(2), s("NAME"));
            QCOMPARE(w->grid(name)->columnTitle(2), s("Name"));
        }
        QCOMPARE(w->list(Kind::Strain)->item(2)->text(), s("Name"));
    }

    // Until the next start, a tick acts on the position its item was built for.
    void ticksActOnPositionsAfterADrag()
    {
        Window &w = *m_window;
        w.grid("StrainGrid")->horizontalHeader()->moveSection(1, 2);
        // The check list is not rebuilt after a drag, so item 1 still reads "Name". Unticking it
        // hides position 1, which now holds GENOTYPE, while Name at position 2 stays shown.
        QCOMPARE(w.list(Kind::Strain)->item(1)->text(), s("Name"));
        w.list(Kind::Strain)->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(w.grid("StrainGrid")->columnField(1), s("GENOTYPE"));
        QVERIFY(!w.grid("StrainGrid")->isColumnShownAt(1));
        QVERIFY(w.grid("StrainGrid")->isColumnShownAt(2));
        QVERIFY(!w.grid("CustomStrainGrid")->isColumnShownAt(1));
    }

    void selectAllShowsEveryColumn()
    {
        Window &w = *m_window;
        // Only 12 ticks are given for the 16 oligo columns. Positions 0, 4 and 11 are turned off,
        // in both oligo grids.
        QVector<bool> ticks(12, true);
        ticks[0] = ticks[4] = ticks[11] = false;
        w.layout.setColumnTicks(Kind::Oligo, ticks);
        QCOMPARE(w.list(Kind::Oligo)->item(4)->checkState(), Qt::Unchecked);
        QVERIFY(!w.grid("OligoGrid")->isColumnShownAt(4));
        QVERIFY(!w.grid("CustomOligoGrid")->isColumnShownAt(11));

        // Select-all ticks and shows all 16 columns, including the ones the 12-entry vector above
        // did not cover.
        w.layout.selectAllAndShow(Kind::Oligo);
        // Twelve stored columns, the three computed from the sequence and the count of files.
        QCOMPARE(w.layout.columnTicks(Kind::Oligo), QVector<bool>(16, true));
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(w.list(Kind::Oligo)->item(i)->checkState(), Qt::Checked);
            QVERIFY(w.grid("OligoGrid")->isColumnShownAt(i));
            QVERIFY(w.grid("CustomOligoGrid")->isColumnShownAt(i));
        }
    }

    void widthsSurviveARestart()
    {
        Window *w = m_window.get();
        // Main and custom grids keep separate widths: 30 and 55 in the same column.
        w->grid("OligoGrid")->setColumnWidthAt(0, 30);
        w->grid("CustomOligoGrid")->setColumnWidthAt(0, 55);
        // A hidden column keeps its width through the save.
        w->grid("StrainGrid")->setColumnWidthAt(5, 120);
        w->list(Kind::Strain)->item(5)->setCheckState(Qt::Unchecked);
        QVERIFY(!w->grid("StrainGrid")->isColumnShownAt(5));

        w = &restart();
        // The strain main grid's widths live under "Straingrid". Column 6 was never resized and is
        // still written, with the default 80, and key 16 exists too.
        QCOMPARE(readIntSetting(s("OligoGrid"), s("0"), 0), 30);
        QCOMPARE(readIntSetting(s("Straingrid"), s("5"), 0), 120);
        QCOMPARE(readIntSetting(s("Straingrid"), s("6"), 0), 80);
        QVERIFY(settings().contains(s("Straingrid"), s("16")));
        QCOMPARE(w->grid("OligoGrid")->columnWidthAt(0), 30);
        QCOMPARE(w->grid("CustomOligoGrid")->columnWidthAt(0), 55);
        QVERIFY(!w->grid("StrainGrid")->isColumnShownAt(5));
        QCOMPARE(w->grid("StrainGrid")->columnWidthAt(5), 120);
        // The user grid's widths are not stored.
        QVERIFY(!settings().contains(s("UserGrid"), s("0")));
    }

    void unreadableWidths()
    {
        // Three unreadable or edge-case widths: "abc" is not a number and falls back to 80, "0x40"
        // is read as hex and gives 64, and "0" is replaced by a small positive width.
        writeStringSetting(s("PlasmidGrid"), s("0"), s("abc"));
        writeStringSetting(s("PlasmidGrid"), s("1"), s("0x40"));
        writeStringSetting(s("PlasmidGrid"), s("2"), s("0"));
        m_window = std::make_unique<Window>(*m_dmod);
        m_window->start();
        RecordGrid *g = m_window->grid("PlasmidGrid");
        QCOMPARE(g->columnWidthAt(0), 80);
        QCOMPARE(g->columnWidthAt(1), 64);
        // A zero width would lose the column: it keeps a sliver to drag it back by.
        QVERIFY(g->columnWidthAt(2) > 0);
    }

    // Entries that name no field of the dataset are not applied: their
    // positions take the columns that no entry placed, so none is empty or lost.
    void badStoredOrder()
    {
        // Entries 0 and 1 name no field and are dropped. The lower-case "name" is accepted and
        // keeps its spelling and stored title. Entry 20 lies beyond the 18 columns and places
        // nothing. The columns left unplaced fill positions 0, 1 and 4 onward in their design
        // order: GENOTYPE, ALLPLASMIDS, SELMARKER and so on.
        writeStringSetting(s("StrainGridOrder_user"), s("0"), s("NOSUCHFIELD"));
        writeStringSetting(s("StrainGridOrder_user_title"), s("0"), s("Ghost"));
        writeStringSetting(s("StrainGridOrder_user"), s("1"), s(""));
        writeStringSetting(s("StrainGridOrder_user"), s("2"), s("name"));
        writeStringSetting(s("StrainGridOrder_user_title"), s("2"), s("Strain name"));
        writeStringSetting(s("StrainGridOrder_user"), s("3"), s("STRAINNO"));
        writeStringSetting(s("StrainGridOrder_user"), s("20"), s("GENOTYPE"));
        m_window = std::make_unique<Window>(*m_dmod);
        m_window->start();
        const QStringList expected = {s("GENOTYPE"),  s("ALLPLASMIDS"), s("name"),           s("STRAINNO"),
                                      s("SELMARKER"), s("PHENOTYPE"),   s("STRAINPOSITION"), s("KEYWORD"),
                                      s("COMMENT1"),  s("COMMENT2"),    s("locationname"),   s("OTHERMARKER"),
                                      s("REFERENCE"), s("ORGIN"),       s("speciesname"),    s("PROJECT"),
                                      s("TIMEADDED"), s("attachments")};
        for (const char *name : {"StrainGrid", "CustomStrainGrid"}) {
            RecordGrid *g = m_window->grid(name);
            QCOMPARE(fields(g), expected);
            QCOMPARE(g->columnTitle(2), s("Strain name"));
            QCOMPARE(g->columnTitle(3), s("Number")); // no stored title: the design's
            QCOMPARE(g->columnTitle(0), s("Genotype"));
            for (int p = 0; p < g->gridColumnCount(); ++p)
                QVERIFY(!g->columnTitle(p).isEmpty());
        }
        // Every column shows its field's data.
        RecordGrid *g = m_window->grid("StrainGrid");
        ClientDataset *d = g->dataset();
        // logicalColumnAt turns visual position 2 into the model column, so the cell read there is
        // the data of NAME even though the column was placed as "name".
        QCOMPARE(g->model()->index(0, g->logicalColumnAt(2)).data().toString(), d->text(0, d->fieldIndex(s("NAME"))));
        // What is written back is the sound order.
        m_window->stop();
        // Position 0 now holds GENOTYPE with its design title, not the dropped
        // "NOSUCHFIELD"/"Ghost" pair.
        QCOMPARE(readStringSetting(s("StrainGridOrder_user"), s("0")), s("GENOTYPE"));
        QCOMPARE(readStringSetting(s("StrainGridOrder_user_title"), s("0")), s("Genotype"));
    }

    void everythingWrittenOnExit()
    {
        // Taken before stop, so this checks the list that saveLayout writes, in its order.
        const QVector<SettingsFile::Entry> entries = m_window->layout.layoutEntries();
        // Visibility first, then order and titles, then widths.
        QCOMPARE(entries.first().section, s("Strain_col"));
        // Sections are sorted by name: a "_col" suffix marks visibility, "GridOrder_user" marks
        // order or title, and anything else is a width.
        int lastVisibility = -1, firstOrder = -1, lastOrder = -1, firstWidth = -1;
        for (int i = 0; i < entries.size(); ++i) {
            const QString &section = entries[i].section;
            if (section.endsWith(s("_col")))
                lastVisibility = i;
            else if (section.contains(s("GridOrder_user"))) {
                if (firstOrder < 0)
                    firstOrder = i;
                lastOrder = i;
            } else if (firstWidth < 0)
                firstWidth = i;
        }
        QVERIFY(lastVisibility < firstOrder);
        QVERIFY(lastOrder < firstWidth);
        // 79 columns of the five main grids (the oligos' three computed ones
        // and each grid's count of files included): ticks, order and titles,
        // widths of main and custom grids, and the widths of the species,
        // location and antibiotic grids.
        QCOMPARE(entries.size(), 79 + 2 * 79 + 2 * 79 + 4 + 3 + 5);

        m_window->stop();
        // Keys run from 0 to one less than the column count. Each section must have its last key
        // and must not have the next one, so nothing is written past a grid's columns. The user
        // grid does not appear at all.
        const struct {
            const char *section;
            int keys;
        } expected[] = {
            {"Strain_col", 18},
            {"Oligo_col", 16},
            {"Plasmid_col", 14},
            {"Antibody_col", 17},
            {"Inventory_col", 14},
            {"StrainGridOrder_user", 18},
            {"StrainGridOrder_user_title", 18},
            {"OligoGridOrder_user", 16},
            {"OligoGridOrder_user_title", 16},
            {"PlasmidGridOrder_user", 14},
            {"PlasmidGridOrder_user_title", 14},
            {"AntibodyGridOrder_user", 17},
            {"AntibodyGridOrder_user_title", 17},
            {"InventoryGridOrder_user", 14},
            {"InventoryGridOrder_user_title", 14},
            {"Straingrid", 18},
            {"PlasmidGrid", 14},
            {"OligoGrid", 16},
            {"AntibodyGrid", 17},
            {"InventoryGrid", 14},
            {"SpeciesGrid", 4},
            {"LocationGrid", 3},
            {"AntibioticGrid", 5},
            {"CustomStrainGrid", 18},
            {"CustomOligoGrid", 16},
            {"CustomPlasmidGrid", 14},
            {"CustomAntibodyGrid", 17},
            {"CustomInventoryGrid", 14},
        };
        for (const auto &e : expected) {
            QVERIFY2(settings().contains(s(e.section), QString::number(e.keys - 1)), e.section);
            QVERIFY2(!settings().contains(s(e.section), QString::number(e.keys)), e.section);
        }
    }
};

// A full application object is needed, because the grids, headers and check lists are widgets.
QTEST_MAIN(TestGridSetting)
#include "tst_gridsetting.moc"
