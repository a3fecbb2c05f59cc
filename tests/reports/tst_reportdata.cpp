// Report data sets: ranges, the narrowing statements and their tails, the
// rows of a filtered grid, narrowing to selected rows and the restored
// statement afterwards, also when narrowing or producing the report fails.

#include "reportfixture.h"

#include "core/errors.h"
#include "reports/reportdata.h"

#include <QTest>

using namespace brevanta;

// Drives ReportDataSets over the seeded data with 20 strains: name lookup, print ranges, the
// narrowing statements, and Narrowing's restoring of the grid's statement, rows and current row.
class TestReportData : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    std::unique_ptr<ReportDataSets> m_sets;

    // Turns the row indexes of rows() into the ID column's values, giving the ids in print order.
    QList<int> printedIds(const ReportDataSet &set)
    {
        QList<int> ids;
        const ClientDataset *ds = set.dataset();
        for (int row : set.rows())
            ids << ds->intValue(row, ds->fieldIndex(QStringLiteral("ID")));
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        reporttest::seedReports(*m_world, 20);
        m_dmod->loadData();
        // Built after loadData so the report sets wrap the loaded data sets.
        m_sets = std::make_unique<ReportDataSets>(*m_dmod);
    }

    void dataSetsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dataset");
        QTest::newRow("strains") << "StrainDataset"
                                 << "StrainDataset";
        QTest::newRow("species") << "SpeciesDataset"
                                 << "SpeciesDataset";
        // For custom strains the report's name "CustomDataset" resolves to the module's object
        // "CustomStrainDataset".
        QTest::newRow("custom strains") << "CustomDataset"
                                        << "CustomStrainDataset";
        QTest::newRow("custom inventory") << "CustomInventoryDataset"
                                          << "CustomInventoryDataset";
    }
    void dataSetsByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, dataset);
        QCOMPARE(m_sets->byName(name).dataset(), m_dmod->object(dataset));
        // An unknown name throws AppError instead of returning a fallback.
        QVERIFY_THROWS_EXCEPTION(AppError, m_sets->byName(QStringLiteral("NoSuchDataset")));
    }

    void ranges()
    {
        ReportDataSet &set = m_sets->byName(QStringLiteral("StrainDataset"));
        // A fresh set covers first to last, so all 20 strains are in range.
        QCOMPARE(set.currentToCurrent(), false); // first to last at start
        QCOMPARE(int(set.rows().size()), 20);
        set.dataset()->setCurrentRow(4);
        set.setCurrentToCurrent();
        // Row 4 holds strain 5, so the current-to-current range gives {5}.
        QCOMPARE(printedIds(set), QList<int>{5});
        // The range stays until a command sets it again.
        set.dataset()->setCurrentRow(6);
        // The range follows the current row as it moves: row 6 now gives {7}.
        QCOMPARE(printedIds(set), QList<int>{7});
        set.setFirstToLast();
        QCOMPARE(int(set.rows().size()), 20);
    }

    void statements_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("statement");
        // Ids are joined with OR in the given order, and a custom spec appends its tail, e.g. ids
        // {12, 15} with the CUSTOMSTRAIN tail.
        QTest::newRow("two custom strains")
            << int(Kind::Strain) << true << QList<int>{12, 15}
            << "SELECT * FROM STRAINS WHERE (ID = 12) OR (ID = 15) AND CUSTOMSTRAIN = 1";
        QTest::newRow("one strain") << int(Kind::Strain) << false << QList<int>{3}
                                    << "SELECT * FROM STRAINS WHERE (ID = 3)";
        QTest::newRow("three plasmids") << int(Kind::Plasmid) << false << QList<int>{4, 1, 2}
                                        << "SELECT * FROM PLASMID WHERE (ID = 4) OR (ID = 1) OR (ID = 2)";
        QTest::newRow("two custom oligos") << int(Kind::Oligo) << true << QList<int>{1, 2}
                                           << "SELECT * FROM OLIGO WHERE (ID = 1) OR (ID = 2) AND CUSTOMOLIGO = 1";
        QTest::newRow("two custom plasmids") << int(Kind::Plasmid) << true << QList<int>{1, 2}
                                             << "SELECT * FROM PLASMID WHERE (ID = 1) OR (ID = 2)AND CUSTOMPLASMID = 1";
        // Custom antibodies have a spec but no tail, so their statement matches the plain one.
        QTest::newRow("custom antibodies, no tail")
            << int(Kind::Antibody) << true << QList<int>{1, 2} << "SELECT * FROM ANTIBODY WHERE (ID = 1) OR (ID = 2)";
        QTest::newRow("custom inventory") << int(Kind::Inventory) << true << QList<int>{2}
                                          << "SELECT * FROM INVENTORY WHERE (ID = 2) AND CUSTOMID = 1";
    }
    void statements()
    {
        QFETCH(int, kind);
        QFETCH(bool, custom);
        QFETCH(QList<int>, ids);
        QFETCH(QString, statement);
        const NarrowingSpec *spec = narrowingFor(Kind(kind), custom);
        QVERIFY(spec);
        QCOMPARE(narrowedStatement(*spec, ids), statement);
        // Ten narrowing specs exist, and species has none, so it cannot be narrowed this way.
        QCOMPARE(narrowingSpecs().size(), size_t(10));
        QVERIFY(!narrowingFor(Kind::Species, false));
    }

    // After a search, the report prints the rows the grid shows, in the grid's order.
    void filteredGridPrintsWhatItShows()
    {
        BrowseQuery *q = m_dmod->query(Kind::Strain);
        const QStringList saved = q->sql();
        // A search that leaves 7 of the 20 strains, newest first.
        q->setSql({QStringLiteral("select * from strains"), QStringLiteral("where ID <= 7"),
                   QStringLiteral("order by strainno desc")});
        m_dmod->reload(Kind::Strain);
        ReportDataSet &set = m_sets->byName(QStringLiteral("StrainDataset"));
        set.setFirstToLast();
        QCOMPARE(printedIds(set), (QList<int>{7, 6, 5, 4, 3, 2, 1}));
        // The saved statement is restored and reloaded so later slots see all 20 strains again.
        q->setSql(saved);
        m_dmod->reload(Kind::Strain);
    }

    void narrowingToSelectedRows_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("printed");
        QTest::newRow("three plasmids") << QList<int>{4, 1, 3} << QList<int>{1, 3, 4};
        QTest::newRow("one plasmid") << QList<int>{2} << QList<int>{2};
    }
    void narrowingToSelectedRows()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, printed);
        BrowseQuery *q = m_dmod->query(Kind::Plasmid);
        ClientDataset *ds = m_dmod->dataset(Kind::Plasmid);
        // The grid shows a search result in its own order.
        q->setSql({QStringLiteral("select * from plasmid"), QStringLiteral("where PLASMIDNO > 0"),
                   QStringLiteral("order by plasmidno")});
        m_dmod->reload(Kind::Plasmid);
        const QStringList before = q->sql();
        ds->setCurrentRow(1);
        ReportDataSet &set = m_sets->byName(QStringLiteral("PlasmidDataset"));
        set.setFirstToLast();
        QList<bool> suspended;
        {
            // Constructing the Narrowing narrows at once: it calls the suspend callback with true,
            // saves the statement and runs the narrowed one.
            Narrowing n(*m_sets, *narrowingFor(Kind::Plasmid, false), selected, [&](bool on) { suspended << on; });
            QVERIFY(n.narrowed());
            QCOMPARE(q->text(), n.statement());
            QCOMPARE(ds->recordCount(), selected.size());
            // Printing is in id order whatever order the ids were selected in.
            QCOMPARE(printedIds(set), printed);
            // The saved statement is the grid's lines joined by line breaks.
            QCOMPARE(m_sets->SavedReportSQL, before.join(QLatin1Char('\n')));
            QCOMPARE(suspended, QList<bool>{true});
            // Release restores the grid while still inside the scope.
            n.release();
        }
        // Only one false: leaving the scope after release adds no second resume.
        QCOMPARE(suspended, (QList<bool>{true, false}));
        QCOMPARE(q->sql(), before);
        QCOMPARE(ds->recordCount(), 4);
        // Row 1 was current before narrowing and is current again after release.
        QCOMPARE(ds->currentRow(), 1); // the row that was current before
        QCOMPARE(int(set.rows().size()), 4);
    }

    // idsToNarrow returns the selection unchanged, falls back to the current row's id when nothing
    // is selected, and returns nothing for an empty data set.
    void selectedWithoutSelectionIsTheCurrentRow()
    {
        ClientDataset *ds = m_dmod->dataset(Kind::Strain);
        ds->setCurrentRow(2);
        QCOMPARE(idsToNarrow(*ds, {}), QList<int>{3});
        QCOMPARE(idsToNarrow(*ds, {5, 9}), (QList<int>{5, 9}));
        // No antibiotic rows are seeded, so this data set is empty.
        ClientDataset *empty = m_dmod->dataset(Kind::Antibiotic);
        QCOMPARE(idsToNarrow(*empty, {}), QList<int>());
        // Nothing to narrow to leaves the statement alone.
        BrowseQuery *q = m_dmod->query(Kind::Strain);
        const QString before = q->text();
        // With no ids to narrow to, the Narrowing runs no statement and the grid keeps its text.
        Narrowing n(*m_sets, *narrowingFor(Kind::Strain, false), {});
        QVERIFY(!n.narrowed());
        QCOMPARE(q->text(), before);
    }

    void statementRestoredAfterFailure()
    {
        BrowseQuery *q = m_dmod->query(Kind::Oligo);
        ClientDataset *ds = m_dmod->dataset(Kind::Oligo);
        const QStringList before = q->sql();
        QList<bool> suspended;
        // The engine rejects the narrowing statement.
        NarrowingSpec broken = *narrowingFor(Kind::Oligo, false);
        broken.head = "SELECT * FROM NOSUCHTABLE WHERE ";
        // The engine rejects the statement inside the constructor, yet the grid gets its statement
        // and its three oligos back and is resumed.
        QVERIFY_THROWS_EXCEPTION(DbError, Narrowing(*m_sets, broken, {1, 2}, [&](bool on) { suspended << on; }));
        QCOMPARE(q->sql(), before);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(suspended, (QList<bool>{true, false}));

        // The report fails part-way: leaving the scope puts the rows back.
        suspended.clear();
        try {
            // The exception leaves this scope, so destruction alone restores the rows, with one
            // suspend and one resume.
            Narrowing n(*m_sets, *narrowingFor(Kind::Oligo, false), {2}, [&](bool on) { suspended << on; });
            QCOMPARE(ds->recordCount(), 1);
            throw AppError(QStringLiteral("the printer ran out of paper"));
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("the printer ran out of paper"));
        }
        QCOMPARE(q->sql(), before);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(suspended, (QList<bool>{true, false}));
    }

    // The report sets refer to the data module owned by the world, so they go first.
    void cleanupTestCase()
    {
        m_sets.reset();
        m_world.reset();
    }
};

QTEST_MAIN(TestReportData)
#include "tst_reportdata.moc"
