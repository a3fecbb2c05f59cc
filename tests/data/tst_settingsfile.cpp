#include "core/apppaths.h"
#include "core/errors.h"
#include "core/settingsfile.h"
#include "fulldisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace brevanta;

class TestSettingsFile : public QObject
{
    Q_OBJECT

    QString write(const QTemporaryDir &dir, const QByteArray &content)
    {
        const QString path = dir.path() + QStringLiteral("/t.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

private slots:
    void readRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("intDefault");
        QTest::addColumn<int>("expectedInt");
        QTest::addColumn<bool>("expectedBool");
        QTest::addColumn<QString>("expectedStr");
        // content, section, key, default, int, bool, text
        QTest::newRow("decimal") << QByteArray("[App_size]\nWidth=1300\n") << "App_size"
                                 << "Width" << 1200 << 1300 << true << "1300";
        QTest::newRow("hex") << QByteArray("[App_size]\nWidth=0x10\n") << "App_size"
                             << "Width" << 1200 << 16 << true << "0x10";
        QTest::newRow("unreadable int") << QByteArray("[App_size]\nWidth=abc\n") << "App_size"
                                        << "Width" << 1200 << 1200 << true << "abc";
        QTest::newRow("zero is false") << QByteArray("[Updates]\nstartup=0\n") << "Updates"
                                       << "startup" << 5 << 0 << false << "0";
        QTest::newRow("seven is true") << QByteArray("[Updates]\nstartup=7\n") << "Updates"
                                       << "startup" << 5 << 7 << true << "7";
        QTest::newRow("case of names") << QByteArray("[StrainGrid]\nKEY=42\n") << "Straingrid"
                                       << "key" << 80 << 42 << true << "42";
        QTest::newRow("missing key") << QByteArray("[User]\nName=anna\n") << "User"
                                     << "Other" << 80 << 80 << true << "";
        QTest::newRow("missing section") << QByteArray("[User]\nName=anna\n") << "Species"
                                         << "id" << 0 << 0 << true << "";
        QTest::newRow("blanks around") << QByteArray("[ User ]\n Name = Anna Maria \n") << "User"
                                       << "Name" << 0 << 0 << true << "Anna Maria";
        QTest::newRow("utf8 text") << QByteArray("[Database]\nPath=/data/Δura3 µg.fdb\n") << "Database"
                                   << "Path" << 0 << 0 << true << QString::fromUtf8("/data/Δura3 µg.fdb");
        QTest::newRow("key of another section") << QByteArray("[A]\nk=1\n[B]\nx=2\n") << "B"
                                                << "k" << 9 << 9 << true << "";
    }
    void readRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, intDefault);
        QTemporaryDir dir;
        SettingsFile ini(write(dir, content));
        QTEST(ini.readInt(section, key, intDefault), "expectedInt");
        QTEST(ini.readBool(section, key), "expectedBool");
        QTEST(ini.readStr(section, key), "expectedStr");
    }

    void missingFileReadsDefaultsAndFirstWriteCreatesIt()
    {
        QTemporaryDir dir;
        SettingsFile ini(dir.path() + QStringLiteral("/none.ini"));
        QCOMPARE(ini.readInt(QStringLiteral("App_size"), QStringLiteral("Width"), 1200), 1200);
        QCOMPARE(ini.readBool(QStringLiteral("Welcome"), QStringLiteral("tutorial")), true);
        QCOMPARE(ini.readStr(QStringLiteral("User"), QStringLiteral("Name")), QString());
        ini.writeInt(QStringLiteral("App_size"), QStringLiteral("Width"), 1300);
        QVERIFY(QFile::exists(ini.path()));
        QCOMPARE(ini.readInt(QStringLiteral("App_size"), QStringLiteral("Width"), 1200), 1300);
    }

    void writesKeepUnknownLinesAndReplaceInPlace()
    {
        QTemporaryDir dir;
        const QString path =
            write(dir, "; a comment of the lab\n[App_size]\nWidth=1\nHeight=2\n\n[Other]\nfoo=bar\nstray line\n");
        SettingsFile ini(path);
        ini.writeInt(QStringLiteral("app_size"), QStringLiteral("WIDTH"), 1300); // other case: same key
        ini.writeBool(QStringLiteral("Other"), QStringLiteral("flag"), false);
        ini.writeStr(QStringLiteral("User"), QStringLiteral("Name"), QStringLiteral("O'Brien"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QCOMPARE(text, QStringLiteral("; a comment of the lab\n[App_size]\nWidth=1300\nHeight=2\n\n[Other]\nfoo=bar\n"
                                      "stray line\nflag=0\n\n[User]\nName=O'Brien\n"));
        QCOMPARE(ini.readBool(QStringLiteral("other"), QStringLiteral("FLAG")), false);
    }

    void valueWithLineBreakStaysOneLine()
    {
        QTemporaryDir dir;
        SettingsFile ini(dir.path() + QStringLiteral("/t.ini"));
        ini.writeStr(QStringLiteral("User"), QStringLiteral("Name"), QStringLiteral("a\n[Database]\nPath=x"));
        QCOMPARE(ini.readStr(QStringLiteral("Database"), QStringLiteral("Path")), QString());
    }

    void writeReplacesTheFileWhole()
    {
        // The new content goes to a new file that is renamed over the old one,
        // so the old file's inode is never truncated in place.
        QTemporaryDir dir;
        const QString path = write(dir, "[A]\nk=1\n");
        struct stat before {
        };
        ::stat(QFile::encodeName(path).constData(), &before);
        SettingsFile ini(path);
        ini.writeInt(QStringLiteral("A"), QStringLiteral("k"), 2);
        struct stat after {
        };
        ::stat(QFile::encodeName(path).constData(), &after);
        QVERIFY(before.st_ino != after.st_ino);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});
    }

    // A file that holds a password is readable by its owner only, from the
    // write that puts the password in (new file or old one) onwards.
    void passwordMakesTheFileOwnerOnly_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file yet
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("existing file") << QByteArray("[App_size]\nWidth=1\n");
        QTest::newRow("password written by hand") << QByteArray("[Database]\nPassword=typed\n");
    }
    void passwordMakesTheFileOwnerOnly()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.ini");
        if (!before.isEmpty()) {
            write(dir, before);
            QVERIFY(QFile::setPermissions(path,
                                          QFile::permissions(path) | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        SettingsFile ini(path);
        auto mode = [&path] {
            struct stat st {
            };
            ::stat(QFile::encodeName(path).constData(), &st);
            return st.st_mode & 0777;
        };
        ini.writeStr(QStringLiteral("Database"), QStringLiteral("User"), QStringLiteral("lab"));
        if (!before.isEmpty() && !before.contains("Password"))
            QVERIFY(mode() & 0044); // no password yet: the file keeps its mode
        ini.writeStr(QStringLiteral("Database"), QStringLiteral("Password"), QStringLiteral("s3cret"));
        QCOMPARE(mode(), 0600u);
        QCOMPARE(ini.readStr(QStringLiteral("Database"), QStringLiteral("Password")), QStringLiteral("s3cret"));
        ini.writeInt(QStringLiteral("App_size"), QStringLiteral("Width"), 5);
        QCOMPARE(mode(), 0600u);
    }

    void unwritableFileGivesErrorNamingIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("folder that cannot exist") << "impossible";
    }
    void unwritableFileGivesErrorNamingIt()
    {
        QFETCH(QString, how);
        if (how != QStringLiteral("impossible") && ::geteuid() == 0)
            QSKIP("root writes through any permission");
        QTemporaryDir dir;
        QString path = write(dir, "[A]\nk=1\n");
        if (how == QStringLiteral("folder"))
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        else if (how == QStringLiteral("file"))
            QFile::setPermissions(path, QFile::ReadOwner);
        else
            path += QStringLiteral("/below-a-file.ini"); // its folder is a file
        SettingsFile ini(path);
        try {
            ini.writeInt(QStringLiteral("A"), QStringLiteral("k"), 2);
            QFAIL("the write did not fail");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (how != QStringLiteral("impossible"))
            QCOMPARE(ini.readInt(QStringLiteral("A"), QStringLiteral("k"), 0), 1);
    }

    // On a full disk the save fails with the file and the reason named, and
    // the file keeps what it held (it once became 0 bytes and lost the
    // database path).
    void fullDiskKeepsTheFile()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("a full disk needs root to mount a small tmpfs");
        const QString path = disk.filePath(QStringLiteral("brevanta.ini"));
        const QByteArray before("[Database]\nPath=/data/lab.fdb\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        disk.fill();
        SettingsFile ini(path);
        for (int round = 0; round < 2; ++round) {
            try {
                ini.writeMany({{QStringLiteral("User"), QStringLiteral("Name"), QStringLiteral("anna")},
                               {QStringLiteral("App_size"), QStringLiteral("Width"), QStringLiteral("1300")}});
                QFAIL("the write did not fail");
            } catch (const AppError &e) {
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("No space left on device")), qPrintable(e.message()));
            }
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            QCOMPARE(disk.entries(), QStringList{QStringLiteral("brevanta.ini")});
        }
        QCOMPARE(ini.readStr(QStringLiteral("Database"), QStringLiteral("Path")), QStringLiteral("/data/lab.fdb"));
    }

    // The file is parsed once for any number of reads, again after a save of
    // its own only for what the save read, and again when another program
    // changed it.
    void parsedOncePerChange()
    {
        QTemporaryDir dir;
        QByteArray content("[App_size]\nWidth=1300\n[Grid]\n");
        for (int i = 0; i < 500; ++i)
            content += "c" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        const QString path = write(dir, content);
        SettingsFile ini(path);
        for (int i = 0; i < 500; ++i)
            QCOMPARE(ini.readInt(QStringLiteral("grid"), QStringLiteral("C%1").arg(i), -1), i);
        QCOMPARE(ini.parseCount(), 1);
        ini.writeInt(QStringLiteral("App_size"), QStringLiteral("Width"), 900);
        QCOMPARE(ini.readInt(QStringLiteral("App_size"), QStringLiteral("Width"), 0), 900);
        QCOMPARE(ini.readInt(QStringLiteral("Grid"), QStringLiteral("c499"), 0), 499);
        QCOMPARE(ini.parseCount(), 1);
        write(dir, "[App_size]\nWidth=640\n");
        QCOMPARE(ini.readInt(QStringLiteral("App_size"), QStringLiteral("Width"), 0), 640);
        QCOMPARE(ini.readInt(QStringLiteral("Grid"), QStringLiteral("c1"), -1), -1);
        QCOMPARE(ini.parseCount(), 2);
    }

    // Window sizes and positions beyond reason are taken as absent.
    void absurdExtentsAreAbsent_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("usual") << QByteArray("1300") << 1300;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("largest") << QByteArray("100000") << 100000;
        QTest::newRow("negative") << QByteArray("-20") << 1200;
        QTest::newRow("beyond 100,000") << QByteArray("100001") << 1200;
        QTest::newRow("huge") << QByteArray("0x7fffffff") << 1200;
        QTest::newRow("unreadable") << QByteArray("wide") << 1200;
    }
    void absurdExtentsAreAbsent()
    {
        QFETCH(QByteArray, stored);
        QTemporaryDir dir;
        const QString previous = AppPaths::programFolder();
        AppPaths::setProgramFolder(dir.path());
        QFile f(AppPaths::settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[App_size]\nWidth=" + stored + "\n");
        f.close();
        QTEST(readExtentSetting(QStringLiteral("App_size"), QStringLiteral("Width"), 1200), "read");
        AppPaths::setProgramFolder(previous);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
