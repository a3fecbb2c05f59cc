// The record commands of the started main window: every trigger reaches the
// record workflow (page buttons, "File" / "Create new", the grid pop-ups and
// the Settings pages' buttons), with the rights gates, the selection taken
// from the real grids, the Delete key, the pop-up menus and the colour marks.

#include "recordfixture.h"

#include "browse/griddelegate.h"
#include "history/deletedrecordswindow.h"
#include "history/historywindow.h"

#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

using namespace brevanta;
using namespace brevanta::recordtest;

namespace
{

// Drives the started main window of one shared Office through its page buttons, menu items and
// grid pop-ups, and checks each command against the table's row counts, the record dialogs that
// open and the questions, messages and errors that the ScriptedPrompter records. The data-driven
// tests take their control names, dialog names and expected messages from the fixture's KindCase
// table, and a null control adds no row. init resets the session rights to 0 and empties the
// prompter before every test, and cleanup stops any modal handlers still installed. Deletes of
// species and locations run against a throwaway row that is inserted before the test and removed
// by a scope guard afterwards. The log-in test drops the shared office and builds it again,
// because only one database is open at a time.
enum Op { Create, Edit, Duplicate, Delete };

// The exact refusal text. rightsGates and the log-in test compare messages() against a one-item
// list holding it, so any change in wording fails them.
const QString kRights = QStringLiteral("This account has insufficient rights to perform this action.");

// Reads the colour the grid really painted for a row. It grabs the viewport into an image and
// samples the centre of the row's cell in the leftmost visual column, which logicalColumnAt(0)
// maps to its model column.
QColor paintedAt(RecordGrid *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, grid->logicalColumnAt(0));
    // The row is scrolled into view before the grab, because a row outside the viewport has no
    // cell inside the grabbed image.
    grid->scrollTo(index);
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(index);
    return image.pixelColor(cell.center());
}

} // namespace

