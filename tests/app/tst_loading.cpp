// The main window after log-in shows the first rows of each list at once and
// reads the rest between the user's events: the grid grows by inserted rows
// (current row, selection and scroll position kept), commands that need
// every row give what they give after a full read, closing or SIGTERM while
// rows arrive ends in order, and typing is kept.

#include "browsefixture.h"

#include "app/application.h"
#include "browse/markstatements.h"
#include "browse/searchstatements.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/demodata.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>

#include <csignal>
#include <unistd.h>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

constexpr int kStrains = 4000;

// A laboratory of a few thousand generated records, the data module open.
struct BigLab {
    TestWorld world;
    DataModule *dmod = nullptr;
    QStringList baseSql;

    BigLab()
    {
        dmod = &world.openData();
        DemoData::fill(Connection::database(), DemoData::Size::bench(kStrains));
        baseSql = dmod->query(Kind::Strain)->sql();
    }
    ClientDataset *strains() const { return dmod->dataset(Kind::Strain); }
    // The IDs of every strain in the grid's order, as the engine gives them.
    QStringList engineIds() const
    {
        QStringList ids;
        QSqlQuery q(Connection::database());
        q.exec(QStringLiteral("SELECT ID FROM STRAINS ORDER BY STRAINNO, ID"));
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }
};

QLineEdit *searchEdit(MainWindow *fm)
{
    return fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
}

// What a command leaves: the IDs in the grid's order, the current record and its mark.
QStringList outcome(const BigLab &lab)
{
    ClientDataset *d = lab.strains();
    QStringList result = Lab::column(d, "ID");
    result << QStringLiteral("current %1 mark %2")
                  .arg(d->fieldValue(QStringLiteral("ID")).toString(),
                       d->fieldValue(QStringLiteral("COLOR")).toString());
    return result;
}

void runCommand(BigLab &lab, MainWindow *fm, const QString &command)
{
    RecordGrid *grid = fm->grid(QStringLiteral("StrainGrid"));
    if (command == QLatin1String("sort")) {
        clickTitle(grid, positionOfTitle(grid, QStringLiteral("Genotype")));
    } else if (command == QLatin1String("search")) {
        QLineEdit *edit = searchEdit(fm);
        edit->setText(QStringLiteral("ura3"));
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (command == QLatin1String("mark")) {
        // The last strain of the list: not read yet while rows arrive.
        const int last = lab.engineIds().last().toInt();
        MarkStatements::markRows(*lab.dmod, Kind::Strain, {last}, 1);
    }
}

} // namespace

class TestLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shelltest::useFastTempFolder(); }
    void cleanup() { shelltest::stopDrivers(); }

    void firstRowsComeFirstAndTheGridGrows()
    {
        BigLab lab;
        auto fm = shelltest::startShell(*lab.dmod, QStringLiteral("admin"), QString(), true);
        QVERIFY(fm);
        RecordGrid *grid = fm->grid(QStringLiteral("StrainGrid"));
        QVERIFY(grid->isVisible());
        const int shown = grid->model()->rowCount();
        QVERIFY(shown > 0);
        QVERIFY(shown < kStrains);
        QVERIFY(!lab.strains()->holdsAllRows());
        QVERIFY(!lab.dmod->holdsAllRows());
        QCOMPARE(lab.strains()->currentRow(), 0);

        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
        QSignalSpy done(lab.dmod, &DataModule::allRowsRead);
        // The user picks two rows and scrolls while the rest arrives.
        clickRow(grid, 3);
        clickRow(grid, 5, Qt::ControlModifier);
        const QList<int> selected = grid->selectedRows();
        const int current = lab.strains()->currentRow();
        QCOMPARE(current, 5);
        grid->verticalScrollBar()->setValue(2);
        const int scroll = grid->verticalScrollBar()->value();

        QVERIFY(shelltest::waitForRows(*lab.dmod));
        QVERIFY(lab.strains()->holdsAllRows());
        QCOMPARE(grid->model()->rowCount(), kStrains);
        QVERIFY(!inserted.isEmpty());
        QCOMPARE(resets.count(), 0);
        QCOMPARE(done.count(), 1);
        QCOMPARE(lab.strains()->currentRow(), current);
        QCOMPARE(grid->selectedRows(), selected);
        QCOMPARE(grid->verticalScrollBar()->value(), scroll);
        QCOMPARE(Lab::column(lab.strains(), "ID"), lab.engineIds());
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    // A species filter kept from the last run chooses the strains read from
    // the first row on: they arrive in slices too.
    void storedSpeciesFilterIsReadInSlices()
    {
        BigLab lab;
        lab.world.exec(QStringLiteral("UPDATE STRAINS SET SPECIESID = 1 WHERE MOD(ID, 2) = 0"));
        writeIntSetting(QStringLiteral("Species"), QStringLiteral("id"), 1);
        auto fm = shelltest::startShell(*lab.dmod, QStringLiteral("admin"), QString(), true);
        QVERIFY(fm);
        QVERIFY(lab.strains()->isReading());
        QVERIFY(shelltest::waitForRows(*lab.dmod));
        // The filtered statement has no order of its own: the engine's order.
        QStringList ids;
        QSqlQuery q(Connection::database());
        QVERIFY(q.exec(lab.dmod->query(Kind::Strain)->text()));
        while (q.next())
            ids << q.value(QStringLiteral("ID")).toString();
        QCOMPARE(ids.size(),
                 lab.world.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE SPECIESID = 1")).toInt());
        QVERIFY(ids.size() >= kStrains / 2);
        QCOMPARE(Lab::column(lab.strains(), "ID"), ids);
        QCOMPARE(lab.world.prompter.errors(), QStringList());
    }

    void commandWhileLoadingGivesTheFullResult_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("sort") << "sort";
        QTest::newRow("search") << "search";
        QTest::newRow("mark") << "mark";
    }
    void commandWhileLoadingGivesTheFullResult()
    {
        QFETCH(QString, command);
        BigLab lab;
        QStringList whileLoading;
        {
            auto fm = shelltest::startShell(*lab.dmod, QStringLiteral("admin"), QString(), true);
            QVERIFY(fm);
            QVERIFY(!lab.strains()->holdsAllRows());
            runCommand(lab, fm.get(), command);
            QVERIFY(lab.strains()->holdsAllRows());
            whileLoading = outcome(lab);
        }
        // Again on a fresh start with every row read.
        lab.dmod->stopReading();
        lab.dmod->query(Kind::Strain)->setSql(lab.baseSql);
        lab.world.exec(QStringLiteral("UPDATE STRAINS SET COLOR = 0 WHERE COLOR = 1"));
        auto fm = shelltest::startShell(*lab.dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        runCommand(lab, fm.get(), command);
        QCOMPARE(whileLoading, outcome(lab));
        QVERIFY(whileLoading.size() > 1);
        QCOMPARE(lab.world.prompter.errors(), QStringList());
    }

    void closingWhileRowsArriveEndsInOrder()
    {
        BigLab lab;
        {
            auto fm = shelltest::startShell(*lab.dmod, QStringLiteral("admin"), QString(), true);
            QVERIFY(fm);
            QVERIFY(!lab.dmod->holdsAllRows());
            fm->close();
        }
        QVERIFY(!lab.dmod->holdsAllRows());
        lab.world.closeData();
        QVERIFY(!Connection::isOpen());
        // The file was let go of: it opens again with every row.
        DataModule &again = lab.world.openData();
        QCOMPARE(again.dataset(Kind::Strain)->recordCount(), kStrains);
        QCOMPARE(lab.world.prompter.errors(), QStringList());
    }

    void terminateWhileRowsArriveEndsAsExit()
    {
        TestWorld w;
        w.openData();
        DemoData::fill(Connection::database(), DemoData::Size::bench(kStrains));
        w.closeData();
        auto ran = shelltest::onModal<LoginDialog>([](LoginDialog *d) {
            d->usernameCB()->setEditText(QStringLiteral("admin"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
        });
        bool arriving = false;
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [timer, &arriving] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *fm = qobject_cast<MainWindow *>(top);
                if (!fm || !fm->isVisible() || !fm->dmod().dataset(Kind::Strain)->isActive())
                    continue; // not started yet
                timer->stop();
                timer->deleteLater();
                arriving = !fm->dmod().holdsAllRows();
                ::kill(::getpid(), SIGTERM);
                return;
            }
        });
        timer->start();
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        QVERIFY(arriving);
        QVERIFY(!Connection::isOpen());
        QCOMPARE(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")), QStringLiteral("admin"));
        QVERIFY(w.prompter.shown.isEmpty());
    }

    void typingWhileRowsArriveIsKept()
    {
        BigLab lab;
        auto fm = shelltest::startShell(*lab.dmod, QStringLiteral("admin"), QString(), true);
        QVERIFY(fm);
        QLineEdit *edit = searchEdit(fm.get());
        edit->setFocus();
        edit->clear();
        QVERIFY(!lab.dmod->holdsAllRows());
        const QString typed = QStringLiteral("ura3");
        int typedWhileArriving = 0;
        for (QChar c : typed) {
            typedWhileArriving += lab.dmod->holdsAllRows() ? 0 : 1;
            QTest::keyClick(edit, c.toLatin1());
            QCoreApplication::processEvents(); // a slice of rows between two keys
        }
        QVERIFY(typedWhileArriving > 1);
        QVERIFY(shelltest::waitForRows(*lab.dmod));
        QCOMPARE(edit->text(), typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), typed);
        const QString search = SearchStatements::searchAllColumns(0, 0, typed).join(QLatin1Char('\n'));
        const int found =
            lab.world.scalar(QStringLiteral("SELECT COUNT(*) FROM (\n") + search + QStringLiteral("\n)")).toInt();
        QVERIFY(found > 0);
        QCOMPARE(lab.strains()->recordCount(), found);
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestLoading)
#include "tst_loading.moc"
