// A client dataset that reads its first rows now and the rest in slices:
// rows arrive at the end as inserted rows, and whatever needs every row gives
// what a full read gives.

#include "core/errors.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/datasetmodel.h"
#include "data/demodata.h"
#include "data/statementquery.h"
#include "testworld.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace brevanta;

namespace
{

constexpr int kStrains = 1500;

QStringList ids(const ClientDataset &d)
{
    QStringList out;
    const int id = d.fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < d.recordCount(); ++r)
        out << d.text(r, id);
    return out;
}

// The rows a full read of the dataset's statement gives now.
QStringList fullRead(ClientDataset &d)
{
    BrowseQuery query(QStringLiteral("CheckQuery"), d.query()->sql());
    ClientDataset check(QStringLiteral("CheckDataset"), &query);
    check.refreshInFull();
    return ids(check);
}

} // namespace

class TestRowsArriving : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;

    ClientDataset &strains() const { return *m_dmod->dataset(Kind::Strain); }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        DemoData::fill(Connection::database(), DemoData::Size::bench(kStrains));
    }
    void cleanupTestCase() { m_world.reset(); }
    void init()
    {
        m_dmod->query(Kind::Strain)
            ->setSql({QStringLiteral("select * from strains"), QStringLiteral("order by strainno")});
        strains().beginRead(100);
    }

    void rowsArriveAsInsertedRows()
    {
        DatasetModel *model = m_dmod->source(Kind::Strain);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy done(&strains(), &ClientDataset::allRowsRead);
        QCOMPARE(strains().recordCount(), 100);
        QVERIFY(strains().isReading());
        QVERIFY(!strains().holdsAllRows());
        strains().setCurrentRow(42);
        int slices = 0;
        while (strains().readMoreRows(0))
            ++slices;
        QVERIFY(slices > 1);
        QVERIFY(strains().holdsAllRows());
        QCOMPARE(inserted.count(), slices + 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(done.count(), 1);
        QCOMPARE(strains().currentRow(), 42);
        QCOMPARE(model->rowCount(), kStrains);
        QCOMPARE(ids(strains()), fullRead(strains()));
    }

    // A refresh while rows arrive: the same rows unchanged let the read go
    // on; anything else gives exactly what a full read gives.
    void refreshWhileRowsArrive_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stillReading");
        QTest::addColumn<int>("path"); // ClientDataset::RefreshPath
        QTest::newRow("nothing changed") << "" << true << int(ClientDataset::RefreshPath::Kept);
        QTest::newRow("this program's save") << "own" << false << int(ClientDataset::RefreshPath::Kept);
        QTest::newRow("another program's change") << "other" << false << int(ClientDataset::RefreshPath::Full);
        QTest::newRow("another order") << "order" << false << int(ClientDataset::RefreshPath::Kept);
        QTest::newRow("other rows") << "where" << false << int(ClientDataset::RefreshPath::Full);
    }
    void refreshWhileRowsArrive()
    {
        QFETCH(QString, change);
        QFETCH(bool, stillReading);
        QFETCH(int, path);
        QVERIFY(strains().isReading());
        if (change == QLatin1String("own")) {
            StatementQuery &util = *m_dmod->utilQuery(Kind::Strain);
            util.setSql(QStringLiteral("UPDATE STRAINS SET STRAINNO = 0, NAME = 'moved' WHERE ID = %1").arg(kStrains));
            util.execSql();
        } else if (change == QLatin1String("other")) {
            m_world->exec(QStringLiteral("UPDATE STRAINS SET NAME = 'elsewhere' WHERE ID = 7"));
        } else if (change == QLatin1String("order")) {
            m_dmod->query(Kind::Strain)
                ->setSql({QStringLiteral("select * from strains"), QStringLiteral("order by name")});
        } else if (change == QLatin1String("where")) {
            m_dmod->query(Kind::Strain)
                ->setSql({QStringLiteral("select * from strains"), QStringLiteral("where speciesid = 3"),
                          QStringLiteral("order by strainno")});
        }
        strains().refresh();
        QCOMPARE(strains().isReading(), stillReading);
        QCOMPARE(int(strains().lastRefreshPath()), path);
        strains().readAllRows();
        QVERIFY(strains().holdsAllRows());
        QCOMPARE(ids(strains()), fullRead(strains()));
    }

    // A look-up of a record not read yet reads the rest and finds it.
    void lookupPastTheRowsRead()
    {
        const int lastId = fullRead(strains()).last().toInt();
        QVERIFY(!ids(strains()).contains(QString::number(lastId)));
        const int row = strains().rowById(lastId);
        QVERIFY(strains().holdsAllRows());
        QCOMPARE(row, strains().recordCount() - 1);
        strains().beginRead(100);
        QVERIFY(strains().locate(QStringLiteral("ID"), lastId));
        QCOMPARE(strains().currentRow(), strains().recordCount() - 1);
    }

    // A read that stopped short (the connection closing) keeps its rows and
    // says it does not hold them all; the next refresh reads every row.
    void stoppedReadIsReadAgainInFull()
    {
        strains().stopReading();
        QVERIFY(!strains().isReading());
        QVERIFY(!strains().holdsAllRows());
        QCOMPARE(strains().recordCount(), 100);
        strains().refresh();
        QCOMPARE(strains().lastRefreshPath(), ClientDataset::RefreshPath::Full);
        QVERIFY(strains().holdsAllRows());
        QCOMPARE(ids(strains()), fullRead(strains()));
    }
};

QTEST_GUILESS_MAIN(TestRowsArriving)
#include "tst_rowsarriving.moc"
