#include "core/errors.h"
#include "core/filecopy.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "data/statementquery.h"
#include "testworld.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <unistd.h>

using namespace brevanta;

// The database file as a whole: copy, change, and what start-up does with a
// file that is missing or cannot be used.
class TestDatabaseFile : public QObject
{
    Q_OBJECT

    static int countIn(const QString &path, const QString &sql)
    {
        QSqlDatabase db = Connection::openExtra(QStringLiteral("peek"), path);
        int n = -1;
        {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return n;
    }

private slots:
    void copyDialogAnswers_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("file"); // "<cancel>" for a cancelled dialog
        QTest::addColumn<QString>("message");
        QTest::newRow("No") << false << ""
                            << "";
        QTest::newRow("cancelled") << true << "<cancel>"
                                   << "Save file was cancelled";
        QTest::newRow("empty name") << true << ""
                                    << "Invalid filename.";
    }
    void copyDialogAnswers()
    {
        QFETCH(bool, yes);
        QFETCH(QString, file);
        QFETCH(QString, message);
        TestWorld w;
        DataModule &d = w.openData();
        w.prompter.answers << yes;
        if (file != QStringLiteral("<cancel>"))
            w.prompter.fileAnswers << file;
        d.copyDatabase(w.prompter);
        QCOMPARE(w.prompter.questions(), QStringList{QStringLiteral("Do you want to make a copy of the database?")});
        QCOMPARE(w.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (yes) {
            const Prompter::FileDialog &dlg = w.prompter.fileDialogs.first();
            QCOMPARE(dlg.title, QStringLiteral("Specify where you want the copy saved.."));
            QCOMPARE(dlg.filter, QStringLiteral("Brevanta database|*.fdb"));
            QCOMPARE(dlg.defaultSuffix, QStringLiteral("fdb"));
        }
    }

    void copyTakesTheDatabaseInUse()
    {
        TestWorld w;
        // The database in use is not the default file.
        const QString inUse = w.folder() + QStringLiteral("lab.fdb");
        QVERIFY(QFile::rename(w.dbPath(), inUse));
        createDatabase(w.dbPath(), false);
        WriteStrToIni(QStringLiteral("Database"), QStringLiteral("Path"), inUse);
        DataModule &d = w.openData();
        QCOMPARE(d.databasePath(), inUse);
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (1, 'just typed')"));

        const QString target = w.folder() + QStringLiteral("copy.fdb");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file of that name is replaced");
        old.close();
        w.prompter.answers << true;
        w.prompter.fileAnswers << target;
        d.copyDatabase(w.prompter);
        QVERIFY2(w.prompter.errors().isEmpty(), qPrintable(w.prompter.errors().join(QLatin1Char('\n'))));
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));

