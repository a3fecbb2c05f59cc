// The change log: who changed what and when, seen through "History.." of a
// record dialog and of the grids; deleted records restored with their number
// (or refused when it is taken); an older database given the log on open;
// imports; removing old history.

#include "browse/customlists.h"
#include "browse/markstatements.h"
#include "data/changelogschema.h"
#include "data/connection.h"
#include "history/changehistory.h"
#include "history/deletedrecordswindow.h"
#include "history/historywindow.h"
#include "import/importkinds.h"
#include "import/importpreview.h"
#include "import/importrun.h"
#include "recordtesting.h"

#include <QDateEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

using namespace brevanta;

namespace
{

// A context that keeps what each history window showed: its table, row by
// row, cells joined by "|".
class HistoryContext : public ScriptedContext
{
public:
    // One entry per showWindow call, in call order; each entry is the shown table as text rows, or
    // empty for a window that is not a HistoryWindow.
    QList<QStringList> windows;
    void showWindow(QDialog &window) override
    {
        QStringList rows;
        // qobject_cast gives null for any other dialog, leaving rows empty; the empty list is
        // still appended, so windows.size() counts every showing.
        if (auto *history = qobject_cast<HistoryWindow *>(&window))
            for (int r = 0; r < history->table()->rowCount(); ++r) {
                QStringList cells;
                // Column 0 holds the change time, which differs between runs, so rows read
                // account|action|caption|before|after, for example "SYSDBA|Added|Name||first" with
                // an empty before-value for an insert.
                for (int c = 1; c < history->table()->columnCount(); ++c) // the time aside
                    cells << history->table()->item(r, c)->text();
                rows << cells.join(QLatin1Char('|'));
            }
        windows << rows;
    }
};

// Members are built in declaration order: world opens the database before dmod binds to it, and
// context exists before workflow takes it.
struct HistoryWorld {
    TestWorld world;
    DataModule &dmod;
    HistoryContext context;
    RecordWorkflow workflow;

    HistoryWorld() : dmod(world.openData()), workflow(dmod, context) {}

    // The default condition 1 = 1 counts the whole log; callers pass a WHERE body without the
    // keyword.
    int logRows(const QString &where = QStringLiteral("1 = 1")) const
    {
        return world.scalar(QStringLiteral("SELECT COUNT(*) FROM CHANGELOG WHERE ") + where).toInt();
    }
    // The data module's own named connection, in the form ChangeHistory::recordHistory takes.
    QSqlDatabase db() const { return Connection::database(dmod.connectionName()); }
};

// Runs a statement on a given connection rather than the test world's, failing with the driver's
// error text followed by the statement.
void execOn(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
}

} // namespace

