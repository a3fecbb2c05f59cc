/*
 * Covers the database file as a whole. That means copying the file in use through
 * DataModule::copyDatabase and copyFile, and switching to another file or to a server database. It
 * also covers what openAtStart does with a stored path that is missing, names a folder, names a
 * server, is unusable or holds another program's Firebird database. Each test builds a TestWorld
 * with its own folder and answers the dialogs through its scripted prompter. The prompter's queues
 * of answers, choices, file names and texts are used up in order, and an empty queue acts as a
 * closed or cancelled dialog. countIn and execIn reach a file through extra named connections,
 * apart from the program's own.
 */
#include "core/errors.h"
#include "core/filecopy.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "data/statementquery.h"
#include "testworld.h"

#include <QDir>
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
        // Opens a second connection named "peek" so a file's contents can be read apart from the
        // program's connection. Returns -1 when the statement fails or yields no row.
        QSqlDatabase db = Connection::openExtra(QStringLiteral("peek"), path);
        int n = -1;
        {
            // The query lives in its own block, so it is destroyed before the connection closes
            // and is removed.
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
        // Dropping the last handle before removeDatabase lets the named connection be removed
        // without still being in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return n;
    }

    static void execIn(const QString &path, const QStringList &statements)
    {
        // Follows the same pattern as countIn, under the name "change". Each statement must
        // succeed, and a failure message shows the statement that failed.
        QSqlDatabase db = Connection::openExtra(QStringLiteral("change"), path);
        {
            QSqlQuery q(db);
            for (const QString &sql : statements)
                QVERIFY2(q.exec(sql), qPrintable(sql));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("change"));
    }

