#include "attachments/attachmentstore.h"
#include "browse/markstatements.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "fbserver.h"
#include "recordtesting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <thread>

using namespace brevanta;

namespace
{

const char *kWorkstation = "BREVANTA_WORKSTATION";

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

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

// The rows of every table, in key order, as text: two databases with the same
// picture hold the same data.
QString picture(const QSqlDatabase &db)
{
    QString out;
    for (const char *table :
         {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY", "SPECIES", "LOCATIONS", "SELECTION", "USERACCOUNT"}) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table))))
            return q.lastError().text();
        out += QLatin1String(table) + QLatin1Char('\n');
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c).toString();
            out += values.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

// A lab on a Firebird server: the program's connection, several
// workstations saving and editing at once, a lost server, the online copy.
class TestLabServer : public QObject
{
    Q_OBJECT

    FirebirdServer *m_server = nullptr;
    int m_databases = 0;

    // A fresh lab database on the server; the settings of w name it with the
    // stored user and password.
    QString newServerDatabase(TestWorld &w, const QString &form = QStringLiteral("port"))
    {
        Connection::setCredentials(FirebirdServer::user(), FirebirdServer::password());
        const QString name = QStringLiteral("lab%1.fdb").arg(++m_databases);
        const QString path = form == QStringLiteral("host") ? m_server->hostPath(name) : m_server->portPath(name);
        createDatabase(path, false);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), path);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("User"), FirebirdServer::user());
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Password"), FirebirdServer::password());
        Q_UNUSED(w);
        return path;
    }

    // A second workstation in this process: its own data module and connection.
    static std::unique_ptr<DataModule> secondWorkstation(const QString &path)
    {
        auto d = std::make_unique<DataModule>();
        d->setConnectionName(QStringLiteral("workstation2"));
        d->openDatabase(path);
        d->loadData();
        return d;
    }

private slots:
    void initTestCase()
    {
        m_server = new FirebirdServer;
        if (!m_server->available())
            QSKIP(qPrintable(m_server->reason()));
        QVERIFY2(m_server->start(), qPrintable(m_server->reason()));
    }
    void cleanupTestCase()
    {
        delete m_server;
        m_server = nullptr;
    }