// Each slot builds its own HistoryWorld or TestWorld, so no database state carries from one test
// to the next.
class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    // The program's own connection writes as the logged-in account; the edit
    // dialog's "History.." and the grid's show the changes newest first, by
    // caption, the species by its name.
    void changeSeenWithAccount()
    {
        HistoryWorld h;
        // Seeded before any account name is set, so these rows are logged under the database user
        // SYSDBA.
        h.world.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')"));
        h.world.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (2, 'E. coli')"));
        h.world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (1, 'first', 1, 4)"));
        h.dmod.loadData();
        // From here the program's own connection writes as this account.
        h.dmod.setAccountName(QStringLiteral("maria"));
        QVERIFY(h.dmod.dataset(Kind::Strain)->locate(QStringLiteral("ID"), 1));

        // "History.." inside the edit dialog, before saving: the insert by the database user.
        h.context.scripts << [](RecordDialog &d) {
            auto *button = d.findChild<QPushButton *>(QStringLiteral("HistoryButton"));
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("History.."));
            QTest::mouseClick(button, Qt::LeftButton);
            typeInto(d, QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("renamed"));
            typeInto(d, QStringLiteral("GENOTYPE"), QStringLiteral("MATa ura3"));
            // Species moves from key 1 to key 2; the log is expected to show the species names,
            // not the keys.
            d.combo(QStringLiteral("SPECIESIDCB"))->setKeyValue(2);
            clickSave(d);
        };
        h.workflow.editCurrent(Kind::Strain);
        QCOMPARE(h.context.windows.size(), 1);
        // The insert is logged field by field, each with an empty before-value.
        QVERIFY2(h.context.windows[0].contains(QStringLiteral("SYSDBA|Added|Name||first")),
                 qPrintable(h.context.windows[0].join(QLatin1Char('\n'))));

        // A colour mark and a custom-list flag are no history.
        const int before = h.logRows();
        // Colour 3 on row 1 and the custom-list flag are both written, yet the log count must not
        // move.
        MarkStatements::markRows(h.dmod, Kind::Strain, {1}, 3);
        h.world.exec(QStringLiteral("UPDATE STRAINS SET CUSTOMSTRAIN = 1 WHERE ID = 1"));
        QCOMPARE(h.logRows(), before);

        h.workflow.showHistory(Kind::Strain);
        QCOMPARE(h.context.windows.size(), 2);
        const QStringList &rows = h.context.windows[1];
        QVERIFY2(rows.size() >= 4, qPrintable(rows.join(QLatin1Char('\n'))));
        // Newest first: the rename heads the list and the seed's Number field closes it.
        QCOMPARE(rows[0], QStringLiteral("maria|Changed|Name|first|renamed"));
        QVERIFY(rows.contains(QStringLiteral("maria|Changed|Species|Yeast|E. coli")));
        QVERIFY(rows.contains(QStringLiteral("maria|Changed|Genotype||MATa ura3")));
        QCOMPARE(rows.last(), QStringLiteral("SYSDBA|Added|Number||4"));
        QCOMPARE(h.world.prompter.errors(), QStringList());
    }

    // Another connection as another account, and one of another tool that
    // names no account: each change carries its own name.
    void secondConnectionAsAnotherAccount()
    {
        HistoryWorld h;
        h.dmod.setAccountName(QStringLiteral("maria"));
        h.world.exec(QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (7, 'pA', 1)"));
        {
            // A separate connection to the same database file, so its writes pass through the same
            // triggers.
            QSqlDatabase second = Connection::openExtra(QStringLiteral("second"), h.world.dbPath());
            ChangeLogSchema::setAccount(second, QStringLiteral("joe"));
            execOn(second, QStringLiteral("UPDATE PLASMID SET NAME = 'pB' WHERE ID = 7"));
            // An empty account makes the log fall back to the database user, as entries[0] shows.
            ChangeLogSchema::setAccount(second, QString());
            execOn(second, QStringLiteral("UPDATE PLASMID SET KEYWORD = 'k' WHERE ID = 7"));
            // The copy is closed and leaves scope before removeDatabase, so Qt keeps no open
            // handle under that connection name.
            second.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("second"));
        const std::vector<ChangeHistory::Entry> entries = ChangeHistory::recordHistory(h.db(), Kind::Plasmid, 7);
        // Three entries, newest first: the keyword change, the rename, then the insert.
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(entries[0].account, QStringLiteral("SYSDBA"));
        QCOMPARE(entries[0].valueAfter(QStringLiteral("KEYWORD")), std::optional<QString>(QStringLiteral("k")));
        QCOMPARE(entries[1].account, QStringLiteral("joe"));
        QCOMPARE(entries[1].action, QLatin1Char('U'));
        QCOMPARE(entries[1].valueBefore(QStringLiteral("NAME")), std::optional<QString>(QStringLiteral("pA")));
        QCOMPARE(entries[1].valueAfter(QStringLiteral("NAME")), std::optional<QString>(QStringLiteral("pB")));
        // An update logs only the columns it changed.
        QCOMPARE(entries[1].fields.size(), size_t(1));
        QCOMPARE(entries[2].account, QStringLiteral("maria"));
        QCOMPARE(entries[2].action, QLatin1Char('I'));
        QVERIFY(entries[0].time >= entries[2].time);
    }

    void decodesValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("empty") << QString() << QString();
        // Each value is name, colon, length, colon, then that many characters: NAME:3:abc gives
        // abc, and NO:1:7 gives 7.
        QTest::newRow("plain") << QStringLiteral("NAME:3:abcNO:1:7") << QStringLiteral("NAME=abc|NO=7");
        // A dash in place of the length marks null, an asterisk a hidden value, and length 0 an
        // empty but present value.
        QTest::newRow("null and hidden") << QStringLiteral("A:-PWD:*B:0:")
                                         << QStringLiteral("A=<null>|PWD=<hidden>|B=");
        // The length, not the colons, ends a value: C:5: takes a:1:b, and D:1: takes the single
        // colon.
        QTest::newRow("separators inside") << QStringLiteral("C:5:a:1:bD:1::") << QStringLiteral("C=a:1:b|D=:");
        // The length counts characters: E:2: takes the four-byte character and the x, although
        // that character fills two UTF-16 units.
        QTest::newRow("beyond the basic plane")
            << (QStringLiteral("E:2:") + QString::fromUtf8("\xF0\x9F\xA7\xAA") + QStringLiteral("xF:1:y"))
            << QStringLiteral("E=") + QString::fromUtf8("\xF0\x9F\xA7\xAA") + QStringLiteral("x|F=y");
    }
    void decodesValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QStringList out;
        // Hidden is tested before null, so a hidden value always prints as hidden.
        for (const auto &[name, v] : ChangeHistory::decodeValues(text))
            out << name + QLatin1Char('=') +
                       (v.hidden ? QStringLiteral("<hidden>")
                        : v.null ? QStringLiteral("<null>")
                                 : v.text);
        QCOMPARE(out.join(QLatin1Char('|')), decoded);
    }

    // A deleted record comes back with its ID and number; one whose ID or
    // number another record took says so and writes nothing; without the
    // right to write, Restore is off.
    void restore_data()
    {
        QTest::addColumn<QString>("taker");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("free") << QString() << QString();
        // Same species and number 5 as the deleted strain, so the restore is refused.
        QTest::newRow("number taken") << QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES "
                                                        "(9, 'other', 1, 5)")
                                      << QStringLiteral("The strain cannot be restored: its number 5 is now used by "
                                                        "another strain.");
        // Number 5 in species 2 does not block it, so numbers are checked within one species.
        QTest::newRow("number free in another species")
            << QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (9, 'other', 2, 5)")
            << QString();
        // Takes ID 3 with a fresh number, so the ID clash alone causes the refusal.
        QTest::newRow("ID taken") << QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES "
                                                    "(3, 'other', 1, 6)")
                                  << QStringLiteral("The strain cannot be restored: its ID 3 is now used by another "
                                                    "strain.");
    }
    void restore()
    {
        QFETCH(QString, taker);
        QFETCH(QString, refusal);
        HistoryWorld h;
        h.world.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')"));
        // Colour 2 and custom-list flag 1 are set before the delete, to show what a restore brings
        // back.
        h.world.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, GENOTYPE, LOCATION, COLOR, "
                                    "CUSTOMSTRAIN) VALUES (3, 'gone', 1, 5, 'g', NULL, 2, 1)"));
        // The delete is logged under this account, which the window then shows in column 1.
        h.dmod.setAccountName(QStringLiteral("tom"));
        h.world.exec(QStringLiteral("DELETE FROM STRAINS WHERE ID = 3"));
        if (!taker.isEmpty())
            h.world.exec(taker);
        // Reload so the datasets see the delete and any taker row before the windows open.
        h.dmod.loadData();

        // Second argument false: the Restore button is disabled, and restoreRow refuses row 0.
        DeletedRecordsWindow readOnly(h.dmod, false, false);
        QVERIFY(readOnly.showKind(Kind::Strain));
        QVERIFY(!readOnly.findChild<QPushButton *>(QStringLiteral("RestoreButton"))->isEnabled());
        QVERIFY(!readOnly.restoreRow(0));

        DeletedRecordsWindow window(h.dmod, true, false);
        QVERIFY(window.showKind(Kind::Strain));
        QCOMPARE(window.table()->rowCount(), 1);
        // Columns 1 to 4 hold the account, ID, number and name of the deleted row.
        QCOMPARE(window.table()->item(0, 1)->text(), QStringLiteral("tom"));
        QCOMPARE(window.table()->item(0, 2)->text(), QStringLiteral("3"));
        QCOMPARE(window.table()->item(0, 3)->text(), QStringLiteral("5"));
        QCOMPARE(window.table()->item(0, 4)->text(), QStringLiteral("gone"));
        window.table()->selectRow(0);
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("RestoreButton")), Qt::LeftButton);
        if (refusal.isEmpty()) {
            QCOMPARE(h.world.prompter.messages(), QStringList{QStringLiteral("The strain with ID 3 is restored.")});
            // Name, number, species and genotype return, while COLOR and CUSTOMSTRAIN come back as
            // 0 rather than 2 and 1.
            QCOMPARE(h.world
                         .scalar(QStringLiteral("SELECT NAME || '/' || STRAINNO || '/' || SPECIESID || '/' || "
                                                "GENOTYPE || '/' || COLOR || '/' || CUSTOMSTRAIN FROM STRAINS "
                                                "WHERE ID = 3"))
                         .toString(),
                     QStringLiteral("gone/5/1/g/0/0"));
            // No loadData follows the restore, yet the dataset must already hold the row.
            QVERIFY(h.dmod.dataset(Kind::Strain)->locate(QStringLiteral("ID"), 3));
            // The restore itself is logged as an insert by the current account.
            QCOMPARE(h.logRows(QStringLiteral("RECORDID = 3 AND ACTION = 'I' AND ACCOUNT = 'tom'")), 1);
        } else {
            QCOMPARE(h.world.prompter.messages(), QStringList{refusal});
            // A refusal writes no row at all.
            QCOMPARE(h.world.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE NAME = 'gone'")).toInt(), 0);
        }
        QCOMPARE(h.world.prompter.errors(), QStringList());
    }

    // A database made before the change log gets it on its first open, in
    // one go beside the change counters; its writes are logged from then on.
    void olderDatabaseUpgradedOnOpen()
    {
        TestWorld world;
        world.openData();
        // Removes the logging trigger from every logged table, then the log table and its ID
        // sequence.
        for (const ChangeLogSchema::LoggedTable &t : ChangeLogSchema::loggedTables())
            world.exec(QStringLiteral("DROP TRIGGER %1_HISTORY").arg(QLatin1String(t.table)));
        world.exec(QStringLiteral("DROP TABLE CHANGELOG"));
        world.exec(QStringLiteral("DROP SEQUENCE CHANGELOG_IDS"));
        // STRAINS_CHANGED goes as well, so the reopen must also recreate the change counter beside
        // the log.
        world.exec(QStringLiteral("DROP TRIGGER STRAINS_CHANGED"));
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                            "'CHANGELOG'"))
                     .toInt(),
                 0);
        // Until then "History.." says there is none yet.
        HistoryWindow none(*world.dmod(), Kind::Strain, 1, {});
        QVERIFY(!none.load());
        QCOMPARE(world.prompter.errors().size(), 1);
        QVERIFY2(world.prompter.errors().first().contains(QStringLiteral("This database keeps no history yet.")),
                 qPrintable(world.prompter.errors().first()));
        world.closeData();

        // Reopening must rebuild the triggers, the index, the counter trigger and the grants
        // checked below.
        DataModule &again = world.openData();
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) LIKE "
                                            "'%_HISTORY'"))
                     .toInt(),
                 9);
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                            "'CHANGELOG_RECORD'"))
                     .toInt(),
                 1);
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "
                                            "'STRAINS_CHANGED'"))
                     .toInt(),
                 1);
        // Three grants to PUBLIC on the log table.
        QCOMPARE(world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' AND "
                                            "RDB$RELATION_NAME = 'CHANGELOG'"))
                     .toInt(),
                 3);
        // Writes made after the upgrade carry the account set here.
        again.setAccountName(QStringLiteral("ann"));
        world.exec(QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (1, 'o1', 1)"));
        QCOMPARE(world.scalar(QStringLiteral("SELECT ACCOUNT FROM CHANGELOG WHERE TABLENAME = 'OLIGO'")).toString(),
                 QStringLiteral("ann"));
        // A second open changes nothing more.
        world.closeData();
        world.openData();
        // Still one OLIGO entry after a second open, so the upgrade neither runs again nor replays
        // rows.
        QCOMPARE(world.scalar(QStringLiteral("SELECT COUNT(*) FROM CHANGELOG WHERE TABLENAME = 'OLIGO'")).toInt(), 1);
    }

    // An import logs one entry per imported row; undoing it logs the deletes.
    void importAndUndo()
    {
        HistoryWorld h;
        const ImportKind &k = importKind(Kind::Oligo);
        // One list per import box; box 0 takes the numbers 1 to 6, the others text such as b2r3
        // for box 2, row 3.
        BoxLines lines(k.boxes.size());
        for (int r = 1; r <= 6; ++r) {
            lines[0] << QString::number(r);
            for (size_t b = 1; b < k.boxes.size(); ++b)
                lines[b] << QStringLiteral("b%1r%2").arg(b).arg(r);
        }
        PreviewTable preview = buildPreview(k, lines);
        const int before = h.logRows();
        // Returns the new IDs, which undoImport below deletes again.
        const QList<int> ids = runImport(k, preview, ImportValues{});
        QCOMPARE(ids.size(), 6);
        QCOMPARE(h.logRows(QStringLiteral("TABLENAME = 'OLIGO' AND ACTION = 'I'")), 6);
        // Nothing beyond those six inserts reaches the log.
        QCOMPARE(h.logRows(), before + 6);
        QCOMPARE(undoImport(k, ids), 6);
        QCOMPARE(h.logRows(QStringLiteral("TABLENAME = 'OLIGO' AND ACTION = 'D'")), 6);
        // Admin window, listing all six undone rows as deleted oligos.
        DeletedRecordsWindow window(h.dmod, true, true);
        QVERIFY(window.showKind(Kind::Oligo));
        QCOMPARE(window.table()->rowCount(), 6);
    }

    // Administrators remove the history older than a date; others do not see
    // the command.
    void purgeByDate()
    {
        HistoryWorld h;
        // Four inserts, so four LOCATIONS log entries.
        for (int id = 1; id <= 4; ++id)
            h.world.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (%1, 'shelf %1')").arg(id));
        // The entries of records 1 and 2 are moved before the cutoff set below and record 3's
        // after it; record 4 keeps its own time.
        h.world.exec(QStringLiteral("UPDATE CHANGELOG SET CHANGED = '2020-03-01 10:00:00' WHERE TABLENAME = "
                                    "'LOCATIONS' AND RECORDID <= 2"));
        h.world.exec(QStringLiteral("UPDATE CHANGELOG SET CHANGED = '2021-06-01 10:00:00' WHERE TABLENAME = "
                                    "'LOCATIONS' AND RECORDID = 3"));
        const int total = h.logRows();

        DeletedRecordsWindow user(h.dmod, true, false);
        // Third argument false: the purge command stays hidden.
        QVERIFY(!user.findChild<QPushButton *>(QStringLiteral("PurgeButton"))->isVisibleTo(&user));

        DeletedRecordsWindow admin(h.dmod, true, true);
        QVERIFY(admin.findChild<QPushButton *>(QStringLiteral("PurgeButton"))->isVisibleTo(&admin));
        admin.purgeDate()->setDate(QDate(2021, 1, 1));
        // The first question is declined and the second confirmed.
        h.world.prompter.answers << false << true;
        admin.purgeOlder(); // asked, not confirmed
        QCOMPARE(h.logRows(), total);
        QTest::mouseClick(admin.findChild<QPushButton *>(QStringLiteral("PurgeButton")), Qt::LeftButton);
        // Only the two entries older than the cutoff go, leaving those of records 3 and 4.
        QCOMPARE(h.logRows(), total - 2);
        QCOMPARE(h.logRows(QStringLiteral("TABLENAME = 'LOCATIONS'")), 2);
        QCOMPARE(h.world.prompter.messages(), QStringList{QStringLiteral("2 history entries removed.")});
        // Both purge attempts ask before acting.
        QCOMPARE(h.world.prompter.texts(QStringLiteral("question")).size(), 2);
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
