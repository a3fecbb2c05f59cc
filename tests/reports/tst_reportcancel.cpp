// Long report output shows its progress page by page and stops on Cancel,
// leaving no file behind (and an older file of the name as it was).

#include "data/datamodule.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"
#include "reports/reportlayout.h"
#include "testworld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;

class TestReportCancel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    static constexpr int kStrains = 3000;

    // The overview PDF of every strain, written to file with the user
    // pressing Cancel at page cancelAt (0: never).
    ReportCommands::Run exportOverview(const QString &file, int cancelAt)
    {
        ReportCommands commands(*m_dmod, {});
        m_world->prompter.clear();
        m_world->prompter.progressTitles.clear();
        m_world->prompter.progressSteps = 0;
        m_world->prompter.cancelProgressAt = cancelAt;
        m_world->prompter.exportAnswers = {Prompter::ExportOptions()};
        m_world->prompter.fileAnswers = {file};
        ReportCommand c;
        c.menu = printMenuIndex(*printMenuFor(Kind::Strain, false));
        c.output = ReportOutput::Pdf;
        commands.run(c);
        return commands.lastRun();
    }

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        m_world->exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                                     "WHILE (i <= %1) DO BEGIN "
                                     "INSERT INTO STRAINS (ID, NAME, STRAINNO, GENOTYPE) "
                                     "VALUES (:i, 'strain ' || :i, :i, 'MATa his3 leu2 ura3'); i = i + 1; END END")
                          .arg(kStrains));
        m_dmod->loadData();
    }
    void cleanupTestCase() { m_world.reset(); }

    void cancelAtPageTen_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("new file") << false;
        QTest::newRow("over an older file") << true;
    }
    void cancelAtPageTen()
    {
        QFETCH(bool, oldFile);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("overview.pdf"));
        if (oldFile) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the older file");
        }
        const ReportCommands::Run run = exportOverview(file, 10);
        QVERIFY(run.pages > 10);
        QVERIFY(run.cancelled);
        QCOMPARE(m_world->prompter.progressTitles, QStringList{QStringLiteral("Exporting to PDF")});
        QCOMPARE(m_world->prompter.progressSteps, 10); // stopped at once
        // No message: the user knows they stopped it.
        QCOMPARE(m_world->prompter.errors(), QStringList());
        QCOMPARE(m_world->prompter.messages(), QStringList());
        // No file, no part of one; an older file is as it was.
        if (oldFile) {
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("overview.pdf")});
            QFile old(file);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("the older file"));
        } else {
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // Without Cancel, every page is told and the file is complete.
    void progressOfEveryPage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("overview.pdf"));
        const ReportCommands::Run run = exportOverview(file, 0);
        QVERIFY(!run.cancelled);
        QCOMPARE(m_world->prompter.progressSteps, run.pages);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("overview.pdf")});
    }
};

QTEST_MAIN(TestReportCancel)
#include "tst_reportcancel.moc"
