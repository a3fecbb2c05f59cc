#include "data/connection.h"
#include "labserver.h"
#include "recordtesting.h"

#include <QApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace brevanta;

namespace
{

const char *kWorkstation = "BREVANTA_WORKSTATION";

// One more workstation, in a process of its own: saves count new strains
// through the strain dialog on the server database, as fast as it can.
int runWorkstation(const QString &path, int count, const QString &tag)
{
    Connection::setCredentials(FirebirdServer::user(), FirebirdServer::password());
    TestWorld world(false);
    DataModule dmod;
    dmod.openDatabase(path);
    dmod.loadData();
    ScriptedContext context;
    RecordWorkflow workflow(dmod, context);
    for (int i = 0; i < count; ++i) {
        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), tag + QString::number(i)}});
        workflow.create(Kind::Strain);
    }
    // A number another station took meanwhile is told; anything else is a failure.
    int failures = 0;
    for (const auto &shown : world.prompter.shown) {
        if (shown.kind == QStringLiteral("message") && shown.text.endsWith(QStringLiteral(" was taken meanwhile.")))
            continue;
        fprintf(stderr, "%s: %s\n", qPrintable(shown.kind), qPrintable(shown.text));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

// Several workstations on one server database saving, editing and deleting
// the same records at once.
class TestLabServerEdits : public QObject
{
    Q_OBJECT

    LabServer m_lab;

    QString newServerDatabase(TestWorld &w)
    {
        Q_UNUSED(w);
        return m_lab.newDatabase();
    }
    static std::unique_ptr<DataModule> secondWorkstation(const QString &path)
    {
        return LabServer::secondWorkstation(path);
    }

private slots:
    void initTestCase()
    {
        if (!m_lab.available())
            QSKIP(qPrintable(m_lab.reason()));
        QVERIFY2(m_lab.start(), qPrintable(m_lab.reason()));
    }

    // Workstations saving new strains at the same moment, many times: every
    // one is stored, with distinct IDs and numbers, and nobody sees an error.
    void simultaneousSaves()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        const int perStation = 25;
        QList<QProcess *> stations;
        for (const QString &tag : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kWorkstation),
                       path + QLatin1Char('|') + QString::number(perStation) + QLatin1Char('|') + tag);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(), {});
            stations << p;
        }
        for (QProcess *p : stations) {
            QVERIFY(p->waitForFinished(240000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        DataModule &d = w.openData();
        Q_UNUSED(d);
        const int total = perStation * stations.size();
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS")).toInt(), total);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM STRAINS")).toInt(), total);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(DISTINCT STRAINNO) FROM STRAINS")).toInt(), total);
        QCOMPARE(w.scalar(QStringLiteral("SELECT MAX(STRAINNO) FROM STRAINS")).toInt(), total);
    }

    // Two workstations, each with its dialog open, saving in turn after both
    // took their key and number: the second one takes the next of each.
    void savesAfterTheOtherTookTheKey()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &first = w.openData();
        std::unique_ptr<DataModule> second = secondWorkstation(path);
        ScriptedContext c1, c2;
        RecordWorkflow w1(first, c1), w2(*second, c2);
        // The second station's dialog opens (number 1 proposed) and, while it
        // is open, the first one saves strain 1.
        c2.scripts << [&](RecordDialog &d) {
            QCOMPARE(d.text(QStringLiteral("STRAINNO")), QStringLiteral("1"));
            c1.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("first")}});
            w1.create(Kind::Strain);
            typeInto(d, QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("second"));
            clickSave(d);
        };
        w2.create(Kind::Strain);
        // The number shown was taken: the second station hears what was stored.
        QCOMPARE(w.prompter.shown.size(), 1);
        QCOMPARE(w.prompter.messages(),
                 QStringList{QStringLiteral("Saved as strain 2: number 1 was taken meanwhile.")});
        QCOMPARE(w.scalar(QStringLiteral("SELECT STRAINNO FROM STRAINS WHERE NAME = 'first'")).toInt(), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT STRAINNO FROM STRAINS WHERE NAME = 'second'")).toInt(), 2);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM STRAINS")).toInt(), 2);
        // A number typed by the user is stored as typed, even when taken.
        c2.scripts << saveWith({{QStringLiteral("STRAINNO"), QStringLiteral("1")},
                                {QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("typed")}});
        w2.create(Kind::Strain);
        QCOMPARE(w.scalar(QStringLiteral("SELECT STRAINNO FROM STRAINS WHERE NAME = 'typed'")).toInt(), 1);
        QCOMPARE(w.prompter.shown.size(), 1);
    }

    // A and B edit the same strain; A saves first. B's save is told which
    // field changed (B's value and A's), nothing is overwritten unasked;
    // "Keep editing" takes A's value into the fields B left alone, and
    // "Overwrite" stores B's entries over A's.
    void lostUpdateTold_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("keep editing") << false;
        QTest::newRow("overwrite") << true;
    }
    void lostUpdateTold()
    {
        QFETCH(bool, overwrite);
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &a = w.openData();
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, COMMENT1, KEYWORD) VALUES "
                              "(1, 'shared', 1, 0, 'old comment', 'old keyword')"));
        a.loadData();
        std::unique_ptr<DataModule> b = secondWorkstation(path);
        ScriptedContext ca, cb;
        RecordWorkflow wa(a, ca), wb(*b, cb);
        QStringList secondShown;
        cb.scripts << [&](RecordDialog &dlg) {
            // A saves its comment while B's dialog is open.
            ca.scripts << saveWith({{QStringLiteral("COMMENT1"), QStringLiteral("A's comment")}});
            wa.editCurrent(Kind::Strain);
            typeInto(dlg, QStringLiteral("KEYWORD"), QStringLiteral("B's keyword"));
            clickSave(dlg);
        };
        if (overwrite) {
            w.prompter.choices << 1;
        } else {
            w.prompter.choices << 0;
            cb.scripts << [&](RecordDialog &dlg) {
                secondShown << dlg.text(QStringLiteral("COMMENT1")) << dlg.text(QStringLiteral("KEYWORD"));
                QCOMPARE(w.scalar(QStringLiteral("SELECT COMMENT1 || '/' || KEYWORD FROM STRAINS")).toString(),
                         QStringLiteral("A's comment/old keyword"));
                clickSave(dlg);
            };
        }
        wb.editCurrent(Kind::Strain);
        QCOMPARE(w.prompter.errors(), QStringList());
        const QList<ScriptedPrompter::Shown> &shown = w.prompter.shown;
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, QStringLiteral("choice"));
        QVERIFY2(shown.first().text.contains(QStringLiteral("Another user changed this record (STRAINS, ID 1)")) &&
                     shown.first().text.contains(
                         QStringLiteral("Comment 1: yours \"old comment\", the other user's \"A's comment\"")) &&
                     !shown.first().text.contains(QStringLiteral("Keyword")),
                 qPrintable(shown.first().text));
        const QString stored = w.scalar(QStringLiteral("SELECT COMMENT1 || '/' || KEYWORD FROM STRAINS")).toString();
        if (overwrite) {
            QCOMPARE(stored, QStringLiteral("old comment/B's keyword"));
        } else {
            QCOMPARE(secondShown, QStringList({QStringLiteral("A's comment"), QStringLiteral("B's keyword")}));
            QCOMPARE(stored, QStringLiteral("A's comment/B's keyword"));
        }
        // A change to a column the dialog does not write (a colour mark) lets the save through unasked.
        cb.scripts << [&](RecordDialog &dlg) {
            w.exec(QStringLiteral("UPDATE STRAINS SET COLOR = 3 WHERE ID = 1"));
            typeInto(dlg, QStringLiteral("GENOTYPE"), QStringLiteral("MATa"));
            clickSave(dlg);
        };
        wb.editCurrent(Kind::Strain);
        QCOMPARE(w.prompter.shown.size(), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT GENOTYPE || '/' || COLOR FROM STRAINS")).toString(),
                 QStringLiteral("MATa/3"));
    }

    // B's grid does not show A's saved change yet: B's edit dialog opens on
    // the row as stored, so B's save keeps A's change without a question.
    void staleGridOpensStoredRow()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &a = w.openData();
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, COMMENT1, KEYWORD) VALUES "
                              "(1, 'shared', 1, 0, 'old comment', 'old keyword')"));
        a.loadData();
        std::unique_ptr<DataModule> b = secondWorkstation(path);
        ScriptedContext ca, cb;
        RecordWorkflow wa(a, ca), wb(*b, cb);
        ca.scripts << saveWith({{QStringLiteral("COMMENT1"), QStringLiteral("A's comment")}});
        wa.editCurrent(Kind::Strain);
        QString shown;
        cb.scripts << [&](RecordDialog &dlg) {
            shown = dlg.text(QStringLiteral("COMMENT1"));
            typeInto(dlg, QStringLiteral("KEYWORD"), QStringLiteral("B's keyword"));
            clickSave(dlg);
        };
        wb.editCurrent(Kind::Strain);
        QCOMPARE(shown, QStringLiteral("A's comment"));
        QCOMPARE(w.prompter.shown.size(), 0);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COMMENT1 || '/' || KEYWORD FROM STRAINS")).toString(),
                 QStringLiteral("A's comment/B's keyword"));
    }

    // A's delete question is up while B changes the row: A is shown the
    // change and asked again; "No" keeps the row, "Yes" deletes it.
    void deleteOfChangedRow_data()
    {
        QTest::addColumn<bool>("stillDelete");
        QTest::newRow("kept") << false;
        QTest::newRow("deleted") << true;
    }
    void deleteOfChangedRow()
    {
        QFETCH(bool, stillDelete);
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &a = w.openData();
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, COMMENT1) VALUES "
                              "(1, 'shared', 1, 0, 'old comment')"));
        a.loadData();
        std::unique_ptr<DataModule> b = secondWorkstation(path);
        ScriptedContext ca, cb;
        RecordWorkflow wa(a, ca), wb(*b, cb);
        w.prompter.answers << true << stillDelete;
        bool changed = false;
        w.prompter.onShown = [&](const ScriptedPrompter::Shown &shown) {
            if (shown.kind != QStringLiteral("question") || changed)
                return;
            changed = true;
            cb.scripts << saveWith({{QStringLiteral("COMMENT1"), QStringLiteral("B's comment")}});
            wb.editCurrent(Kind::Strain);
        };
        wa.remove(Kind::Strain);
        const QStringList asked = w.prompter.questions();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(1).contains(QStringLiteral("Another user changed this record (STRAINS, ID 1)")) &&
                     asked.at(1).contains(QStringLiteral("Comment 1: was \"old comment\", now \"B's comment\"")),
                 qPrintable(asked.at(1)));
        QCOMPARE(w.prompter.errors(), QStringList());
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS")).toInt(), stillDelete ? 0 : 1);
        // An unchanged row goes at the first "Yes".
        if (!stillDelete) {
            w.prompter.answers << true;
            wa.remove(Kind::Strain);
            QCOMPARE(w.prompter.questions().size(), 3);
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS")).toInt(), 0);
        }
    }

    // Both edit the same row: the second waits for the first, then hears
    // plainly that the record changed, and the dialog keeps its entries.
    void sameRowEditedByBoth()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &d = w.openData();
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID) VALUES (1, 'original', 1, 0)"));
        d.loadData();
        ScriptedContext context;
        RecordWorkflow workflow(d, context);

        // The other workstation: its change is written but not yet committed
        // when this one saves; it commits once this one's update waits.
        std::atomic<bool> updated{false}, failed{false};
        std::thread other([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("other"));
                db.setDatabaseName(path);
                db.setUserName(FirebirdServer::user());
                db.setPassword(FirebirdServer::password());
                if (!db.open() || !db.transaction()) {
                    failed = true;
                    updated = true;
                    return;
                }
                QSqlQuery q(db);
                failed = !q.exec(QStringLiteral("UPDATE STRAINS SET NAME = 'theirs' WHERE ID = 1"));
                updated = true;
                // A connection of its own sees the monitoring tables anew at each statement.
                QSqlDatabase watch = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("watch"));
                watch.setDatabaseName(path);
                watch.setUserName(FirebirdServer::user());
                watch.setPassword(FirebirdServer::password());
                watch.open();
                QSqlQuery waiting(watch);
                for (int i = 0; i < 1200; ++i) {
                    waiting.exec(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                                "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT "
                                                "CONTAINING 'UPDATE STRAINS'"));
                    if (waiting.next() && waiting.value(0).toInt() > 0)
                        break;
                    waiting.finish();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                waiting.finish();
                waiting = QSqlQuery();
                watch.close();
                q.finish();
                db.commit();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("watch"));
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        });
        while (!updated)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QVERIFY(!failed);

        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("mine")},
                                     {QStringLiteral("GENOTYPE"), QStringLiteral("MATa his3")}});
        QString keptName, keptGenotype;
        context.scripts << [&](RecordDialog &dlg) {
            keptName = dlg.text(QStringLiteral("STRAINNAMEEDIT"));
            keptGenotype = dlg.text(QStringLiteral("GENOTYPE"));
            clickCancel(dlg);
        };
        workflow.editCurrent(Kind::Strain);
        other.join();
        QCOMPARE(w.prompter.errors().size(), 1);
        QVERIFY2(w.prompter.errors().first().contains(QStringLiteral("Another user changed or deleted this record "
                                                                     "(STRAINS, ID 1)")),
                 qPrintable(w.prompter.errors().first()));
        QCOMPARE(keptName, QStringLiteral("mine"));
        QCOMPARE(keptGenotype, QStringLiteral("MATa his3"));
        // The other change is there, not overwritten behind anyone's back.
        QCOMPARE(w.scalar(QStringLiteral("SELECT NAME FROM STRAINS WHERE ID = 1")).toString(),
                 QStringLiteral("theirs"));

        // Saving again stores this one's entries over it, as the message says.
        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("mine again")}});
        d.reload(Kind::Strain);
        workflow.editCurrent(Kind::Strain);
        QCOMPARE(w.scalar(QStringLiteral("SELECT NAME FROM STRAINS WHERE ID = 1")).toString(),
                 QStringLiteral("mine again"));
    }

    // One deletes the row the other is editing: the save says so and keeps
    // the entries; nothing is reported as saved.
    void rowDeletedWhileEdited()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &d = w.openData();
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID) VALUES (1, 'doomed', 1, 0)"));
        d.loadData();
        std::unique_ptr<DataModule> second = secondWorkstation(path);
        ScriptedContext c1, c2;
        c2.rights = 0;
        RecordWorkflow w1(d, c1), w2(*second, c2);
        QString kept;
        c1.scripts << [&](RecordDialog &dlg) {
            typeInto(dlg, QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("still wanted"));
            w.prompter.answers << true; // the other one's "delete?"
            w2.remove(Kind::Strain);
            clickSave(dlg);
        };
        c1.scripts << [&](RecordDialog &dlg) {
            kept = dlg.text(QStringLiteral("STRAINNAMEEDIT"));
            clickCancel(dlg);
        };
        w1.editCurrent(Kind::Strain);
        QCOMPARE(w.prompter.errors().size(), 1);
        QVERIFY2(w.prompter.errors().first().contains(QStringLiteral("no longer exists")),
                 qPrintable(w.prompter.errors().first()));
        QCOMPARE(kept, QStringLiteral("still wanted"));
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS")).toInt(), 0);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString station = qEnvironmentVariable(kWorkstation);
    if (!station.isEmpty()) {
        const QStringList parts = station.split(QLatin1Char('|'));
        return runWorkstation(parts.value(0), parts.value(1).toInt(), parts.value(2));
    }
    TestLabServerEdits test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_labserver_edits.moc"