    // host:path, host/port:path and host:alias open as they stand, with the
    // user and password of the settings file.
    void opensServerForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("host:path") << "host";
        QTest::newRow("host/port:path") << "port";
        QTest::newRow("host:alias") << "alias";
    }
    void opensServerForms()
    {
        QFETCH(QString, form);
        TestWorld w(false);
        QString path;
        if (form == QStringLiteral("alias")) {
            Connection::setCredentials(FirebirdServer::user(), FirebirdServer::password());
            path = QStringLiteral("localhost:lab");
            if (!QFileInfo::exists(m_server->aliasTarget()))
                createDatabase(path, false);
            writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), path);
            writeStringSetting(QStringLiteral("Database"), QStringLiteral("User"), FirebirdServer::user());
            writeStringSetting(QStringLiteral("Database"), QStringLiteral("Password"), FirebirdServer::password());
        } else {
            path = newServerDatabase(w, form);
        }
        Connection::setCredentials(QString(), QString());
        DataModule &d = w.openData();
        QCOMPARE(d.databasePath(), path);
        QCOMPARE(d.dataset(Kind::User)->fieldValue(QStringLiteral("NAME")).toString(), QStringLiteral("admin"));
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), path);
    }

    // Without a stored user and password start-up asks once, the password
    // masked; a refused password is said plainly.
    void credentials_data()
    {
        QTest::addColumn<QStringList>("stored"); // user, password; "<none>" for a missing key
        QTest::addColumn<QStringList>("typed");  // answers to the prompts, in order
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("error"); // part of the one error shown, "" for none
        QTest::newRow("both asked") << texts({"<none>", "<none>"}) << texts({"SYSDBA", "labkey"}) << true << 2 << "";
        QTest::newRow("password asked") << texts({"SYSDBA", "<none>"}) << texts({"labkey"}) << true << 1 << "";
        QTest::newRow("stored wrong password")
            << texts({"SYSDBA", "wrong"}) << QStringList{} << false << 0 << "refused the user \"SYSDBA\"";
        QTest::newRow("typed wrong, then right")
            << texts({"<none>", "<none>"}) << texts({"SYSDBA", "wrong", "SYSDBA", "labkey"}) << true << 4
            << "refused the user name or password";
        QTest::newRow("prompt cancelled") << texts({"<none>", "<none>"}) << QStringList{} << false << 1 << "";
    }
    void credentials()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, typed);
        QFETCH(bool, opens);
        QFETCH(int, prompts);
        QFETCH(QString, error);
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        SettingsFile &ini = settings();
        QStringList lines;
        {
            QFile f(ini.path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                if (!line.startsWith(QStringLiteral("User=")) && !line.startsWith(QStringLiteral("Password=")))
                    lines << line;
        }
        {
            QFile f(ini.path());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join(QLatin1Char('\n')).toUtf8());
        }
        if (stored[0] != QStringLiteral("<none>"))
            writeStringSetting(QStringLiteral("Database"), QStringLiteral("User"), stored[0]);
        if (stored[1] != QStringLiteral("<none>"))
            writeStringSetting(QStringLiteral("Database"), QStringLiteral("Password"), stored[1]);
        Connection::setCredentials(QString(), QString());
        for (const QString &t : typed)
            w.prompter.textAnswers << t;
        DataModule d;
        QCOMPARE(d.openAtStart(w.prompter), opens);
        QCOMPARE(w.prompter.texts(QStringLiteral("prompt")).size(), prompts);
        if (error.isEmpty()) {
            QCOMPARE(w.prompter.errors(), QStringList());
        } else {
            QCOMPARE(w.prompter.errors().size(), 1);
            QVERIFY2(w.prompter.errors().first().contains(error), qPrintable(w.prompter.errors().first()));
        }
        if (opens) {
            d.loadData();
            QCOMPARE(d.dataset(Kind::User)->recordCount(), 1);
        }
        // Typed credentials are not written to the settings file.
        QCOMPARE(settings().contains(QStringLiteral("Database"), QStringLiteral("Password")),
                 stored[1] != QStringLiteral("<none>"));
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), path);
    }

    // A typed password goes into the settings file only with "Remember"
    // ticked, and the file is then readable by its owner only.
    void rememberedPassword_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("Remember ticked") << true;
        QTest::newRow("not ticked") << false;
    }
    void rememberedPassword()
    {
        QFETCH(bool, remember);
        TestWorld w(false);
        newServerDatabase(w);
        SettingsFile &ini = settings();
        {
            QFile f(ini.path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QStringList lines;
            for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                if (!line.startsWith(QStringLiteral("Password=")))
                    lines << line;
            f.close();
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join(QLatin1Char('\n')).toUtf8());
        }
        QVERIFY(QFile::setPermissions(ini.path(), QFile::permissions(ini.path()) | QFileDevice::ReadOther));
        Connection::setCredentials(QString(), QString());
        w.prompter.textAnswers << FirebirdServer::password();
        w.prompter.rememberAnswers << remember;
        DataModule d;
        QVERIFY(d.openAtStart(w.prompter));
        QCOMPARE(w.prompter.texts(QStringLiteral("prompt")).size(), 1);
        QCOMPARE(settings().contains(QStringLiteral("Database"), QStringLiteral("Password")), remember);
        const QFileDevice::Permissions others =
            QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QCOMPARE(bool(QFile::permissions(ini.path()) & others), !remember);
        if (remember)
            QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Password")),
                     FirebirdServer::password());
    }

    // A lab user with rights on the nine tables and nothing else saves,
    // marks and reads; the change counters move for it too.
    void labUserWithTableRightsOnly()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        {
            DataModule &owner = w.openData();
            Q_UNUSED(owner);
            w.exec(QStringLiteral("CREATE OR ALTER USER LABMATE PASSWORD 'mate' USING PLUGIN Srp"));
            for (const char *table : {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY", "SPECIES", "LOCATIONS",
                                      "SELECTION", "USERACCOUNT"})
                w.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO USER LABMATE")
                           .arg(QLatin1String(table)));
            w.closeData();
        }
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("User"), QStringLiteral("LABMATE"));
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Password"), QStringLiteral("mate"));
        DataModule d;
        QVERIFY(d.openAtStart(w.prompter));
        d.loadData();
        ScriptedContext context;
        RecordWorkflow workflow(d, context);
        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("by the lab user")}});
        workflow.create(Kind::Strain);
        QCOMPARE(w.prompter.errors(), QStringList());
        ClientDataset &strains = *d.dataset(Kind::Strain);
        QCOMPARE(strains.recordCount(), 1);
        const int id = strains.value(0, QStringLiteral("ID")).toInt();
        MarkStatements::markRows(d, Kind::Strain, {id}, 2);
        QCOMPARE(strains.lastRefreshPath(), ClientDataset::RefreshPath::Kept);
        QCOMPARE(strains.value(0, QStringLiteral("COLOR")).toInt(), 2);
        QCOMPARE(strains.value(0, QStringLiteral("NAME")).toString(), QStringLiteral("by the lab user"));
        // The change log takes the lab user's writes through the triggers:
        // as its database user, then as the account named at log-in.
        d.setAccountName(QStringLiteral("mate at the bench"));
        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("renamed")}});
        workflow.editCurrent(Kind::Strain);
        QCOMPARE(w.prompter.errors(), QStringList());
        QSqlQuery log(Connection::database());
        QVERIFY2(log.exec(QStringLiteral("SELECT ACTION, ACCOUNT FROM CHANGELOG WHERE TABLENAME = 'STRAINS' AND "
                                         "RECORDID = %1 ORDER BY ID")
                              .arg(id)),
                 qPrintable(log.lastError().text()));
        QStringList entries;
        while (log.next())
            entries << log.value(0).toString().trimmed() + QLatin1Char(' ') + log.value(1).toString().trimmed();
        QCOMPARE(entries, texts({"I LABMATE", "U mate at the bench"}));
        // Files too: the lab user keeps one with the strain, opens it, and
        // deleting the strain deletes it (the trigger works for that user).
        const QString file = w.folder() + QStringLiteral("map.gb");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(200000, 'g'));
        }
        AttachmentStore store(d);
        store.add(Kind::Strain, id, file);
        QFile copy(store.temporaryCopy(store.list(Kind::Strain, id).value(0)));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray(200000, 'g'));
        w.prompter.answers << true << true;
        workflow.remove(Kind::Strain);
        QCOMPARE(w.prompter.errors(), QStringList());
        QCOMPARE(strains.recordCount(), 0);
        QCOMPARE(store.count(Kind::Strain, id), 0);
        Connection::close();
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

    // The server stops while a dialog is open: one plain message with the
    // offer to connect again, the entries kept; after the server is back the
    // save goes through.
    void serverStoppedWhileDialogOpen()
    {
        TestWorld w(false);
        newServerDatabase(w);
        DataModule &d = w.openData();
        ScriptedContext context;
        RecordWorkflow workflow(d, context);
        context.scripts << [&](RecordDialog &dlg) {
            typeInto(dlg, QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("typed while down"));
            typeInto(dlg, QStringLiteral("GENOTYPE"), QStringLiteral("MATalpha"));
            m_server->stop();
            clickSave(dlg);
        };
        // The entries as the dialog shows them each time it comes back: after
        // the declined offer (saved again, still down), and after the
        // accepted one, when the server is back (saved).
        QStringList kept;
        for (int i = 0; i < 2; ++i)
            context.scripts << [&](RecordDialog &dlg) {
                kept << dlg.text(QStringLiteral("STRAINNAMEEDIT")) + QLatin1Char('/') +
                            dlg.text(QStringLiteral("GENOTYPE"));
                clickSave(dlg);
            };
        // The first offer is declined while the server is down; the second,
        // after it is back, connects.
        w.prompter.answers << false << true;
        int questions = 0;
        w.prompter.onShown = [&](const ScriptedPrompter::Shown &shown) {
            if (shown.kind == QStringLiteral("question") && ++questions == 2)
                QVERIFY(m_server->start());
        };
        workflow.create(Kind::Strain);
        if (!m_server->running())
            QVERIFY(m_server->start());
        QCOMPARE(kept, QStringList(2, QStringLiteral("typed while down/MATalpha")));
        // One plain offer per failed save, never the engine's text in an error box.
        const QStringList asked = w.prompter.questions();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.first().contains(QStringLiteral("connection to the database")) &&
                     asked.first().contains(QStringLiteral("Your entries are kept")),
                 qPrintable(asked.join(QLatin1Char('\n'))));
        QCOMPARE(w.prompter.errors(), QStringList());
        QCOMPARE(w.scalar(QStringLiteral("SELECT NAME FROM STRAINS")).toString(), QStringLiteral("typed while down"));
    }

    // The offer to connect again is taken while the server is still down:
    // the connection stays a lost one, so the next "Save" offers again, and
    // once the server is back the dialog's entries are stored.
    void reconnectFailsThenSaves()
    {
        TestWorld w(false);
        newServerDatabase(w);
        DataModule &d = w.openData();
        ScriptedContext context;
        RecordWorkflow workflow(d, context);
        context.scripts << [&](RecordDialog &dlg) {
            typeInto(dlg, QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("typed while down"));
            m_server->stop();
            clickSave(dlg);
        };
        QStringList kept;
        for (int i = 0; i < 2; ++i)
            context.scripts << [&](RecordDialog &dlg) {
                kept << dlg.text(QStringLiteral("STRAINNAMEEDIT"));
                clickSave(dlg);
            };
        w.prompter.answers << true << true;
        int questions = 0;
        w.prompter.onShown = [&](const ScriptedPrompter::Shown &shown) {
            if (shown.kind == QStringLiteral("question") && ++questions == 2)
                QVERIFY(m_server->start());
        };
        workflow.create(Kind::Strain);
        if (!m_server->running())
            QVERIFY(m_server->start());
        QCOMPARE(kept, QStringList(2, QStringLiteral("typed while down")));
        QCOMPARE(questions, 2);
        const QStringList errors = w.prompter.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("cannot connect to")), qPrintable(errors.first()));
        QCOMPARE(w.scalar(QStringLiteral("SELECT NAME FROM STRAINS")).toString(), QStringLiteral("typed while down"));
        // Work goes on without a question.
        w.prompter.onShown = nullptr;
        context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("after")}});
        workflow.create(Kind::Strain);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS")).toInt(), 2);
        QCOMPARE(w.prompter.questions().size(), 2);
    }

    // "Make a copy.." of a server database is the server's online backup,
    // restored here into a file with the same data.
    void onlineCopy()
    {
        TestWorld w(false);
        const QString path = newServerDatabase(w);
        DataModule &d = w.openData();
        for (int i = 1; i <= 40; ++i)
            w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, GENOTYPE) VALUES "
                                  "(%1, 'strain %1', %1, 1, 'geno ÄÖü %1')")
                       .arg(i));
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'S. cerevisiae')"));
        const QString file = w.folder() + QStringLiteral("trace.ab1");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 100000; ++i)
                f.write(QByteArray::number(i));
        }
        AttachmentStore(d).add(Kind::Strain, 40, file);
        const QString kept = QStringLiteral("SELECT FILENAME, FILESIZE, HASH(CONTENT) FROM ATTACHMENTS");
        const QString target = w.folder() + QStringLiteral("copy.fdb");
        w.prompter.answers << true;
        w.prompter.fileAnswers << target;
        d.copyDatabase(w.prompter);
        QCOMPARE(w.prompter.errors(), QStringList());
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".fbk.part")));
        const QString onServer = picture(Connection::database());
        QString inCopy;
        {
            QSqlDatabase copy = Connection::openExtra(QStringLiteral("copy"), target);
            inCopy = picture(copy);
            // The files go with the copy, byte for byte.
            QSqlQuery a(copy), b(Connection::database());
            QVERIFY(a.exec(kept) && a.next() && b.exec(kept) && b.next());
            QCOMPARE(a.value(0).toString(), QStringLiteral("trace.ab1"));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(a.value(i).toString(), b.value(i).toString());
            a.finish();
            copy.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        QVERIFY(onServer.contains(QStringLiteral("geno ÄÖü 40")));
        QCOMPARE(inCopy, onServer);
        // Work goes on while and after the copy is made.
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (41, 'after')"));
        Q_UNUSED(path);
    }
};

int main(int argc, char **argv)
{
    const QString station = qEnvironmentVariable(kWorkstation);
    if (!station.isEmpty()) {
        QApplication app(argc, argv);
        const QStringList parts = station.split(QLatin1Char('|'));
        return runWorkstation(parts.value(0), parts.value(1).toInt(), parts.value(2));
    }
    QApplication app(argc, argv);
    TestLabServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_labserver.moc"