        // The program goes on working on its database after the copy.
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (2, 'after copy')"));
        d.reload(Kind::Strain);
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), 2);
        QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE NAME = 'just typed'")), 1);
        QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM STRAINS")), 1);
    }

    void failedCopyIsReported()
    {
        TestWorld w;
        DataModule &d = w.openData();
        const QString target = w.folder() + QStringLiteral("no/such/folder/copy.fdb");
        w.prompter.answers << true;
        w.prompter.fileAnswers << target;
        try {
            d.copyDatabase(w.prompter);
            QFAIL("a failed copy was silent");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("copy.fdb")), qPrintable(e.message()));
        }
        // The connection is back.
        d.reload(Kind::User);
        QCOMPARE(d.dataset(Kind::User)->recordCount(), 1);
        // Copying onto the file in use is refused, not attempted.
        w.prompter.answers << true;
        w.prompter.fileAnswers << w.dbPath();
        QVERIFY_THROWS_EXCEPTION(AppError, d.copyDatabase(w.prompter));
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM USERACCOUNT")).toInt(), 1);
    }

    // A copy that fails says why, naming the file, never "Unknown error".
    void copyFailureGivesTheReason_data()
    {
        QTest::addColumn<QString>("target"); // $ the world's folder
        QTest::addColumn<QStringList>("said");
        QTest::newRow("target folder missing")
            << "$no/such/folder/copy.fdb"
            << QStringList{QStringLiteral("folder"), QStringLiteral("no/such/folder"),
                           QStringLiteral("does not exist")};
        QTest::newRow("target folder is a file")
            << "$plain.txt/copy.fdb" << QStringList{QStringLiteral("plain.txt"), QStringLiteral("is not a folder")};
    }
    void copyFailureGivesTheReason()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, said);
        TestWorld w;
        DataModule &d = w.openData();
        QFile plain(w.folder() + QStringLiteral("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        target.replace(QLatin1Char('$'), w.folder());
        w.prompter.answers << true;
        w.prompter.fileAnswers << target;
        QString message;
        try {
            d.copyDatabase(w.prompter);
        } catch (const AppError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QStringLiteral("copy.fdb")), qPrintable(message));
        for (const QString &part : said)
            QVERIFY2(message.contains(part), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Unknown error"), Qt::CaseInsensitive), qPrintable(message));
        d.reload(Kind::User); // the connection is back
        QCOMPARE(d.dataset(Kind::User)->recordCount(), 1);
    }

    // The copy itself: an unreadable source and a full disk name their file
    // and the system's reason; nothing half written stays behind.
    void fileCopyReasons()
    {
        TestWorld w(false);
        const QString source = w.folder() + QStringLiteral("source.bin");
        QFile src(source);
        QVERIFY(src.open(QIODevice::WriteOnly));
        src.write(QByteArray(3 << 20, 'x'));
        src.close();

        const QString missing = w.folder() + QStringLiteral("missing.fdb");
        try {
            copyFile(missing, w.folder() + QStringLiteral("out.fdb"));
            QFAIL("an unreadable source was copied");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("missing.fdb")) &&
                         e.message().contains(QStringLiteral("cannot be read")),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(w.folder() + QStringLiteral("out.fdb")));

        if (QFileInfo(QStringLiteral("/dev/full")).isWritable()) {
            try {
                copyFile(source, QStringLiteral("/dev/full"), QStringLiteral("/media/stick/copy.fdb"));
                QFAIL("a copy onto a full disk was reported as done");
            } catch (const AppError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("/media/stick/copy.fdb")), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("No space left on device")), qPrintable(e.message()));
            }
        }

        copyFile(source, w.folder() + QStringLiteral("fine.bin"));
        QCOMPARE(QFileInfo(w.folder() + QStringLiteral("fine.bin")).size(), qint64(3 << 20));
    }

    void changeDatabase()
    {
        TestWorld w;
        DataModule &d = w.openData();
        d.changeDatabase(w.prompter); // cancelled: silent
        QVERIFY(w.prompter.messages().isEmpty());
        QCOMPARE(w.prompter.fileDialogs.last().title, QStringLiteral("Change database"));

        const QString other = w.folder() + QStringLiteral("other.fdb");
        createDatabase(other, false);
        w.prompter.fileAnswers << other;
        d.changeDatabase(w.prompter);
        QCOMPARE(w.prompter.messages(), QStringList{QStringLiteral("Please restart Brevanta to load new database.")});
        QCOMPARE(ReadStrFromIni(QStringLiteral("Database"), QStringLiteral("Path")), other);
        // Work goes on in the old file until the next start.
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'old file')"));
        QCOMPARE(d.databasePath(), w.dbPath());
        DataModule &again = w.openData();
        QCOMPARE(again.databasePath(), other);
    }

    void missingDatabaseAtStart_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("create it") << true;
        QTest::newRow("end the program") << false;
    }
    void missingDatabaseAtStart()
    {
        QFETCH(bool, create);
        TestWorld w(false);
        w.prompter.answers << create;
        DataModule d;
        QCOMPARE(d.openAtStart(w.prompter), create);
        QCOMPARE(w.prompter.questions().size(), 1);
        QVERIFY2(w.prompter.questions().first().contains(w.dbPath()), qPrintable(w.prompter.questions().first()));
        QCOMPARE(QFile::exists(w.dbPath()), create);
        if (create) {
            d.loadData();
            QCOMPARE(d.dataset(Kind::User)->fieldValue(QStringLiteral("NAME")).toString(), QStringLiteral("admin"));
        }
    }

    void unusableDatabaseAtStart_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("words");
        QTest::newRow("not a database") << "foreign"
                                        << "not a Brevanta (Firebird) database";
        QTest::newRow("empty file") << "empty"
                                    << "not a Brevanta (Firebird) database";
        QTest::newRow("no permission") << "unreadable"
                                       << "no permission";
        QTest::newRow("held by another program") << "locked"
                                                 << "in use by another running Brevanta";
    }
    void unusableDatabaseAtStart()
    {
        QFETCH(QString, what);
        QFETCH(QString, words);
        TestWorld w(what == QStringLiteral("locked") || what == QStringLiteral("unreadable"));
        QProcess holder;
        if (what == QStringLiteral("foreign") || what == QStringLiteral("empty")) {
            QFile f(w.dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (what == QStringLiteral("foreign"))
                f.write(QByteArray("Name;Genotype\nBY4741;MATa his3\n").repeated(400));
        } else if (what == QStringLiteral("unreadable")) {
            if (::geteuid() == 0)
                QSKIP("root reads any file");
            QFile::setPermissions(w.dbPath(), QFile::WriteOwner);
        } else {
            // Another process holds the file open through its own engine.
            holder.start(QStringLiteral("isql-fb"),
                         {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("sysdba"), w.dbPath()});
            QVERIFY(holder.waitForStarted());
            holder.write("SELECT COUNT(*) FROM USERACCOUNT;\n");
            QVERIFY(holder.waitForReadyRead(10000));
        }
        WriteStrToIni(QStringLiteral("Database"), QStringLiteral("Path"), w.dbPath());
        const QByteArray before = [&] {
            QFile f(w.dbPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        {
            DataModule d;
            QVERIFY(!d.openAtStart(w.prompter));
        }
        QCOMPARE(w.prompter.errors().size(), 1);
        const QString text = w.prompter.errors().first();
        QVERIFY2(text.contains(w.dbPath()), qPrintable(text));
        QVERIFY2(text.contains(words), qPrintable(text));
        QVERIFY(w.prompter.questions().isEmpty());
        if (what != QStringLiteral("unreadable")) {
            QFile f(w.dbPath());
            f.open(QIODevice::ReadOnly);
            QCOMPARE(f.readAll(), before); // nothing replaced or created in its place
        }
        if (holder.state() == QProcess::Running) {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
