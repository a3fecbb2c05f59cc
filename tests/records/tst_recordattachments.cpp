// The "Attachments" list of the record dialogs of the five main kinds: files
// added (through the file dialog or dropped) go in with the save, also of a
// new record; removed ones go with the save behind the delete gate and a
// question; a record deleted asks about its files and never leaves them
// behind; the grids count them and the search finds records by a file's name.

#include "attachments/attachmentpane.h"
#include "browse/gridcolumns.h"
#include "browse/griddelegate.h"
#include "browse/recordgrid.h"
#include "browse/searchstatements.h"
#include "core/settingsfile.h"
#include "data/attachmentcounts.h"
#include "recordcases.h"
#include "recordtesting.h"

#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace brevanta;

namespace
{

// Tests the attachment pane in the record dialogs, together with the attachment side of storage,
// grids, deleting and search. Tests write small files into a temporary folder. They then either
// run a script on the dialog that the workflow opens or put files in directly through
// AttachmentStore. Afterwards they count rows of the ATTACHMENTS table by TABLENAME and RECORDID.
// Files added or removed in the pane reach the table only with "Save", and "Cancel" stores none.
// Most tests run once for each main kind in kCases and take that case's table, name box and name
// column.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

AttachmentPane *paneOf(RecordDialog &d)
{
    // Finds the pane by object name; a dialog without one gives null.
    return d.findChild<AttachmentPane *>(QStringLiteral("AttachmentPane"));
}

QPushButton *paneButton(RecordDialog &d, const char *name)
{
    // Looks up a pane button such as "AttachmentAdd" or "AttachmentRemove" by object name anywhere
    // in the dialog.
    return d.findChild<QPushButton *>(QLatin1String(name));
}

void addMainKinds()
{
    // Adds one data row for each kCases entry whose kind is a main kind, labelled with the case's
    // label; the test reads the entry back through its index.
    QTest::addColumn<int>("index");
    for (int i = 0; i < kCaseCount; ++i)
        if (isMainKind(kCases[i].kind))
            QTest::newRow(kCases[i].label) << i;
}

int storedFiles(RecordWorld &r, const KindCase &c, int id)
{
    // Counts the stored files of one record. The table name is matched as well, so the same id
    // under another kind is not counted.
    return r.world
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ATTACHMENTS WHERE TABLENAME = '%1' AND RECORDID = %2")
                    .arg(q(c.table))
                    .arg(id))
        .toInt();
}