private slots:
    void copyDialogAnswers_data()
    {
        // yes is the answer to the copy question. file is the name given to the save dialog, and
        // message is the one notice expected; the "No" row expects none.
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
        // Leaving fileAnswers empty makes the save dialog come back cancelled.
        if (file != QStringLiteral("<cancel>"))
            w.prompter.fileAnswers << file;
        d.copyDatabase(w.prompter);
        // Exactly one question is asked, whatever the answer.
        QCOMPARE(w.prompter.questions(), QStringList{QStringLiteral("Do you want to make a copy of the database?")});
        QCOMPARE(w.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (yes) {
            // After a Yes, the save dialog's title, filter and default suffix are fixed strings.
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
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), inUse);
        DataModule &d = w.openData();
        // The path in the settings decides which file is opened, not the default path.
        QCOMPARE(d.databasePath(), inUse);
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (1, 'just typed')"));

        const QString target = w.folder() + QStringLiteral("copy.fdb");
        // A file already at the target holds other bytes, to show that the copy overwrites it.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file of that name is replaced");
        old.close();
        w.prompter.answers << true;
        w.prompter.fileAnswers << target;
        d.copyDatabase(w.prompter);
        QVERIFY2(w.prompter.errors().isEmpty(), qPrintable(w.prompter.errors().join(QLatin1Char('\n'))));
        // No file named after the target with ".part" appended remains once the copy is done.
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));

        // The program goes on working on its database after the copy.
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME) VALUES (2, 'after copy')"));
        // After the copy, the original connection still writes and reads: the dataset sees both
        // rows.
        d.reload(Kind::Strain);
        QCOMPARE(d.dataset(Kind::Strain)->recordCount(), 2);
        // The copy holds the row added before copying but not the one added after, so it shows the
        // file as it was at the moment of copying.
        QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE NAME = 'just typed'")), 1);
        QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM STRAINS")), 1);
    }

    void failedCopyIsReported()
    {
        TestWorld w;
        DataModule &d = w.openData();
        // The target's folder does not exist, so the copy must fail.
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
        // USERACCOUNT holds only admin. One record therefore shows that the connection is open
        // again and still reads the file.
        QCOMPARE(d.dataset(Kind::User)->recordCount(), 1);
        // Copying onto the file in use is refused, not attempted.
        w.prompter.answers << true;
        // The file in use is offered as the target of its own copy.
        w.prompter.fileAnswers << w.dbPath();
        QVERIFY_THROWS_EXCEPTION(AppError, d.copyDatabase(w.prompter));
        // The live file still holds its one account, so it was neither overwritten nor truncated.
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM USERACCOUNT")).toInt(), 1);
    }

    // A copy that fails says why, naming the file, never "Unknown error".
    void copyFailureGivesTheReason_data()
    {
        // A leading $ is replaced below by the world's folder. said lists phrases that must all
        // appear in the error.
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
        // plain.txt is a regular file. Using it as a folder in the second row gives the target a
        // parent that is not a folder.
        QFile plain(w.folder() + QStringLiteral("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        target.replace(QLatin1Char('$'), w.folder());
        w.prompter.answers << true;
        w.prompter.fileAnswers << target;
        // If no error is raised, message stays empty and the checks below fail.
        QString message;
        try {
            d.copyDatabase(w.prompter);
        } catch (const AppError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QStringLiteral("copy.fdb")), qPrintable(message));
        for (const QString &part : said)
            QVERIFY2(message.contains(part), qPrintable(message));
        // The reason must come from the failing step itself, not a generic fallback text.
        QVERIFY2(!message.contains(QStringLiteral("Unknown error"), Qt::CaseInsensitive), qPrintable(message));
        d.reload(Kind::User); // the connection is back
        QCOMPARE(d.dataset(Kind::User)->recordCount(), 1);
    }

    // The copy itself: an unreadable source and a full disk name their file
    // and the system's reason; nothing half written stays behind.
    // A copy onto a link replaces the file the link names and keeps the
    // link; an old file of the target's name stays whole until the copy is.
    void fileCopyThroughALink()
    {
        // The folder ends up holding only the three files written here, which the entry count
        // below depends on.
        TestWorld w(false);
        const QString source = w.folder() + QStringLiteral("source.bin");
        const QString real = w.folder() + QStringLiteral("real.fdb");
        const QString link = w.folder() + QStringLiteral("link.fdb");
        // source holds the new bytes and real holds the old ones. link will point at real.
        for (const auto &[name, bytes] : {std::pair{source, QByteArray("new content")}, {real, QByteArray("old")}}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QVERIFY(QFile::link(real, link));
        // Copying onto the link writes through it into real.
        copyFile(source, link);
        QVERIFY(QFileInfo(link).isSymLink());
        QFile f(real);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new content"));
        // Exactly source, real and link remain, hidden and system entries included, so no
        // temporary file is left behind.
        QCOMPARE(QDir(w.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    }

    void fileCopyReasons()
    {
        TestWorld w(false);
        const QString source = w.folder() + QStringLiteral("source.bin");
        QFile src(source);
        QVERIFY(src.open(QIODevice::WriteOnly));
        // The source is 3 << 20 = 3,145,728 bytes, a size compared again after the successful copy
        // at the end.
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
        // A copy that fails on its source creates no target file.
        QVERIFY(!QFile::exists(w.folder() + QStringLiteral("out.fdb")));

        // Writes to /dev/full fail with "No space left on device", so this block runs only where
        // that device exists and is writable.
        if (QFileInfo(QStringLiteral("/dev/full")).isWritable()) {
            try {
                // The third argument is the name shown in the message, so the error names
                // "/media/stick/copy.fdb" rather than /dev/full.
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
        // No choice is queued, so the choice box counts as closed.
        d.changeDatabase(w.prompter); // the choice closed: silent
        // The choice codes used here: 0 chooses a file, 1 a server database and 2 cancels.
        w.prompter.choices << 2;
        d.changeDatabase(w.prompter); // Cancel: silent
        w.prompter.choices << 0;
        // Choice 0 opens the file dialog, which comes back cancelled because no file answer is
        // queued.
        d.changeDatabase(w.prompter); // file dialog cancelled: silent
        QVERIFY(w.prompter.messages().isEmpty());
        // The last dialog shown is the file dialog titled "Change database".
        QCOMPARE(w.prompter.fileDialogs.last().title, QStringLiteral("Change database"));
        // None of these three outcomes changes the stored path.
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), w.dbPath());

        const QString other = w.folder() + QStringLiteral("other.fdb");
        createDatabase(other, false);
        w.prompter.choices << 0;
        w.prompter.fileAnswers << other;
        // Choosing an existing database stores its path and asks for a restart.
        d.changeDatabase(w.prompter);
        QCOMPARE(w.prompter.messages(), QStringList{QStringLiteral("Please restart Brevanta to load new database.")});
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), other);
        // Work goes on in the old file until the next start.
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'old file')"));
        // The running DataModule stays on the old file.
        QCOMPARE(d.databasePath(), w.dbPath());
        // A new openData reads the settings again and opens the chosen file.
        DataModule &again = w.openData();
        QCOMPARE(again.databasePath(), other);
    }

    // A stored database file that is missing at start (a disk or share not
    // mounted) keeps its path: start-up names it and offers try again,
    // another file, a new database at that path, or close. Only a chosen file
    // is written to the settings file.
    // "Change database.." offers a server database as well as a file.
    void changeToServerDatabase_data()
    {
        QTest::addColumn<QString>("typed");  // "<cancel>" for a cancelled prompt
        QTest::addColumn<QString>("stored"); // the settings' path afterwards, "" for unchanged
        QTest::addColumn<QString>("message");
        QTest::newRow("host:path") << "labhost:/srv/lab.fdb"
                                   << "labhost:/srv/lab.fdb"
                                   << "Please restart Brevanta to load new database.";
        // Blanks around the entry are trimmed before the path is stored.
        QTest::newRow("host/port:path, blanks") << "  labhost/3051:/srv/lab.fdb "
                                                << "labhost/3051:/srv/lab.fdb"
                                                << "Please restart Brevanta to load new database.";
        QTest::newRow("alias") << "labhost:lab"
                               << "labhost:lab"
                               << "Please restart Brevanta to load new database.";
        // A path without a host is refused with a message naming the accepted forms, and the
        // settings keep the old path.
        QTest::newRow("a local file") << "/srv/lab.fdb"
                                      << ""
                                      << "\"/srv/lab.fdb\" is not a server database. Write it as "
                                         "host:/path/file.fdb, host/port:/path/file.fdb or host:alias.";
        QTest::newRow("cancelled") << "<cancel>"
                                   << ""
                                   << "";
    }
    void changeToServerDatabase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TestWorld w;
        DataModule &d = w.openData();
        // Choice 1 asks for a server database through a single text prompt.
        w.prompter.choices << 1;
        if (typed != QStringLiteral("<cancel>"))
            w.prompter.textAnswers << typed;
        d.changeDatabase(w.prompter);
        QCOMPARE(w.prompter.texts(QStringLiteral("prompt")).size(), 1);
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")),
                 stored.isEmpty() ? w.dbPath() : stored);
        QCOMPARE(w.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Even an accepted server path takes effect only at the next start.
        QCOMPARE(d.databasePath(), w.dbPath());
    }

    void missingDatabaseAtStart_data()
    {
        QTest::addColumn<QList<int>>("choices"); // 0 try again, 1 choose a file, 2 create, 3 close
        QTest::addColumn<QString>("fileAnswer"); // "<other>" chosen, "" cancelled; "<nofolder>": no folder either
        QTest::addColumn<bool>("mountOnRetry");  // the share comes back while the box is open
        QTest::addColumn<QString>("opened");     // "<stored>", "<other>", "" for closed
        QTest::addColumn<QString>("kept");       // the settings' path afterwards
        QTest::addColumn<int>("errors");         // error boxes shown on the way
        QTest::newRow("create at that path") << QList<int>{2} << "" << false << "<stored>"
                                             << "<stored>" << 0;
        // The share folder is missing, so creating a database at the stored path fails with one
        // error naming it. Close follows.
        QTest::newRow("create where the folder is gone") << QList<int>{2, 3} << "<nofolder>" << false << ""
                                                         << "<stored>" << 1;
        QTest::newRow("close") << QList<int>{3} << "" << false << ""
                               << "<stored>" << 0;
        // With no scripted choice, closing the box ends start-up.
        QTest::newRow("box closed") << QList<int>{} << "" << false << ""
                                    << "<stored>" << 0;
        QTest::newRow("try again, still missing, close") << QList<int>{0, 3} << "" << false << ""
                                                         << "<stored>" << 0;
        // The share reappears when the choice box is shown, so the first Try again opens the
        // stored file.
        QTest::newRow("try again after the share is back") << QList<int>{0} << "<nofolder>" << true << "<stored>"
                                                           << "<stored>" << 0;
        QTest::newRow("choose another file") << QList<int>{1} << "<other>" << false << "<other>"
                                             << "<other>" << 0;
        // Cancelling the file dialog returns to the choice box, where Close ends start-up.
        QTest::newRow("choice cancelled, then close") << QList<int>{1, 3} << "" << false << ""
                                                      << "<stored>" << 0;
    }
    void missingDatabaseAtStart()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, fileAnswer);
        QFETCH(bool, mountOnRetry);
        QFETCH(QString, opened);
        QFETCH(QString, kept);
        QFETCH(int, errors);
        TestWorld w(false);
        // The stored path sits inside share/, a folder that the "<nofolder>" rows leave out.
        const QString stored = w.folder() + QStringLiteral("share/lab.fdb");
        if (fileAnswer != QStringLiteral("<nofolder>"))
            QVERIFY(QDir(w.folder()).mkdir(QStringLiteral("share")));
        const QString other = w.folder() + QStringLiteral("other.fdb");
        // other is a complete database that the "<other>" row picks in the file dialog.
        createDatabase(other, false);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), stored);
        // Turns the tokens of the data table into real paths; any other value passes through
        // unchanged.
        auto resolve = [&](const QString &v) {
            return v == QStringLiteral("<stored>") ? stored : v == QStringLiteral("<other>") ? other : v;
        };
        w.prompter.choices = choices;
        if (fileAnswer == QStringLiteral("<other>"))
            w.prompter.fileAnswers << other;
        if (mountOnRetry)
            w.prompter.onShown = [&](const ScriptedPrompter::Shown &shown) {
                if (shown.kind == QStringLiteral("choice") && !QFile::exists(stored)) {
                    QDir(w.folder()).mkdir(QStringLiteral("share"));
                    createDatabase(stored, false);
                }
            };
        DataModule d;
        // openAtStart returns true exactly when a database was opened.
        QCOMPARE(d.openAtStart(w.prompter), !opened.isEmpty());
        const QStringList asked = w.prompter.texts(QStringLiteral("choice"));
        QVERIFY(!asked.isEmpty());
        // The first choice box names the stored path and offers the four buttons in this order.
        QVERIFY2(asked.first().contains(stored), qPrintable(asked.first()));
        QVERIFY2(asked.first().contains(QStringLiteral("[Try again] [Choose another file..] [Create a new database] "
                                                       "[Close]")),
                 qPrintable(asked.first()));
        // Only a file chosen in the dialog replaces the stored path; creating, retrying and
        // closing keep it.
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), resolve(kept));
        QCOMPARE(w.prompter.errors().size(), errors);
        if (errors)
            QVERIFY2(w.prompter.errors().first().contains(stored), qPrintable(w.prompter.errors().first()));
        if (!opened.isEmpty()) {
            QCOMPARE(d.databasePath(), resolve(opened));
            d.loadData();
            // Reading the admin account shows that the opened file is a usable database of this
            // program.
            QCOMPARE(d.dataset(Kind::User)->fieldValue(QStringLiteral("NAME")).toString(), QStringLiteral("admin"));
        } else {
            // When start-up closes, nothing is created at the stored path.
            QVERIFY(!QFile::exists(stored));
        }
        // The default file is never made in its place.
        QVERIFY(!QFile::exists(w.dbPath()));
    }

    // A path naming a folder gets its own message; the settings keep it.
    void folderAtStart()
    {
        TestWorld w(false);
        const QString folder = w.folder() + QStringLiteral("labdata");
        QVERIFY(QDir(w.folder()).mkdir(QStringLiteral("labdata")));
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), folder);
        DataModule d;
        // A folder path gives no choice box: openAtStart shows one error and returns false.
        QVERIFY(!d.openAtStart(w.prompter));
        QCOMPARE(w.prompter.errors().size(), 1);
        QVERIFY2(w.prompter.errors().first().contains(QStringLiteral("\"%1\" names a folder").arg(folder)),
                 qPrintable(w.prompter.errors().first()));
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), folder);
        QVERIFY(!QFile::exists(w.dbPath()));
    }

    // A server path is never looked for as a local file: start-up asks for
    // the server's user and password instead (here: cancelled).
    void serverPathAtStart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("host:path") << "labhost:/srv/brevanta/lab.fdb";
        QTest::newRow("host/port:path") << "labhost/3051:/srv/brevanta/lab.fdb";
        QTest::newRow("host:alias") << "labhost:lab";
    }
    void serverPathAtStart()
    {
        QFETCH(QString, path);
        TestWorld w(false);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), path);
        DataModule d;
        QVERIFY(!d.openAtStart(w.prompter));
        // Exactly one prompt appears, asking for the server's user and password. No answer is
        // queued, so it counts as cancelled and start-up returns false.
        QCOMPARE(w.prompter.texts(QStringLiteral("prompt")).size(), 1);
        QVERIFY2(w.prompter.texts(QStringLiteral("prompt")).first().contains(path),
                 qPrintable(w.prompter.texts(QStringLiteral("prompt")).first()));
        // No choice box and no error appear, so the path was never looked for on disk.
        QVERIFY(w.prompter.texts(QStringLiteral("choice")).isEmpty());
        QVERIFY(w.prompter.errors().isEmpty());
        QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), path);
        QVERIFY(!QFile::exists(w.dbPath()));
    }

    // A single drive letter before the colon and a colon inside a folder name both stay local. A
    // host in front of a Windows path makes it a server path.
    void serverPathForms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("server");
        QTest::newRow("host:/path") << "labhost:/srv/lab.fdb" << true;
        QTest::newRow("host/port:/path") << "labhost/3051:/srv/lab.fdb" << true;
        QTest::newRow("host:alias") << "labhost:lab" << true;
        QTest::newRow("ip:path") << "192.168.1.20:/srv/lab.fdb" << true;
        QTest::newRow("ipv6") << "[::1]/3051:/srv/lab.fdb" << true;
        QTest::newRow("inet url") << "inet://labhost//srv/lab.fdb" << true;
        QTest::newRow("windows server path") << "labhost:C:\\Lab\\lab.fdb" << true;
        QTest::newRow("absolute") << "/srv/lab.fdb" << false;
        QTest::newRow("colon in a folder") << "/mnt/a:b/lab.fdb" << false;
        QTest::newRow("relative") << "data/lab.fdb" << false;
        QTest::newRow("windows drive") << "C:\\Lab\\lab.fdb" << false;
        QTest::newRow("windows drive, slashes") << "C:/Lab/lab.fdb" << false;
    }
    void serverPathForms()
    {
        QFETCH(QString, path);
        QFETCH(bool, server);
        QCOMPARE(Connection::isServerPath(path), server);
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
        // Only the locked and unreadable rows start from a real database; the other two write
        // their own file at the default path.
        TestWorld w(what == QStringLiteral("locked") || what == QStringLiteral("unreadable"));
        QProcess holder;
        if (what == QStringLiteral("foreign") || what == QStringLiteral("empty")) {
            QFile f(w.dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Opening for writing creates the file empty. The foreign row then fills it with the
            // same text repeated 400 times.
            if (what == QStringLiteral("foreign"))
                f.write(QByteArray("Name;Genotype\nBY4741;MATa his3\n").repeated(400));
        } else if (what == QStringLiteral("unreadable")) {
            // Root can read the file whatever its permissions, so this row cannot be tested.
            if (::geteuid() == 0)
                QSKIP("root reads any file");
            // Leaves the owner write permission only, with no read bit.
            QFile::setPermissions(w.dbPath(), QFile::WriteOwner);
        } else {
            // Another process holds the file open through its own engine.
            holder.start(QStringLiteral("isql-fb"),
                         {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("sysdba"), w.dbPath()});
            QVERIFY(holder.waitForStarted());
            holder.write("SELECT COUNT(*) FROM USERACCOUNT;\n");
            QVERIFY(holder.waitForReadyRead(10000));
        }
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), w.dbPath());
        // The file's bytes are taken before start-up, to show afterwards that nothing was
        // replaced.
        const QByteArray before = [&] {
            QFile f(w.dbPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        {
            // The DataModule is destroyed at the end of the block, so its connection is gone
            // before the checks.
            DataModule d;
            QVERIFY(!d.openAtStart(w.prompter));
        }
        QCOMPARE(w.prompter.errors().size(), 1);
        const QString text = w.prompter.errors().first();
        QVERIFY2(text.contains(w.dbPath()), qPrintable(text));
        QVERIFY2(text.contains(words), qPrintable(text));
        // No question is asked, so start-up offers nothing, such as creating a database, for these
        // files.
        QVERIFY(w.prompter.questions().isEmpty());
        // The unreadable file cannot be read back for the comparison.
        if (what != QStringLiteral("unreadable")) {
            QFile f(w.dbPath());
            f.open(QIODevice::ReadOnly);
            QCOMPARE(f.readAll(), before); // nothing replaced or created in its place
        }
        if (holder.state() == QProcess::Running) {
            // Closing the input of isql-fb ends it, and waiting keeps the process from outliving
            // the test.
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
        }
    }

    // A Firebird database of another program: the message names the file and
    // the missing tables, start-up ends, and nothing is written into it.
    void databaseOfAnotherSchemaAtStart_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("missing");
        // The "other" row lists all nine tables as missing; the partial row misses only
        // USERACCOUNT.
        QTest::newRow("another program's tables")
            << "other"
            << "no tables STRAINS, PLASMID, OLIGO, ANTIBODY, INVENTORY, SPECIES, LOCATIONS, SELECTION, "
               "USERACCOUNT.";
        QTest::newRow("no account table") << "partial"
                                          << "no table USERACCOUNT.";
    }
    void databaseOfAnotherSchemaAtStart()
    {
        QFETCH(QString, what);
        QFETCH(QString, missing);
        TestWorld w(false);
        if (what == QStringLiteral("other")) {
            // An empty Firebird database with one unrelated table.
            createEmptyDatabaseFile(w.dbPath());
            execIn(w.dbPath(), {QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER, NAME VARCHAR(40))")});
        } else {
            createDatabase(w.dbPath(), false);
            // The full schema without the account table and that table's trigger.
            execIn(w.dbPath(),
                   {QStringLiteral("DROP TRIGGER USERACCOUNT_CHANGED"), QStringLiteral("DROP TABLE USERACCOUNT")});
        }
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), w.dbPath());
        // The generators are counted before start-up, to compare with the count afterwards.
        const int generators = countIn(w.dbPath(), QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS"));
        {
            DataModule d;
            QVERIFY(!d.openAtStart(w.prompter));
            // After the file is refused, no connection stays open.
            QVERIFY(!Connection::isOpen());
        }
        QCOMPARE(w.prompter.errors().size(), 1);
        const QString text = w.prompter.errors().first();
        QCOMPARE(text, QStringLiteral("The database file \"%1\" is a Firebird database, but not one of Brevanta's: it "
                                      "has %2\n\nBrevanta will now close.")
                           .arg(w.dbPath(), missing));
        QVERIFY(w.prompter.questions().isEmpty());
        // The generator count is unchanged, so start-up created nothing in the file.
        QCOMPARE(countIn(w.dbPath(), QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS")), generators);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