// One Office serves the whole run: initTestCase creates it and cleanupTestCase drops it. Every
// test shares its windows, grids and database, so most checks compare counts before and after a
// command rather than absolute numbers.
class TestRecordCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<Office> m_office;

    // Precondition: m_office is set. readOnlyAccountThroughTheLogIn empties it, and its guard
    // recreates it before any later test calls this.
    Office &office() { return *m_office; }

    // Every species and location of the office is in use, and one in use is
    // not deleted: a delete of these kinds gets a row of its own, first in
    // its grid, which goes again when the test ends.
    static bool needsUnusedRow(const KindCase &k, int op)
    {
        // Only a Delete of species or locations qualifies. For example, a location Delete row
        // returns true and a location Edit row returns false, so the edit uses the existing first
        // row.
        return op == Delete && (k.kind == Kind::Species || k.kind == Kind::Location);
    }
    void addUnusedRow(Kind kind)
    {
        // Inserts a row with a fixed id and COLOR 0 straight into the table, bypassing the window.
        // The reload then lets the grid list it.
        office().world.exec(kind == Kind::Species
                                ? QStringLiteral("INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (-7, '(unused)', 0)")
                                : QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (90, '(unused)', 0)"));
        office().dmod->reload(kind);
    }
    // Mirrors addUnusedRow: deletes by the same fixed id and reloads the kind, so later tests no
    // longer see the row. The two ids must stay in step.
    void removeUnusedRow(Kind kind)
    {
        office().world.exec(kind == Kind::Species ? QStringLiteral("DELETE FROM SPECIES WHERE ID = -7")
                                                  : QStringLiteral("DELETE FROM LOCATIONS WHERE ID = 90"));
        office().dmod->reload(kind);
    }

    // Presses a control; a pop-up item is chosen from the pop-up that a
    // double-click on the first row opens.
    void press(const KindCase &k, const QString &control)
    {
        MainWindow *fm = office().fm.get();
        // A control whose name matches an item of the kind's pop-up is driven through the real
        // pop-up. The double-click on row 0 must open it, and the menu is then hidden and the item
        // triggered directly.
        if (QAction *item = menuAction(fm->findChild<QMenu *>(s(k.popup)), control)) {
            RecordGrid *grid = office().grid(k.grid);
            shelltest::reveal(grid);
            const QModelIndex index = grid->model()->index(0, grid->logicalColumnAt(0));
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
            QVERIFY(grid->popupMenu()->isVisible());
            grid->popupMenu()->hide();
            item->trigger();
            return;
        }
        // Any other name goes through shelltest::activate. If nothing was activated, the test
        // fails and reports the control's name.
        QVERIFY2(shelltest::activate(fm, control), qPrintable(control));
    }

private slots:
    void initTestCase()
    {
        // The fast temp folder is chosen before the Office is built. A null fm means the main
        // window did not start, and no test could run.
        shelltest::useFastTempFolder();
        m_office = std::make_unique<Office>();
        QVERIFY(m_office->fm);
    }
    void cleanupTestCase() { m_office.reset(); }
    void init()
    {
        // Rights go back to 0, and the prompter's records and queued answers are emptied. A test
        // that sets rights or leaves an answer unused therefore does not leak into the next one.
        session().setUserRights(0);
        office().world.prompter.clear();
        office().world.prompter.answers.clear();
    }
    // Stops the handlers a test installed through onModal or onRecordDialog, so a handler left
    // waiting cannot catch a dialog of the next test.
    void cleanup() { shelltest::stopDrivers(); }

    // Adds one row per control the kind has: add, edit, duplicate, remove and the create item. A
    // kind with a pop-up also gets rows for the pop-up name plus a suffix, so the species pop-up
    // yields names such as SpeciesPopupDuplicate.
    void triggersReachTheWorkflow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("op");
        for (const KindCase &k : kindCases()) {
            const auto row = [&k](const char *control, Op op) {
                // A null control means the kind lacks it, and no row is added.
                if (control)
                    QTest::addRow("%s %s", k.label, control) << s(k.label) << s(control) << int(op);
            };
            row(k.add, Create);
            row(k.edit, Edit);
            row(k.duplicate, Duplicate);
            row(k.remove, Delete);
            row(k.createItem, Create);
            if (k.popup) {
                const QByteArray popup(k.popup);
                // The temporary QByteArray lives until the end of the full expression, which is
                // long enough for row to copy it into a QString.
                row(QByteArray(popup + "AddNew").constData(), Create);
                row(QByteArray(popup + "Duplicate").constData(), Duplicate);
                row(QByteArray(popup + "EditData").constData(), Edit);
            }
        }
    }
    void triggersReachTheWorkflow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(int, op);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        QVERIFY(grid);
        // The unused row goes in before row 0 is clicked, so the delete acts on it and not on a
        // record still in use.
        if (needsUnusedRow(k, op))
            addUnusedRow(k.kind);
        // The guard removes the unused row even when a QCOMPARE below returns early.
        auto unused = qScopeGuard([&] {
            if (needsUnusedRow(k, op))
                removeUnusedRow(k.kind);
        });
        // Makes row 0 current. The name read below and the delete question both refer to it.
        clickRow(grid, 0);
        ScriptedPrompter &prompter = office().world.prompter;
        prompter.clear();
        // The count is taken after the unused row is in, so the expected change is relative to it.
        const int before = office().count(k.table);

        QStringList dialogs;
        // Only Create and Edit open a record dialog, and its class name is collected in dialogs.
        if (op == Create || op == Edit)
            onRecordDialog(&dialogs, op == Create);
        // Delete asks first; the queued true answers Yes, so the row really goes.
        if (op == Delete)
            prompter.answers << true;
        const QString name = recordName(office(), k, office().idAt(grid, 0));
        press(k, control);

        // Expected row change, indexed by Op: Create +1, Edit 0, Duplicate +1, Delete -1. The
        // order must match the enum. For example, a Duplicate with 5 rows before expects 6.
        const int added[] = {1, 0, 1, -1};
        QCOMPARE(office().count(k.table), before + added[op]);
        // Create must open exactly the kind's new dialog and Edit its edit dialog; Duplicate and
        // Delete open none.
        QCOMPARE(dialogs, op == Create ? QStringList{s(k.newDialog)}
                          : op == Edit ? QStringList{s(k.editDialog)}
                                       : QStringList());
        // Only Delete may ask a question, and its wording must name the record read before the
        // press.
        if (op == Delete)
            checkDeleteQuestion(prompter.questions(), k, name);
        else
            QCOMPARE(prompter.questions(), QStringList());
        // Duplicating one record shows a message only for kinds that define duplicatedOne. Every
        // other case expects no message at all.
        const bool said = op == Duplicate && k.duplicatedOne;
        QCOMPARE(prompter.messages(), said ? QStringList{s(k.duplicatedOne)} : QStringList());
        QCOMPARE(prompter.errors(), QStringList());
    }

    // "History.." on every grid's pop-up shows the current record's changes,
    // newest first, by the logged-in account; "Tools / Deleted records.."
    // opens the deleted records with Restore for an administrator.
    void historyFromEveryPopup_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindCase &k : kindCases())
            if (k.popup)
                QTest::addRow("%s", k.label) << s(k.label);
    }
    void historyFromEveryPopup()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        QVERIFY(grid);
        clickRow(grid, 0);
        const int id = office().idAt(grid, 0);
        // COMMENT1 is changed straight in the table for row 0's id. The checks below expect this
        // change to appear as the newest history entry.
        office().world.exec(
            QStringLiteral("UPDATE %1 SET COMMENT1 = 'seen in history' WHERE ID = %2").arg(s(k.table)).arg(id));
        QStringList newest;
        // The handler reads row 0, the newest entry, from column 1 onwards and then closes the
        // window. So newest[0] is column 1 and newest[4] is column 5.
        const auto ran = shelltest::onModal<HistoryWindow>([&](HistoryWindow *w) {
            for (int c = 1; c < w->table()->columnCount(); ++c)
                newest << w->table()->item(0, c)->text();
            w->reject();
        });
        press(k, s(k.popup) + QStringLiteral("History"));
        // ran is set only when the handler ran, so false means no HistoryWindow was shown.
        QVERIFY(*ran);
        // Traced: column 1 holds the account, column 2 the kind of change and column 5 the new
        // value.
        QCOMPARE(newest.value(0), QStringLiteral("admin"));
        QCOMPARE(newest.value(1), QStringLiteral("Changed"));
        QCOMPARE(newest.value(4), QStringLiteral("seen in history"));
        QCOMPARE(office().world.prompter.errors(), QStringList());
    }
    void deletedRecordsFromTools()
    {
        // Runs under the rights that init sets. Restore must be enabled for them.
        bool restoreEnabled = false;
        const auto ran = shelltest::onModal<DeletedRecordsWindow>([&](DeletedRecordsWindow *w) {
            restoreEnabled = w->findChild<QPushButton *>(QStringLiteral("RestoreButton"))->isEnabled();
            w->reject();
        });
        QVERIFY(shelltest::activate(office().fm.get(), QStringLiteral("DeletedRecords1")));
        QVERIFY(*ran);
        QVERIFY(restoreEnabled);
    }

    void rightsGates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("refused");
        // Each row names a control, the rights set before pressing it, and whether the refusal
        // message is the expected outcome.
        for (const KindCase &k : kindCases()) {
            const bool free = k.kind == Kind::Location; // locations have no gate at all
            const auto row = [&](const char *what, const char *control, Op op, int rights, bool refused) {
                if (control)
                    QTest::addRow("%s %s, rights %d", k.label, what, rights)
                        << s(k.label) << s(control) << int(op) << rights << refused;
            };
            // At rights 3, add, edit and duplicate are refused; locations still pass add and edit.
            row("add", k.add, Create, 3, !free);
            row("edit", k.edit, Edit, 3, !free);
            row("duplicate", k.duplicate, Duplicate, 3, true);
            // Delete is refused at 2 but passes at 1, while add passes at 2. The gates therefore
            // differ by operation.
            row("delete", k.remove, Delete, 2, !free);
            row("delete", k.remove, Delete, 1, false);
            row("add", k.add, Create, 2, false);
            row("add", k.add, Create, -1, !free); // undefined rights pass no gate
        }
        // Duplicating a species needs no rights.
        QTest::newRow("species duplicate, rights 3")
            << QStringLiteral("species") << QStringLiteral("SpeciesPopupDuplicate") << int(Duplicate) << 3 << false;
    }
    void rightsGates()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(int, op);
        QFETCH(int, rights);
        QFETCH(bool, refused);
        const KindCase &k = kindCase(kind);
        if (needsUnusedRow(k, op))
            addUnusedRow(k.kind);
        auto unused = qScopeGuard([&] {
            if (needsUnusedRow(k, op))
                removeUnusedRow(k.kind);
        });
        clickRow(office().grid(k.grid), 0);
        const QString name = recordName(office(), k, office().idAt(office().grid(k.grid), 0));
        // Rights are set only after the click and the name lookup, so only the press itself meets
        // the gate.
        session().setUserRights(rights);
        ScriptedPrompter &prompter = office().world.prompter;
        prompter.clear();
        const int before = office().count(k.table);
        QStringList dialogs;
        // Collects any record dialog that opens. A refused command must leave this list empty.
        onRecordDialog(&dialogs, false);
        prompter.answers << false; // a delete question is answered No

        press(k, control);
        shelltest::stopDrivers();

        // Only a passing duplicate adds a row. The queued No stops a passing delete from removing
        // one, and a passing Create or Edit must leave the count as it was.
        QCOMPARE(office().count(k.table), before + (op == Duplicate && !refused ? 1 : 0));
        // A refusal must be the only output: one message, no dialog and no question.
        if (refused) {
            QCOMPARE(prompter.messages(), QStringList{kRights});
            QCOMPARE(dialogs, QStringList());
            QCOMPARE(prompter.questions(), QStringList());
        } else {
            // A passing command may show other messages, just not the refusal.
            QVERIFY(!prompter.messages().contains(kRights));
            if (op == Create || op == Edit)
                QCOMPARE(dialogs.size(), 1);
            if (op == Delete)
                checkDeleteQuestion(prompter.questions(), k, name);
        }
    }

    void readOnlyAccountThroughTheLogIn()
    {
        // A real log-in of a read-only account: strains refused, locations free.
        // One database is open at a time: the shared office waits meanwhile.
        m_office.reset();
        // Whatever happens below, the guard rebuilds the shared office so that later tests find
        // one.
        auto again = qScopeGuard([this] { m_office = std::make_unique<Office>(); });
        // Logs in as a second account. Its session rights must come out as 3, the value
        // rightsGates uses for refusals.
        Office reader(QStringLiteral("reader"), QStringLiteral("r"));
        QVERIFY(reader.fm);
        QCOMPARE(session().userRights(), 3);
        QVERIFY(shelltest::activate(reader.fm.get(), QStringLiteral("Button10")));
        QCOMPARE(reader.world.prompter.messages(), QStringList{kRights});
        // Cleared, so the second check sees only what the second button causes.
        reader.world.prompter.clear();
        QStringList dialogs;
        onRecordDialog(&dialogs, true);
        QVERIFY(shelltest::activate(reader.fm.get(), QStringLiteral("Button52")));
        QCOMPARE(dialogs, QStringList{QStringLiteral("TNewStorageForm")});
        QCOMPARE(reader.count("LOCATIONS"), 3);
        reader.fm.reset();
    }

    void selectionGuardsReadTheGrid_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindCase &k : kindCases())
            if (k.duplicatedMany)
                QTest::newRow(k.label) << s(k.label);
    }
    void selectionGuardsReadTheGrid()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        // Two rows are selected. Edit and delete must each refuse with one message, in press
        // order, and ask no question.
        selectRows(grid, {0, 1});
        QCOMPARE(grid->selectedCount(), 2);
        ScriptedPrompter &prompter = office().world.prompter;
        prompter.clear();
        const int before = office().count(k.table);
        QVERIFY(shelltest::activate(office().fm.get(), s(k.edit)));
        QVERIFY(shelltest::activate(office().fm.get(), s(k.remove)));
        QCOMPARE(prompter.messages(),
                 (QStringList{QStringLiteral("Multiple selections not allowed when editing data."),
                              QStringLiteral("Multiple selections not allowed when deleting data.")}));
        QCOMPARE(prompter.questions(), QStringList());
        // Nothing was deleted.
        QCOMPARE(office().count(k.table), before);
    }

    void duplicateThreeSelectedRows_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindCase &k : kindCases())
            if (k.duplicatedMany)
                QTest::newRow(k.label) << s(k.label);
    }
    void duplicateThreeSelectedRows()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        ClientDataset *rows = grid->dataset();
        // At least three rows are needed, because rows 0 to 2 are picked.
        QVERIFY(rows->recordCount() >= 3);
        // Picked out of order: the copies follow the order of selection.
        const QList<int> picked = {2, 0, 1};
        QStringList names;
        // Names are read from the dataset before selecting, in the picked order 2, 0, 1.
        for (int row : picked)
            names << rows->text(row, rows->fieldIndex(s(k.nameColumn)));
        // The copies are taken to be the ids past the old length, in creation order.
        const QList<int> before = office().ids(k.table);
        selectRows(grid, picked);
        QCOMPARE(grid->selectedCount(), 3);
        office().world.prompter.clear();

        QVERIFY(shelltest::activate(office().fm.get(), s(k.duplicate)));

        QCOMPARE(office().world.prompter.messages(), QStringList{s(k.duplicatedMany)});
        const QList<int> after = office().ids(k.table);
        QCOMPARE(after.size(), before.size() + 3);
        QStringList copied;
        for (int id : after.mid(before.size()))
            copied
                << office()
                       .world
                       .scalar(
                           QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(s(k.nameColumn), s(k.table)).arg(id))
                       .toString();
        // For example, if rows 0, 1 and 2 hold A, B and C, picking 2, 0, 1 expects copies named C,
        // A, B.
        QCOMPARE(copied, names);
    }

    void mainPageEditShowsItsErrors()
    {
        // The main pages' "Edit" does not swallow what goes wrong.
        RecordGrid *grid = office().grid("StrainGrid");
        clickRow(grid, 0);
        const int id = office().idAt(grid, 0);
        office().world.prompter.clear();
        // The handler types a non-integer into STRAINNO and saves. The dialog must stay open with
        // the entry kept, and is then cancelled.
        auto ran = shelltest::onModal<RecordDialog>([](RecordDialog *d) {
            d->setText(QStringLiteral("STRAINNO"), QStringLiteral("12a"));
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
            QVERIFY(d->isVisible()); // kept open with the entries
            QCOMPARE(d->text(QStringLiteral("STRAINNO")), QStringLiteral("12a"));
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        QVERIFY(shelltest::activate(office().fm.get(), QStringLiteral("Button12")));
        QVERIFY(*ran);
        // Exactly one error reaches the prompter, and it starts with the conversion message.
        QCOMPARE(office().world.prompter.errors().size(), 1);
        QVERIFY2(
            office().world.prompter.errors().first().startsWith(QStringLiteral("'12a' is not a valid integer value")),
            qPrintable(office().world.prompter.errors().first()));
        // The stored STRAINNO must not have become 12, so no part of the text was saved.
        QVERIFY(office().world.scalar(QStringLiteral("SELECT STRAINNO FROM STRAINS WHERE ID = %1").arg(id)).toInt() !=
                12);
    }

    void deleteKeyDeletesTheSelectedRow_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindCase &k : kindCases())
            if (k.duplicatedMany)
                QTest::newRow(k.label) << s(k.label);
    }
    void deleteKeyDeletesTheSelectedRow()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        // Row 1 is used rather than 0, so the key has to act on the current row and not simply on
        // the first one.
        clickRow(grid, 1);
        const int id = office().idAt(grid, 1);
        const QString name = recordName(office(), k, id);
        office().world.prompter.clear();
        // Yes to the question, so the row goes.
        office().world.prompter.answers << true;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete);
        checkDeleteQuestion(office().world.prompter.questions(), k, name);
        // No row is left with the deleted id.
        QCOMPARE(office().count(k.table, QStringLiteral("ID = %1").arg(id)), 0);
    }

    // Ctrl+click can take the highlight off the current row: "Delete" still
    // acts on the current row, and its question names that row, not the
    // highlighted one.
    void deleteQuestionNamesTheRowItActsOn_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindCase &k : kindCases())
            if (k.duplicatedMany)
                QTest::newRow(k.label) << s(k.label);
    }
    void deleteQuestionNamesTheRowItActsOn()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        selectRows(grid, {0, 1});
        clickRow(grid, 1, Qt::ControlModifier); // row 1 stays current, row 0 alone highlighted
        QCOMPARE(grid->selectedCount(), 1);
        const QString current = recordName(office(), k, office().idAt(grid, 1));
        const QString highlighted = recordName(office(), k, office().idAt(grid, 0));
        // The names must differ, or the checks below could not tell the two rows apart.
        QVERIFY(current != highlighted);
        const int before = office().count(k.table);
        office().world.prompter.clear();
        // Answered No: the count must stay the same, and only the question's wording is under
        // test.
        office().world.prompter.answers << false;
        press(k, s(k.remove));
        checkDeleteQuestion(office().world.prompter.questions(), k, current);
        // The first question must not mention the highlighted row's name.
        QVERIFY(!office().world.prompter.questions().first().contains(highlighted));
        QCOMPARE(office().count(k.table), before);
    }

    void popupMenus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names"); // Highlight, On, Off, then the items after Highlight
        QTest::addColumn<QStringList>("captions");
        // Captions in menu order. The doubled space in the custom list caption is part of the
        // expected text.
        const QStringList main = {QStringLiteral("Highlight"),          QStringLiteral("Add new"),
                                  QStringLiteral("Duplicate"),          QStringLiteral("Edit data"),
                                  QStringLiteral("History.."),          QStringLiteral("Export to spreadsheet.."),
                                  QStringLiteral("Add  to Custom list")};
        const auto row = [](const char *kind, std::initializer_list<const char *> names, const QStringList &captions) {
            QStringList list;
            for (const char *n : names)
                list << s(n);
            QTest::newRow(kind) << s(kind) << list << captions;
        };
        // names holds the object names of the Highlight submenu, its On item, its Off item and the
        // custom list item.
        row("strain", {"Markup1", "On1", "Off1", "CopytoCustomlist1"}, main);
        // The oligo pop-up adds the sequence's reverse complement.
        row("oligo", {"MenuItem13", "MenuItem14", "MenuItem15", "AddtoCustomlist1"},
            main + QStringList{QStringLiteral("Reverse complement")});
        row("antibody", {"MenuItem16", "MenuItem17", "MenuItem18", "AddtoCustomlist2"}, main);
        row("plasmid", {"MenuItem19", "MenuItem20", "MenuItem21", "AddtoCustomlist3"}, main);
        row("inventory", {"MenuItem293", "MenuItem294", "MenuItem295", "MenuItem301"}, main);
        // Species has no custom list item, so names has three entries and captions stop after the
        // first six items.
        row("species", {"Highlight1", "On2", "Off2"}, main.mid(0, 6));
    }
    void popupMenus()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        const KindCase &k = kindCase(kind);
        QMenu *popup = office().grid(k.grid)->popupMenu();
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), s(k.popup));
        QStringList texts;
        for (QAction *a : popup->actions())
            texts << a->text();
        QCOMPARE(texts, captions);
        // The first action carries the Highlight submenu, which must hold exactly On and then Off.
        QMenu *highlight = popup->actions().first()->menu();
        QVERIFY(highlight);
        QCOMPARE(highlight->objectName(), names[0]);
        QCOMPARE(highlight->actions().size(), 2);
        QCOMPARE(highlight->actions()[0]->objectName(), names[1]);
        QCOMPARE(highlight->actions()[0]->text(), QStringLiteral("On"));
        QCOMPARE(highlight->actions()[1]->objectName(), names[2]);
        QCOMPARE(highlight->actions()[1]->text(), QStringLiteral("Off"));
        // The custom list action is located by its caption's index in captions, so its place in
        // that list decides which action is checked.
        if (names.size() > 3) // "Add  to Custom list"
            QCOMPARE(popup->actions().at(captions.indexOf(QStringLiteral("Add  to Custom list")))->objectName(),
                     names[3]);
        // The location and antibiotic grids have none.
        QVERIFY(!office().grid("LocationGrid")->popupMenu());
        QVERIFY(!office().grid("AntibioticGrid")->popupMenu());
    }

    void marksOnThreeSelectedRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        const char *items[][3] = {{"strain", "On1", "Off1"},
                                  {"oligo", "MenuItem14", "MenuItem15"},
                                  {"antibody", "MenuItem17", "MenuItem18"},
                                  {"plasmid", "MenuItem20", "MenuItem21"},
                                  {"inventory", "MenuItem294", "MenuItem295"}};
        for (const auto &i : items)
            QTest::newRow(i[0]) << s(i[0]) << s(i[1]) << s(i[2]);
    }
    void marksOnThreeSelectedRows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, on);
        QFETCH(QString, off);
        const KindCase &k = kindCase(kind);
        RecordGrid *grid = office().grid(k.grid);
        // Clears every mark in the table, then reloads so the grid matches the table.
        office().world.exec(QStringLiteral("UPDATE %1 SET COLOR = 0").arg(s(k.table)));
        office().dmod->reload(k.kind);
        // At least four rows are needed, because row 3 is picked.
        QVERIFY(grid->dataset()->recordCount() >= 4);
        // Picked out of order and not as a range, so every selected row has to be marked, not just
        // a block.
        const QList<int> picked = {3, 0, 2};
        QList<int> ids;
        for (int row : picked)
            ids << office().idAt(grid, row);
        selectRows(grid, picked);
        office().world.prompter.clear();
        office().world.prompter.answers.clear();
        session().setUserRights(3); // every account may mark

        // A right-click on row 0, one of the picked rows, must keep all three selected.
        QMenu *popup = rightClick(grid, 0);
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(grid->selectedCount(), 3);
        popup->hide();
        // The On item is taken from popup and triggered directly after the menu is hidden.
        menuAction(popup, on)->trigger();

        // No prompt of any kind is shown.
        QCOMPARE(office().world.prompter.shown.size(), 0);
        // Sorted before comparing with ids() under the COLOR = 1 filter, which the test expects in
        // ascending order.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(office().ids(k.table, QStringLiteral("COLOR = 1")), ids);
        QCOMPARE(office().count(k.table, QStringLiteral("COLOR = 1")), 3);
        // The grid paints exactly those rows grey.
        for (int r = 0; r < grid->dataset()->recordCount(); ++r) {
            const bool marked = ids.contains(office().idAt(grid, r));
            QVERIFY2((paintedAt(grid, r) == GridDelegate::markBackground()) == marked,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(paintedAt(grid, r).name())));
        }

        // "Off" on one row.
        clickRow(grid, 0);
        const int first = office().idAt(grid, 0);
        // The menu returned by rightClick is only hidden; Off is taken from popup, the menu found
        // earlier.
        rightClick(grid, 0)->hide();
        menuAction(popup, off)->trigger();
        // If the record on row 0 was one of the three marked, Off leaves 2; otherwise 3 remain.
        // Either way that record ends with COLOR 0.
        QCOMPARE(office().count(k.table, QStringLiteral("COLOR = 1")), ids.contains(first) ? 2 : 3);
        QCOMPARE(office().count(k.table, QStringLiteral("ID = %1 AND COLOR = 0").arg(first)), 1);
    }

    void markWithNothingSelectedChangesNothing()
    {
        RecordGrid *grid = office().grid("StrainGrid");
        office().world.exec(QStringLiteral("UPDATE STRAINS SET COLOR = 0"));
        office().dmod->reload(Kind::Strain);
        // With the selection cleared, On must neither mark any strain nor show any prompt.
        grid->clearSelectedRows();
        menuAction(grid->popupMenu(), QStringLiteral("On1"))->trigger();
        QCOMPARE(office().count("STRAINS", QStringLiteral("COLOR = 1")), 0);
        QCOMPARE(office().world.prompter.shown.size(), 0);
    }

    void speciesMarksTheCurrentRow()
    {
        RecordGrid *grid = office().grid("SpeciesGrid");
        // Species marks the current row rather than a selection, so a plain click on row 1 is
        // enough.
        clickRow(grid, 1);
        const int id = office().idAt(grid, 1);
        menuAction(grid->popupMenu(), QStringLiteral("On2"))->trigger();
        QCOMPARE(office().count("SPECIES", QStringLiteral("COLOR = 1")), 1);
        QCOMPARE(office().count("SPECIES", QStringLiteral("ID = %1 AND COLOR = 1").arg(id)), 1);
        // After marking, the current row is still the marked record. It is looked up by id,
        // because its row number may differ.
        QCOMPARE(grid->dataset()->currentRow(), grid->dataset()->rowById(id));
        QCOMPARE(paintedAt(grid, grid->dataset()->rowById(id)), GridDelegate::markBackground());
        // Off on the same current row removes the only mark.
        menuAction(grid->popupMenu(), QStringLiteral("Off2"))->trigger();
        QCOMPARE(office().count("SPECIES", QStringLiteral("COLOR = 1")), 0);
        QCOMPARE(office().world.prompter.shown.size(), 0);
    }
};

// QTEST_MAIN supplies main and the application object that the windows need, and runs each private
// slot as a test.
QTEST_MAIN(TestRecordCommands)
#include "tst_recordcommands.moc"