// Drops local files on a widget as the desktop's file manager does.
void dropFiles(QWidget *target, const QStringList &paths)
{
    // Each path becomes a local-file URL in the drag data.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    // The enter event must be accepted, since a widget that refuses it would get no drop in a real
    // drag; both events aim at the widget's centre with a copy action.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class TestRecordAttachments : public QObject
{
    Q_OBJECT

private slots:
    // A new record takes the files added before its first save; "Add.." takes
    // several at once, and a file dropped on the dialog (on a box too) is added.
    void newRecordKeepsItsFiles_data() { addMainKinds(); }
    void newRecordKeepsItsFiles()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        QTemporaryDir dir;
        // The contents are a few bytes; only names and counts are checked here.
        const QString a = writeFile(dir.filePath(QStringLiteral("map.gb")), "LOCUS pX");
        const QString b = writeFile(dir.filePath(QStringLiteral("sheet.pdf")), "%PDF-1.4");
        const QString dropped = writeFile(dir.filePath(QStringLiteral("gel.png")), "png");
        // One answer of the file dialog holds two paths joined by a line break, and the pane adds
        // both of them.
        r.world.prompter.fileAnswers << a + QLatin1Char('\n') + b;
        r.context.scripts << [&](RecordDialog &d) {
            AttachmentPane *pane = paneOf(d);
            QVERIFY(pane);
            // The pane ends above the bar that holds "Cancel", so it never covers the buttons.
            QVERIFY(pane->geometry().bottom() <= d.cancelButton()->parentWidget()->y());
            QTest::mouseClick(paneButton(d, "AttachmentAdd"), Qt::LeftButton);
            QCOMPARE(pane->fileNames(), (QStringList{QStringLiteral("map.gb"), QStringLiteral("sheet.pdf")}));
            // The file is dropped on the name box, not on the pane, and still lands in the list,
            // giving three.
            dropFiles(d.edit(q(c.nameBox)), {dropped});
            QCOMPARE(pane->fileNames().size(), 3);
            typeInto(d, q(c.nameBox), QStringLiteral("zz new"));
            clickSave(d);
        };
        // Nothing is stored before this save. The record gets id 5 after the seeded rows, and its
        // three files go in with it.
        r.workflow.create(c.kind);
        QCOMPARE(r.world.prompter.errors(), QStringList());
        QCOMPARE(r.value(q(c.table), 5, q(c.nameColumn)).toString(), QStringLiteral("zz new"));
        QCOMPARE(storedFiles(r, c, 5), 3);
        // The files are stored in the order they were added: the two from the file dialog, then
        // the dropped one.
        QCOMPARE(r.world
                     .scalar(QStringLiteral("SELECT LIST(FILENAME, ',') FROM (SELECT FILENAME FROM ATTACHMENTS "
                                            "ORDER BY ID)"))
                     .toString(),
                 QStringLiteral("map.gb,sheet.pdf,gel.png"));
        // The grid's count, read without the files' contents.
        ClientDataset &rows = r.rows(c.kind);
        const int row = rows.findRow(rows.fieldIndex(QStringLiteral("ID")), 5);
        QCOMPARE(rows.value(row, QLatin1String(kAttachmentCountField)).toInt(), 3);
        // Record 1 has no files, and its count is null rather than 0.
        QVERIFY(rows.value(rows.findRow(rows.fieldIndex(QStringLiteral("ID")), 1), QLatin1String(kAttachmentCountField))
                    .isNull());
        // The grid shows the count beside a paper clip, under the title "Files".
        RecordGrid grid(r.dmod, GridColumns::mainGrid(c.kind).objectName());
        // The count is the grid's last column.
        const int column = grid.gridColumnCount() - 1;
        QCOMPARE(grid.model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Files"));
        QVERIFY(!grid.model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(grid.model()->index(row, column).data().toString(), QStringLiteral("3"));
        auto *delegate = qobject_cast<GridDelegate *>(grid.itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem view;
        view.initFrom(&grid);
        // The count cell carries the paper-clip decoration and cell (0, 0) does not, so the
        // delegate adds it only to that column.
        QVERIFY(delegate->cellOption(view, grid.model()->index(row, column)).features &
                QStyleOptionViewItem::HasDecoration);
        QVERIFY(
            !(delegate->cellOption(view, grid.model()->index(0, 0)).features & QStyleOptionViewItem::HasDecoration));
    }

    // "Cancel" stores nothing; a file over the limit is refused at once, named.
    void cancelAndLimit()
    {
        const KindCase &c = kCases[0];
        RecordWorld r;
        r.seed(standardRows(c));
        writeIntSetting(QStringLiteral("Attachments"), QStringLiteral("MaxSizeMB"), 1);
        QTemporaryDir dir;
        // The limit is 1 MB, and 1024 * 1024 + 1 bytes is one byte over it. So big.bin is refused
        // as soon as it is added, while small.txt is taken.
        const QString big = writeFile(dir.filePath(QStringLiteral("big.bin")), QByteArray(1024 * 1024 + 1, 'x'));
        const QString small = writeFile(dir.filePath(QStringLiteral("small.txt")), "x");
        r.select(c.kind, 3);
        r.context.scripts << [&](RecordDialog &d) {
            paneOf(d)->addFiles({big, small});
            QCOMPARE(paneOf(d)->fileNames(), QStringList{QStringLiteral("small.txt")});
            // small.txt sits in the pane but is thrown away with "Cancel", so the table stays
            // empty.
            clickCancel(d);
        };
        r.workflow.editCurrent(c.kind);
        // The refusal is one error that names the file and the limit.
        QCOMPARE(r.world.prompter.errors().size(), 1);
        QVERIFY2(r.world.prompter.errors().first().contains(QStringLiteral("big.bin")),
                 qPrintable(r.world.prompter.last()));
        QVERIFY(r.world.prompter.errors().first().contains(QStringLiteral("larger than the 1 MB")));
        QCOMPARE(r.count(QStringLiteral("ATTACHMENTS")), 0);
    }

    // Open gives the desktop a byte-equal copy; "Save as.." writes the file;
    // "Remove" needs the delete right, asks naming the file, and takes effect
    // with the save.
    void openSaveRemove_data() { addMainKinds(); }
    void openSaveRemove()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        QTemporaryDir dir;
        QByteArray bytes;
        // Each number is followed by a zero byte, so the byte-equal checks below also cover zero
        // bytes inside the file.
        for (int i = 0; i < 5000; ++i)
            bytes += QByteArray::number(i * 7919) + '\0';
        // The space and the '#' in the name must survive turning the path into a URL and back.
        const QString source = writeFile(dir.filePath(QStringLiteral("trace #1.ab1")), bytes);
        AttachmentStore store(r.dmod);
        // Stored directly, so the dialog opens with one file already listed.
        store.add(c.kind, 3, source);
        r.select(c.kind, 3);
        const QString target = dir.filePath(QStringLiteral("saved.ab1"));
        r.world.prompter.fileAnswers << target;
        r.context.rights = 2; // may write, not delete
        r.context.scripts << [&](RecordDialog &d) {
            AttachmentPane *pane = paneOf(d);
            QCOMPARE(pane->fileNames(), QStringList{QStringLiteral("trace #1.ab1")});
            QTest::mouseClick(paneButton(d, "AttachmentOpen"), Qt::LeftButton);
            QTest::mouseClick(paneButton(d, "AttachmentSaveAs"), Qt::LeftButton);
            // Without the delete right, "Remove" shows the rights message and the file stays in
            // the list.
            QTest::mouseClick(paneButton(d, "AttachmentRemove"), Qt::LeftButton);
            QCOMPARE(pane->fileNames().size(), 1);
            clickSave(d);
        };
        r.workflow.editCurrent(c.kind);
        // The prompter records the URL handed to the desktop for opening, which is turned back
        // into a local path so the copy can be read.
        const QStringList urls = r.world.prompter.texts(QStringLiteral("url"));
        QCOMPARE(urls.size(), 1);
        const QString copy = QUrl(urls.first()).toLocalFile();
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("trace #1.ab1"));
        QFile opened(copy);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), bytes);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
        QCOMPARE(r.world.prompter.messages(), QStringList{RecordWorkflow::rightsMessage()});
        // The save after the refused remove leaves the stored file in place.
        QCOMPARE(storedFiles(r, c, 3), 1);

        r.world.prompter.clear();
        // With rights at 1 and a yes to the question, the remove goes through in the dialog.
        r.context.rights = 1;
        r.world.prompter.answers << true;
        r.context.scripts << [&](RecordDialog &d) {
            QTest::mouseClick(paneButton(d, "AttachmentRemove"), Qt::LeftButton);
            QCOMPARE(paneOf(d)->fileNames(), QStringList());
            QCOMPARE(storedFiles(r, c, 3), 1); // until the save
            clickSave(d);
        };
        r.workflow.editCurrent(c.kind);
        // One question was asked, naming the file in quotes.
        QCOMPARE(r.world.prompter.questions().size(), 1);
        QVERIFY2(r.world.prompter.questions().first().contains(QStringLiteral("\"trace #1.ab1\"")),
                 qPrintable(r.world.prompter.questions().first()));
        QCOMPARE(storedFiles(r, c, 3), 0);
    }

    // Deleting a record with files asks about them, naming how many: No keeps
    // the record and its files, Yes deletes both; no file is left without its record.
    void deleteAsksAboutFiles_data() { addMainKinds(); }
    void deleteAsksAboutFiles()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath(QStringLiteral("a.txt")), "a");
        AttachmentStore store(r.dmod);
        store.add(c.kind, 3, path);
        // Adding the same file twice gives record 3 two rows. Record 4 gets one file, to show that
        // it survives the delete of record 3.
        store.add(c.kind, 3, path);
        store.add(c.kind, 4, path);
        r.select(c.kind, 3);
        // The first answer confirms deleting the record and the second refuses to delete its
        // files; refusing keeps the record as well.
        r.world.prompter.answers << true << false;
        r.workflow.remove(c.kind);
        // The second question names the count, "2 attachments".
        QCOMPARE(r.world.prompter.questions().size(), 2);
        QVERIFY2(r.world.prompter.questions().last().contains(QStringLiteral("2 attachments")),
                 qPrintable(r.world.prompter.questions().last()));
        // All four seeded rows remain, and record 3 keeps both files.
        QCOMPARE(r.count(q(c.table)), 4);
        QCOMPARE(storedFiles(r, c, 3), 2);

        r.world.prompter.clear();
        r.select(c.kind, 3);
        // Answering yes to both questions deletes record 3 and its two files.
        r.world.prompter.answers << true << true;
        r.workflow.remove(c.kind);
        QCOMPARE(r.count(q(c.table)), 3);
        QCOMPARE(storedFiles(r, c, 3), 0);
        QCOMPARE(storedFiles(r, c, 4), 1);
        // No attachment row points at a missing record of this table.
        QCOMPARE(r.world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM ATTACHMENTS A WHERE NOT EXISTS (SELECT 1 FROM "
                                            "%1 T WHERE T.ID = A.RECORDID)")
                                 .arg(q(c.table)))
                     .toInt(),
                 0);
        // A record without files asks only the usual question.
        r.world.prompter.clear();
        r.select(c.kind, 1);
        r.world.prompter.answers << true;
        r.workflow.remove(c.kind);
        // Record 1 has no files, so only the usual delete question is asked.
        QCOMPARE(r.world.prompter.questions().size(), 1);
        QCOMPARE(r.count(q(c.table)), 2);
    }

    // "Attachment name" finds the records keeping a file whose name holds the text.
    void searchByFileName()
    {
        const KindCase &c = kCases[0];
        RecordWorld r;
        r.seed(standardRows(c));
        QTemporaryDir dir;
        AttachmentStore store(r.dmod);
        store.add(Kind::Strain, 2, writeFile(dir.filePath(QStringLiteral("Sanger_trace.ab1")), "x"));
        store.add(Kind::Strain, 4, writeFile(dir.filePath(QStringLiteral("photo.png")), "x"));
        store.add(Kind::Plasmid, 1, writeFile(dir.filePath(QStringLiteral("trace.gb")), "x"));
        // The statement form shows how the text is used: upper-cased, with the quote doubled,
        // wrapped in % for LIKE, and limited to rows whose TABLENAME is STRAINS.
        QCOMPARE(
            SearchStatements::searchOneColumn(0, 0, QStringLiteral("Attachment name"), QStringLiteral("o'trace")),
            (QStringList{QStringLiteral("SELECT * FROM STRAINS"),
                         QStringLiteral("WHERE ID IN (SELECT RECORDID FROM ATTACHMENTS WHERE TABLENAME = 'STRAINS' "
                                        "AND UPPER(FILENAME) LIKE '%O''TRACE%')"),
                         QStringLiteral("ORDER BY ID")}));
        // Running the search for "trace": strain 2's file name holds the text and matches, but
        // strain 4's photo.png does not. Plasmid 1's trace.gb holds the text but belongs to
        // another table, so one strain row is left.
        SearchStatements::searchOneColumn(r.dmod, 0, 0, QStringLiteral("Attachment name"), QStringLiteral("trace"));
        QCOMPARE(r.rows(Kind::Strain).recordCount(), 1);
        QCOMPARE(r.rows(Kind::Strain).value(0, QStringLiteral("ID")).toInt(), 2);
    }
};

QTEST_MAIN(TestRecordAttachments)
#include "tst_recordattachments.moc"
