// The grids' design columns and the column model that shows a client dataset
// through them, on the demo database.
#include "browse/gridcolumns.h"
#include "browse/gridmodel.h"
#include "data/clientdataset.h"
#include "data/datasetmodel.h"
#include "testworld.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace brevanta;

namespace
{
// Chooses the custom-list source for a custom grid and the main source otherwise, so every spec is
// tested against the dataset its grid really shows.
DatasetModel *sourceOf(DataModule &d, const GridSpec &spec)
{
    return spec.custom() ? d.customSource(spec.kind) : d.source(spec.kind);
}
} // namespace

// One TestWorld and its DataModule serve every test function. A test that writes to the database,
// as colourMark does, puts the data back before it ends.
class TestGridModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    // Points into m_world, which owns the module, so it is valid only while m_world lives.
    DataModule *m_dmod = nullptr;

private slots:
    void initTestCase()
    {
        // Built once for the whole class. openData hands back a reference to the module that the
        // world keeps.
        m_world = std::make_unique<TestWorld>(true, true);
        m_dmod = &m_world->openData();
    }
    void cleanupTestCase() { m_world.reset(); }

    // The main and custom grids end with the count of each record's files.
    void gridTable_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("tints");
        QTest::addColumn<bool>("titleClicks");
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("widthSection");
        // The keys column holds a GridKeys value as int. The five main list grids take add and
        // delete, the custom grids delete only, and the reference grids take no keys.
        const int none = int(GridKeys::None), del = int(GridKeys::Delete), both = int(GridKeys::AddAndDelete);
        // Row tags must be spec names, because gridTable finds its spec through the current data
        // tag. The strain grid's width section is "Straingrid" with a lower-case g, and it is
        // compared exactly.
        QTest::newRow("StrainGrid") << 18 << true << false << true << true << both << true << "Straingrid";
        QTest::newRow("OligoGrid") << 16 << true << false << true << true << both << true << "OligoGrid";
        QTest::newRow("AntibodyGrid") << 17 << true << false << true << true << both << true << "AntibodyGrid";
        QTest::newRow("PlasmidGrid") << 14 << true << false << true << true << both << true << "PlasmidGrid";
        QTest::newRow("InventoryGrid") << 14 << true << true << true << true << both << true << "InventoryGrid";
        QTest::newRow("SpeciesGrid") << 4 << false << false << true << false << none << true << "SpeciesGrid";
        QTest::newRow("LocationGrid") << 3 << false << false << false << false << none << false << "LocationGrid";
        QTest::newRow("AntibioticGrid") << 5 << false << false << false << false << none << false << "AntibioticGrid";
        // The user grid has no width section; its null pointer is mapped to an empty QString at
        // the comparison below.
        QTest::newRow("UserGrid") << 2 << false << false << false << false << none << false << QString();
        // Custom grids keep their main grid's column count but keep the selection, drop tints and
        // double-click, and allow only the Delete key.
        QTest::newRow("CustomStrainGrid") << 18 << true << true << false << true << del << false << "CustomStrainGrid";
        QTest::newRow("CustomOligoGrid") << 16 << true << true << false << true << del << false << "CustomOligoGrid";
        QTest::newRow("CustomPlasmidGrid")
            << 14 << true << true << false << true << del << false << "CustomPlasmidGrid";
        QTest::newRow("CustomAntibodyGrid")
            << 17 << true << true << false << true << del << false << "CustomAntibodyGrid";
        QTest::newRow("CustomInventoryGrid")
            << 14 << true << true << false << true << del << false << "CustomInventoryGrid";
    }
    void gridTable()
    {
        QFETCH(int, columns);
        QFETCH(bool, multiSelect);
        QFETCH(bool, kept);
        QFETCH(bool, tints);
        QFETCH(bool, titleClicks);
        QFETCH(int, keys);
        QFETCH(bool, doubleClick);
        QFETCH(QString, widthSection);
        // currentDataTag is the row name, which is the spec name that find looks up.
        const GridSpec *spec = GridColumns::find(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(spec);
        QCOMPARE(spec->columnCount, columns);
        QCOMPARE(spec->has(GridOption::MultiSelect), multiSelect);
        QCOMPARE(spec->has(GridOption::SelectionKept), kept);
        QCOMPARE(spec->has(GridOption::Tints), tints);
        QCOMPARE(spec->has(GridOption::TitleClicks), titleClicks);
        QCOMPARE(int(spec->keys), keys);
        QCOMPARE(spec->has(GridOption::DoubleClick), doubleClick);
        // widthSection is a nullable C string. Null becomes an empty QString so that it matches
        // the user-grid row.
        QCOMPARE(spec->widthSection ? QString::fromLatin1(spec->widthSection) : QString(), widthSection);
        // Every design field is a field of the grid's dataset, except the
        // location lookup that the custom plasmid list does not carry.
        const ClientDataset *d = sourceOf(*m_dmod, *spec)->dataset();
        for (int c = 0; c < spec->columnCount; ++c) {
            const QString field = QString::fromLatin1(spec->columns[c].field);
            if (spec->custom() && spec->kind == Kind::Plasmid && field == QStringLiteral("locationname"))
                continue;
            // A negative fieldIndex means the dataset lacks the field. QVERIFY2 prints that
            // field's name when it fails.
            QVERIFY2(d->fieldIndex(field) >= 0, qPrintable(field));
        }
    }

    void sections()
    {
        // The 14 specs are five main grids, five custom grids, and the species, location,
        // antibiotic and user grids. The width orders hold 13 entries, which is all of them except
        // the user grid, whose widths are not stored.
        QCOMPARE(GridColumns::specCount(), 14);
        QCOMPARE(GridColumns::orderSection(Kind::Strain), QStringLiteral("StrainGridOrder_user"));
        // The title section is the order section name with "_title" appended, while the visibility
        // section follows its own "<Kind>_col" pattern.
        QCOMPARE(GridColumns::titleSection(Kind::Inventory), QStringLiteral("InventoryGridOrder_user_title"));
        QCOMPARE(GridColumns::visibilitySection(Kind::Antibody), QStringLiteral("Antibody_col"));
        QCOMPARE(GridColumns::widthLoadOrder().size(), 13);
        QCOMPARE(GridColumns::widthSaveOrder().size(), 13);
        QCOMPARE(GridColumns::mainGrid(Kind::Oligo).objectName(), QStringLiteral("OligoGrid"));
        QCOMPARE(GridColumns::customGrid(Kind::Inventory).objectName(), QStringLiteral("CustomInventoryGrid"));
    }

    // Every grid's model passes the model tester through a reload and a column change.
    void modelTester_data()
    {
        QTest::addColumn<QString>("grid");
        // One row per spec: the tag is the spec's name, and the value is the object name that find
        // accepts.
        for (int i = 0; i < GridColumns::specCount(); ++i)
            QTest::newRow(GridColumns::specs()[i].name) << GridColumns::specs()[i].objectName();
    }
    void modelTester()
    {
        QFETCH(QString, grid);
        const GridSpec &spec = *GridColumns::find(grid);
        DatasetModel *source = sourceOf(*m_dmod, spec);
        GridColumnsModel model(source, spec);
        // While it lives, the tester checks every signal the model emits against the model's own
        // answers. Each step after this line is therefore a checked change, and failures count as
        // QtTest failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), spec.columnCount);
        QCOMPARE(model.rowCount(), source->dataset()->recordCount());
        // Refreshing the shared dataset must come through the source model and this column model
        // as a consistent reset.
        source->dataset()->refresh();
        // Replaces column 0's field and title. The last step puts the design's first column back,
        // which is a second checked column change.
        model.setColumn(0, QStringLiteral("ID"), QStringLiteral("Key"));
        // Setting row 1 current only when it exists keeps the step valid on grids whose datasets
        // hold zero or one record. The change moves the vertical header's row indicator.
        if (model.rowCount() > 1)
            source->dataset()->setCurrentRow(1);
        model.setColumn(0, QString::fromLatin1(spec.columns[0].field), QString::fromLatin1(spec.columns[0].title));
    }

    void showsFieldsUnderTitles()
    {
        const GridSpec &spec = GridColumns::mainGrid(Kind::Strain);
        DatasetModel *source = m_dmod->source(Kind::Strain);
        GridColumnsModel model(source, spec);
        const ClientDataset *d = source->dataset();
        // Row 2 is read below, so at least three records must exist. The check asks for more than
        // three.
        QVERIFY(d->recordCount() > 3);
        for (int c = 0; c < spec.columnCount; ++c) {
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(spec.columns[c].title));
            const int f = d->fieldIndex(QString::fromLatin1(spec.columns[c].field));
            // Each cell shows the dataset's text for the same row under the field its column
            // names.
            QCOMPARE(model.index(2, c).data().toString(), d->text(2, f));
        }
        // A field the dataset lacks shows an empty column.
        model.setColumn(3, QStringLiteral("NOSUCHFIELD"), QStringLiteral("Odd"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Odd"));
        QCOMPARE(model.index(2, 3).data().toString(), QString());
        QCOMPARE(model.sourceField(3), -1);
        // The row indicator marks the current row only.
        m_dmod->dataset(Kind::Strain)->setCurrentRow(2);
        QVERIFY(!model.headerData(2, Qt::Vertical).toString().isEmpty());
        QVERIFY(model.headerData(1, Qt::Vertical).toString().isEmpty());
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        // The horizontal alignment is stored as int, one of AlignLeft or AlignRight.
        QTest::addColumn<int>("horizontal");
        // STRAINNO and ABNUMBER align left like text, while INVENTORYNO aligns right like other
        // integers such as ID.
        QTest::newRow("strain number left") << "StrainGrid"
                                            << "STRAINNO" << int(Qt::AlignLeft);
        QTest::newRow("antibody number left") << "AntibodyGrid"
                                              << "ABNUMBER" << int(Qt::AlignLeft);
        QTest::newRow("inventory number right") << "InventoryGrid"
                                                << "INVENTORYNO" << int(Qt::AlignRight);
        QTest::newRow("text left") << "StrainGrid"
                                   << "NAME" << int(Qt::AlignLeft);
        QTest::newRow("other integer right") << "StrainGrid"
                                             << "ID" << int(Qt::AlignRight);
    }
    void alignment()
    {
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(int, horizontal);
        const GridSpec &spec = *GridColumns::find(grid);
        GridColumnsModel model(sourceOf(*m_dmod, spec), spec);
        // The alignment goes with the field, wherever its column stands.
        model.setColumn(4, field, field);
        const auto a = model.index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The mask drops the vertical flags before comparing.
        QCOMPARE(int(a & Qt::AlignHorizontal_Mask), horizontal);
    }

    void colourMark_data()
    {
        // The value goes into the SQL unquoted, so "NULL" becomes a real SQL null. Only 1 marks a
        // row; 0, null and 2 all leave it unmarked.
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("marked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("null") << "NULL" << false;
        QTest::newRow("2") << "2" << false;
    }
    void colourMark()
    {
        QFETCH(QString, color);
        QFETCH(bool, marked);
        ClientDataset *d = m_dmod->dataset(Kind::Strain);
        // The id is taken from row 0 before the update and reload.
        const int id = d->value(0, QStringLiteral("ID")).toInt();
        // The database is written directly, and the reload that follows makes the dataset see the
        // new COLOR.
        m_world->exec(QStringLiteral("UPDATE STRAINS SET COLOR = %1 WHERE ID = %2").arg(color).arg(id));
        m_dmod->reload(Kind::Strain);
        GridColumnsModel model(m_dmod->source(Kind::Strain), GridColumns::mainGrid(Kind::Strain));
        // After the reload the row is looked up again by its ID instead of assuming it is still
        // row 0.
        const int row = d->findRow(d->fieldIndex(QStringLiteral("ID")), id);
        QVERIFY(row >= 0);
        // MarkRole is expected on every column, so the mark covers the whole row.
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(model.index(row, c).data(GridColumnsModel::MarkRole).toBool(), marked);
        // Puts COLOR back to 0 and reloads, because the world and its data are shared with the
        // later tests.
        m_world->exec(QStringLiteral("UPDATE STRAINS SET COLOR = 0 WHERE ID = %1").arg(id));
        m_dmod->reload(Kind::Strain);
    }
};

QTEST_GUILESS_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
