// The files kept with records: stored and read back in segments, the size
// limit, the table added to an older database, and memory that does not grow
// with a file's size.

#include "attachments/attachmentstore.h"
#include "core/errors.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "testworld.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace brevanta;

namespace
{

QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// How far the peak of the resident memory rose above what was resident
// when mark() ran (Linux's clear_refs starts the peak again).
struct PeakGrowth {
    double before = 0;
    bool ok = false;
    void mark()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        ok = f.open(QIODevice::WriteOnly) && f.write("5") == 1;
        f.close();
        before = statusMb("VmRSS:");
    }
    double mb() const { return statusMb("VmHWM:") - before; }
};

} // namespace

class TestAttachmentStore : public QObject
{
    Q_OBJECT

private slots:
    // A file goes in, opens as a byte-equal copy, saves as a file, and goes.
    void addOpenSaveRemove()
    {
        TestWorld world;
        AttachmentStore store(world.openData());
        world.dmod()->setAccountName(QStringLiteral("admin"));
        QTemporaryDir dir;
        const QByteArray bytes = randomBytes(300 * 1024 + 17, 1);
        const QString source = writeFile(dir.filePath(QStringLiteral("pUC19 map.gb")), bytes);

        const int id = store.add(Kind::Plasmid, 4, source);
        const QList<AttachmentInfo> files = store.list(Kind::Plasmid, 4);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].id, id);
        QCOMPARE(files[0].fileName, QStringLiteral("pUC19 map.gb"));
        QCOMPARE(files[0].size, bytes.size());
        QCOMPARE(files[0].account, QStringLiteral("admin"));
        QVERIFY2(files[0].added.isValid(),
                 qPrintable(world.scalar(QStringLiteral("SELECT ADDED FROM ATTACHMENTS")).toString()));
        QCOMPARE(store.count(Kind::Plasmid, 4), 1);
        QCOMPARE(store.count(Kind::Strain, 4), 0); // another kind's record 4
        QCOMPARE(world.scalar(QStringLiteral("SELECT TABLENAME FROM ATTACHMENTS")).toString(),
                 QStringLiteral("PLASMID"));

        const QString copy = store.temporaryCopy(files[0]);
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("pUC19 map.gb"));
        QCOMPARE(readFile(copy), bytes);
        QVERIFY(!(QFileInfo(copy).permissions() & QFile::WriteOwner));
        QCOMPARE(readFile(store.temporaryCopy(files[0])), bytes); // opened twice: the copy is replaced

        const QString target = dir.filePath(QStringLiteral("saved.gb"));
        writeFile(target, "old contents");
        store.saveAs(id, target);
        QCOMPARE(readFile(target), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no leftover beside it

        // A target that cannot be written is named; nothing is left behind.
        const QString nowhere = dir.filePath(QStringLiteral("missing/saved.gb"));
        try {
            store.saveAs(id, nowhere);
            QFAIL("a file in a missing folder was written");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("saved.gb")), qPrintable(e.message()));
        }

        store.remove(id);
        QCOMPARE(store.list(Kind::Plasmid, 4).size(), 0);
        try {
            store.saveAs(id, target);
            QFAIL("a removed attachment was read");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("no longer in the database")), qPrintable(e.message()));
        }
        QCOMPARE(readFile(target), bytes); // the old file stays
        QCOMPARE(world.prompter.shown.size(), 0);
    }

    // An empty file is a file too.
    void emptyFile()
    {
        TestWorld world;
        AttachmentStore store(world.openData());
        QTemporaryDir dir;
        const int id = store.add(Kind::Oligo, 1, writeFile(dir.filePath(QStringLiteral("empty.txt")), {}));
        const QString target = dir.filePath(QStringLiteral("back.txt"));
        store.saveAs(id, target);
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(QFileInfo(target).size(), 0);
    }

    // The limit comes from the settings file; a file above it is refused
    // with its name, its size and the limit, and nothing is stored.
    void sizeLimit_data()
    {
        QTest::addColumn<int>("limitMb");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("taken");
        const qint64 mb = 1024 * 1024;
        QTest::newRow("1 MB exactly") << 1 << mb << true;
        QTest::newRow("1 MB and a byte") << 1 << mb + 1 << false;
        QTest::newRow("2 MB under 3") << 3 << 2 * mb << true;
        QTest::newRow("no setting: 50 MB") << 0 << 2 * mb << true;
    }
    void sizeLimit()
    {
        QFETCH(int, limitMb);
        QFETCH(qint64, size);
        QFETCH(bool, taken);
        TestWorld world;
        AttachmentStore store(world.openData());
        if (limitMb > 0)
            writeIntSetting(QStringLiteral("Attachments"), QStringLiteral("MaxSizeMB"), limitMb);
        QCOMPARE(AttachmentStore::sizeLimitMb(), limitMb > 0 ? limitMb : 50);
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath(QStringLiteral("gel.tif")), randomBytes(size, 3));
        try {
            store.add(Kind::Antibody, 1, path);
            QVERIFY(taken);
        } catch (const AppError &e) {
            QVERIFY2(!taken, qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("\"") + QDir::toNativeSeparators(path) + QStringLiteral("\"")),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("larger than the %1 MB").arg(limitMb)),
                     qPrintable(e.message()));
        }
        QCOMPARE(store.count(Kind::Antibody, 1), taken ? 1 : 0);
    }

    // A 200 MB file under the 50 MB limit is refused from its size alone: not
    // a byte is read (a sparse file: reading it would fill memory with zeros).
    void largeFileRefusedUnread()
    {
        TestWorld world;
        AttachmentStore store(world.openData());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.tif"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(200LL * 1024 * 1024));
        }
        PeakGrowth peak;
        peak.mark();
        try {
            store.add(Kind::Inventory, 1, path);
            QFAIL("a file over the limit was stored");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("200.0 MB, larger than the 50 MB")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("scan.tif")), qPrintable(e.message()));
        }
        if (peak.ok)
            QVERIFY2(peak.mb() < 20, qPrintable(QString::number(peak.mb())));
        QCOMPARE(store.count(Kind::Inventory, 1), 0);
    }

    // A 20 MB file goes in and out in segments: the memory's peak stays far
    // below the file's size, and long work reports its progress.
    void largeFileStreams()
    {
        TestWorld world;
        AttachmentStore store(world.openData());
        QTemporaryDir dir;
        const qint64 size = 20LL * 1024 * 1024;
        const QString source = dir.filePath(QStringLiteral("trace.ab1"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 20; ++i)
                QCOMPARE(f.write(randomBytes(1024 * 1024, 10 + i)), 1024 * 1024);
        }
        // The engine keeps recent pages in its cache (in this process): a
        // first round trip fills it, so the measured one shows this program's own memory.
        store.saveAs(store.add(Kind::Strain, 1, source), dir.filePath(QStringLiteral("first.ab1")));
        PeakGrowth peak;
        peak.mark();
        std::unique_ptr<WorkProgress> in = world.prompter.progress(QStringLiteral("in"));
        const int id = store.add(Kind::Strain, 2, source, in.get());
        std::unique_ptr<WorkProgress> out = world.prompter.progress(QStringLiteral("out"));
        const QString target = dir.filePath(QStringLiteral("back.ab1"));
        store.saveAs(id, target, out.get());
        if (peak.ok)
            QVERIFY2(peak.mb() < 10, qPrintable(QString::number(peak.mb())));
        QCOMPARE(world.prompter.progressSteps, 2 * int(size / AttachmentStore::kSegment));
        QCOMPARE(QFileInfo(target).size(), size);
        QFile a(source), b(target);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        while (!a.atEnd())
            QVERIFY(a.read(1 << 20) == b.read(1 << 20));
        QCOMPARE(world.scalar(QStringLiteral("SELECT FILESIZE FROM ATTACHMENTS WHERE ID = %1").arg(id)).toLongLong(),
                 size);
    }

    // Cancel while a file goes in stores nothing; while it comes out, keeps no file.
    void cancelKeepsNothing()
    {
        TestWorld world;
        AttachmentStore store(world.openData());
        QTemporaryDir dir;
        const QString source = writeFile(dir.filePath(QStringLiteral("map.dna")), randomBytes(1024 * 1024, 5));
        world.prompter.cancelProgressAt = 3;
        std::unique_ptr<WorkProgress> in = world.prompter.progress(QStringLiteral("in"));
        QVERIFY_THROWS_EXCEPTION(Cancelled, store.add(Kind::Plasmid, 1, source, in.get()));
        QCOMPARE(store.count(Kind::Plasmid, 1), 0);
        world.prompter.cancelProgressAt = 0;
        const int id = store.add(Kind::Plasmid, 1, source);
        world.prompter.cancelProgressAt = 3;
        world.prompter.progressSteps = 0;
        const QString target = dir.filePath(QStringLiteral("out.dna"));
        std::unique_ptr<WorkProgress> out = world.prompter.progress(QStringLiteral("out"));
        QVERIFY_THROWS_EXCEPTION(Cancelled, store.saveAs(id, target, out.get()));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.dna")});
    }

    // A database from before attachments gets the table, its sequence, index
    // and triggers on its first open, all at once; then files can be kept.
    void olderDatabaseUpgradedOnOpen()
    {
        TestWorld world;
        world.openData();
        for (const char *table : {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY"})
            world.exec(QStringLiteral("DROP TRIGGER %1_ATTACHMENTS").arg(QLatin1String(table)));
        world.exec(QStringLiteral("DROP TABLE ATTACHMENTS"));
        world.exec(QStringLiteral("DROP SEQUENCE ATTACHMENT_IDS"));
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                            "'ATTACHMENTS'"))
                     .toInt(),
                 0);
        {
            AttachmentStore store(*world.dmod());
            QVERIFY_THROWS_EXCEPTION(DbError, store.list(Kind::Strain, 1));
        }
        world.closeData();

        AttachmentStore store(world.openData());
        QCOMPARE(world.prompter.shown.size(), 0);
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) LIKE "
                                            "'%\\_ATTACHMENTS' ESCAPE '\\'"))
                     .toInt(),
                 5);
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                            "'ATTACHMENTS_RECORD'"))
                     .toInt(),
                 1);
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = "
                                            "'ATTACHMENTS' AND RDB$USER = 'PUBLIC'"))
                     .toInt(),
                 4);
        QTemporaryDir dir;
        store.add(Kind::Strain, 1, writeFile(dir.filePath(QStringLiteral("a.txt")), "abc"));
        QCOMPARE(store.count(Kind::Strain, 1), 1);
    }

    // The database deletes a record's files with it, whoever deletes it.
    void filesGoWithTheirRecord()
    {
        TestWorld world;
        AttachmentStore store(world.openData());
        world.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (1, 'o1', 1)"));
        world.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (2, 'o2', 2)"));
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath(QStringLiteral("sheet.pdf")), "%PDF-1.4");
        store.add(Kind::Oligo, 1, path);
        store.add(Kind::Oligo, 1, path);
        store.add(Kind::Oligo, 2, path);
        store.add(Kind::Plasmid, 1, path);
        world.exec(QStringLiteral("DELETE FROM OLIGO WHERE ID = 1"));
        QCOMPARE(store.count(Kind::Oligo, 1), 0);
        QCOMPARE(store.count(Kind::Oligo, 2), 1);
        QCOMPARE(store.count(Kind::Plasmid, 1), 1);
        QCOMPARE(store.list(Kind::Plasmid, 1).value(0).mediaType, QStringLiteral("application/pdf"));
    }
};

QTEST_GUILESS_MAIN(TestAttachmentStore)
#include "tst_attachmentstore.moc"
