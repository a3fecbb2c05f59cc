#include "attachments/attachmentstore.h"
#include "browse/markstatements.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "labserver.h"
#include "recordtesting.h"

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace brevanta;

namespace
{

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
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

// A lab on a Firebird server: the program's connection and its user, a lost
// server, the online copy (several workstations editing at once:
// tst_labserver_edits; following each other's changes: tst_labserver_events).
class TestLabServer : public QObject
{
    Q_OBJECT

    LabServer m_lab;
    FirebirdServer *m_server = &m_lab.server();

    QString newServerDatabase(TestWorld &w, const QString &form = QStringLiteral("port"))
    {
        Q_UNUSED(w);
        return m_lab.newDatabase(form);
    }

private slots:
    void initTestCase()
    {
        if (!m_lab.available())
            QSKIP(qPrintable(m_lab.reason()));
        QVERIFY2(m_lab.start(), qPrintable(m_lab.reason()));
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
    QApplication app(argc, argv);
    TestLabServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_labserver.moc"
