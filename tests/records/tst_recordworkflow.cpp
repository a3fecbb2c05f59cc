// The record workflow of every kind, driven through its real dialogs and read
// back from the database.

#include "core/fieldtext.h"
#include "recordcases.h"
#include "records/dialogspecs.h"
#include "records/recordstatements.h"
#include "recordtesting.h"

#include <QTest>

using namespace brevanta;

namespace
{

// Adds one data row per case, holding its index into kCases and labelled with the case's label.
// With mainOnly the loop stops at kMainCaseCount, so only the cases before that bound run.
void addKindRows(bool mainOnly = false)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < (mainOnly ? kMainCaseCount : kCaseCount); ++i)
        QTest::newRow(kCases[i].label) << i;
}

// The exact refusal text expected when the rights level is too low. rightsGates and
// duplicateRefusedPerRowWithoutSuccess compare prompter messages against it word for word.
const QString kRights = QStringLiteral("This account has insufficient rights to perform this action.");

} // namespace

// Each workflow slot declares its own RecordWorld, seeds rows, queues dialog scripts and prompter
// answers, and calls one workflow operation. It then checks the table, the recorded statement, the
// grid's current row and the prompts shown.
class TestRecordWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void createWithProposedNumber_data() { addKindRows(); }
    // Creates one record through the new-record dialog. The seeded numbers run up to 10 (delta, id
    // 4), so the dialog must propose 11, one above the highest.
    void createWithProposedNumber()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        r.context.species = 1;
        // The script is queued before the workflow call and runs against the dialog that create
        // opens. Capturing c by reference is sound because the lambda runs inside create, before
        // the slot returns.
        r.context.scripts << [&](RecordDialog &d) {
            QCOMPARE(className(d), q(c.newClass));
            QCOMPARE(d.windowTitle(), q(c.newCaption));
            if (c.numberBox)
                QCOMPARE(d.text(q(c.numberBox)), QStringLiteral("11"));
            typeInto(d, q(c.nameBox), QStringLiteral("zz new"));
            clickSave(d);
        };
        r.workflow.create(c.kind);
        // A plain create shows no prompt at all, neither a message nor a question.
        QCOMPARE(r.world.prompter.shown.size(), 0);
        // Exactly one dialog is opened, of the kind's new-record class.
        QCOMPARE(r.context.shownDialogs, QStringList{q(c.newClass)});
        // The table holds the four seeded rows plus the new one, which gets id 5.
        QCOMPARE(r.count(q(c.table)), 5);
        QCOMPARE(r.value(q(c.table), 5, q(c.nameColumn)).toString(), QStringLiteral("zz new"));
        if (c.numberColumn)
            QCOMPARE(r.value(q(c.table), 5, q(c.numberColumn)).toInt(), 11);
        // Kinds differ on colour. For some, a new row leaves COLOR null; for others it stores 0,
        // as the case's newColorNull says.
        if (c.newColorNull)
            QVERIFY(r.value(q(c.table), 5, QStringLiteral("COLOR")).isNull());
        else
            QCOMPARE(r.value(q(c.table), 5, QStringLiteral("COLOR")).toInt(), 0);
        // Only numbered kinds are checked for a TIMEADDED stamp.
        if (c.numberColumn) {
            const QString stamp = r.value(q(c.table), 5, QStringLiteral("TIMEADDED")).toString();
            // Both today and yesterday are accepted, so a run that crosses midnight between the
            // save and this check still passes. The trailing space in the format pins the date to
            // the start of the stamp, ahead of a time.
            QVERIFY2(stamp.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd "))) ||
                         stamp.startsWith(QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd "))),
                     qPrintable(stamp));
            // The stamp text must also fit in 25 characters.
            QVERIFY(stamp.size() <= 25);
        }
        // statement(kind) gives the statement recorded for the kind; after a create it must be the
        // case's INSERT text.
        QCOMPARE(r.statement(c.kind), q(c.insertSql));
        // The reload shows the new row and makes the last row current.
        QCOMPARE(r.rows(c.kind).recordCount(), 5);
        // currentRow is zero-based, so row 4 is the fifth and last row, the one holding id 5.
        QCOMPARE(r.rows(c.kind).currentRow(), 4);
        QCOMPARE(r.currentId(c.kind), 5);
    }

    void createWithEveryBoxEmpty_data() { addKindRows(); }
    // Saving an untouched dialog must still write a complete row, filled with defaults.
    void createWithEveryBoxEmpty()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        // Only species 3 is seeded; every other kind's table starts empty.
        r.seed({QStringLiteral("INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (3, 'Yeast', 0)")});
        r.context.species = 3;
        r.context.scripts << [](RecordDialog &d) { clickSave(d); };
        r.workflow.create(c.kind);
        // For the species kind, the new row shares its table with the seeded species 3, so it gets
        // id 4 and the table holds 2 rows. Every other kind writes into an empty table and gets id
        // 1.
        const int id = c.kind == Kind::Species ? 4 : 1;
        QCOMPARE(r.count(q(c.table)), c.kind == Kind::Species ? 2 : 1);
        // Every box is written as an empty text, not as null.
        for (const ControlSpec &ctl : dialogSpec(c.kind, false).controls) {
            // Only text boxes bound to a column are checked; combos and unbound controls are
            // skipped.
            if (ctl.type != Ctl::Text || !ctl.column)
                continue;
            const QVariant v = r.value(q(c.table), id, q(ctl.column));
            QVERIFY2(!v.isNull(), ctl.column);
            QCOMPARE(v.toString(), QString());
        }
        // With no earlier rows of the kind, the proposed number starts at 1.
        if (c.numberColumn)
            QCOMPARE(r.value(q(c.table), id, q(c.numberColumn)).toInt(), 1);
        // A new strain takes its species from context.species, here 3.
        if (c.kind == Kind::Strain)
            QCOMPARE(r.value(q(c.table), id, QStringLiteral("SPECIESID")).toInt(), 3);
        // Each location combo that was left untouched saves key 0.
        for (const ControlSpec &ctl : dialogSpec(c.kind, false).controls)
            if (ctl.list == ComboList::Locations)
                QCOMPARE(r.value(q(c.table), id, q(ctl.column)).toInt(), 0);
        // Although no box was filled, an inventory item's DOP is expected to hold the short-date
        // text of the constant date given here, not an empty text.
        if (c.kind == Kind::Inventory)
            QCOMPARE(r.value(q(c.table), id, QStringLiteral("DOP")).toString(), shortDateText(QDate(2013, 3, 11)));
    }

    void cancelWritesNothing_data() { addKindRows(); }
    // Cancelling both the new and the edit dialog, even after typing into them, must leave the
    // table, the statement and the current row as they were.
    void cancelWritesNothing()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        // Makes id 2 ("beta") current, so editCurrent has a record to open.
        r.select(c.kind, 2);
        auto typeAndCancel = [&](RecordDialog &d) {
            typeInto(d, q(c.nameBox), QStringLiteral("changed"));
            clickCancel(d);
        };
        // Scripts are used in queue order, one per dialog shown: the first drives the new dialog,
        // the second the edit dialog.
        r.context.scripts << typeAndCancel << typeAndCancel;
        r.workflow.create(c.kind);
        r.workflow.editCurrent(c.kind);
        QCOMPARE(r.context.shownDialogs, (QStringList{q(c.newClass), q(c.editClass)}));
        QCOMPARE(r.count(q(c.table)), 4);
        QCOMPARE(r.value(q(c.table), 2, q(c.nameColumn)).toString(), QStringLiteral("beta"));
        // An empty statement shows that nothing was recorded for the kind, so neither cancel
        // reached the database.
        QCOMPARE(r.statement(c.kind), QString());
        QCOMPARE(r.currentId(c.kind), 2);
        QCOMPARE(r.world.prompter.shown.size(), 0);
    }

    void editAndRelocate_data() { addKindRows(); }
    // Renames row 2 from "beta" to "omega" and, for kinds with a number box, types 500 over its
    // number 2.
    void editAndRelocate()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        r.select(c.kind, 2);
        r.context.scripts << [&](RecordDialog &d) {
            QCOMPARE(className(d), q(c.editClass));
            QCOMPARE(d.windowTitle(), q(c.editCaption));
            QCOMPARE(d.text(q(c.nameBox)), QStringLiteral("beta"));
            if (c.numberBox) {
                QCOMPARE(d.text(q(c.numberBox)), QStringLiteral("2"));
                // The typed 500 is only saved where the case's editsNumber is set; otherwise the
                // column keeps 2, as checked below.
                typeInto(d, q(c.numberBox), QStringLiteral("500"));
            }
            typeInto(d, q(c.nameBox), QStringLiteral("omega"));
            clickSave(d);
        };
        r.workflow.editCurrent(c.kind);
        QCOMPARE(r.world.prompter.shown.size(), 0);
        QCOMPARE(r.value(q(c.table), 2, q(c.nameColumn)).toString(), QStringLiteral("omega"));
        if (c.numberColumn)
            QCOMPARE(r.value(q(c.table), 2, q(c.numberColumn)).toInt(), c.editsNumber ? 500 : 2);
        // The row changes only while it is still the version the dialog read.
        QCOMPARE(r.statement(c.kind),
                 q(c.updateSql) + QStringLiteral(" WHERE ID = 2 AND RDB$RECORD_VERSION = :ROW_VERSION"));
        // An edit adds no row; the table still holds four.
        QCOMPARE(r.count(q(c.table)), 4);
        // The edited row moved in the grid's order and is current again.
        QCOMPARE(r.currentId(c.kind), 2);
        // fieldValue reads the grid's current row after the reload, which must now show the new
        // name.
        QCOMPARE(r.rows(c.kind).fieldValue(q(c.nameColumn)).toString(), QStringLiteral("omega"));
    }

    // Strains 1 and 2 share number 5 but belong to different species; strain 3 has number 9.
    void editStrainRelocatesToFirstSharedNumber()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (1, 'a', 1, 5)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (2, 'b', 2, 5)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO) VALUES (3, 'c', 2, 9)")});
        ClientDataset &rows = r.rows(Kind::Strain);
        // The column index used to find the first row numbered 5.
        const int noField = rows.fieldIndex(QStringLiteral("STRAINNO"));
        // Edits strain 1, then strain 2, so each of the two rows numbered 5 is edited once.
        for (int id : {1, 2}) {
            r.select(Kind::Strain, id);
            // One script is queued per pass, because each editCurrent call opens one dialog and
            // uses one script.
            r.context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("edited")}});
            r.workflow.editCurrent(Kind::Strain);
            // The first row numbered 5 in grid order, whichever species it is of.
            QCOMPARE(rows.currentRow(), rows.findRow(noField, 5));
        }
        // Both edits were saved, so two rows are now named "edited".
        QCOMPARE(r.world.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE NAME = 'edited'")).toInt(), 2);
    }

    // Renaming plasmid 2 from pY to pX leaves two rows named pX. After the save the current row is
    // id 1, the first row so named, not the edited id 2.
    void editPlasmidRelocatesToFirstSharedName()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (1, 'pX', 1)"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (2, 'pY', 2)")});
        r.select(Kind::Plasmid, 2);
        r.context.scripts << saveWith({{QStringLiteral("NAME"), QStringLiteral("pX")}});
        r.workflow.editCurrent(Kind::Plasmid);
        QCOMPARE(r.value(QStringLiteral("PLASMID"), 2, QStringLiteral("NAME")).toString(), QStringLiteral("pX"));
        QCOMPARE(r.currentId(Kind::Plasmid), 1);
    }

    void duplicateThreeSelected_data() { addKindRows(true); }
    // Copies are made in selection order, not id order. Selection 3, 2, 4 gives new ids 5, 6 and
    // 7, named gamma, beta and delta.
    void duplicateThreeSelected()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        r.context.selection = QList<int>{3, 2, 4}; // numbers 7, 2, 10; colours 0, 1, 1
        r.workflow.duplicateSelection(c.kind);
        // Copying several rows shows one message, the case's plural text.
        QCOMPARE(r.world.prompter.messages(), QStringList{q(c.plural)});
        QCOMPARE(r.count(q(c.table)), 7);
        const QStringList names{QStringLiteral("gamma"), QStringLiteral("beta"), QStringLiteral("delta")};
        const QList<int> colours{0, 1, 1};
        // Each copy gets a fresh consecutive number, 11, 12 and 13, counting on from the highest
        // existing number, 10. The originals' numbers 7, 2 and 10 are not reused.
        for (int i = 0; i < 3; ++i) {
            const int id = 5 + i;
            QCOMPARE(r.value(q(c.table), id, q(c.nameColumn)).toString(), names[i]);
            QCOMPARE(r.value(q(c.table), id, q(c.numberColumn)).toInt(), 11 + i);
            const QVariant colour = r.value(q(c.table), id, QStringLiteral("COLOR"));
            // With copiesColor set, each copy keeps its original's colour (0, 1, 1 in selection
            // order); otherwise COLOR stays null.
            if (c.copiesColor)
                QCOMPARE(colour.toInt(), colours[i]);
            else
                QVERIFY(colour.isNull());
        }
        QCOMPARE(r.statement(c.kind), q(c.duplicateSql));
        QCOMPARE(r.rows(c.kind).recordCount(), 7);
        // The last copy, at zero-based row 6, becomes current.
        QCOMPARE(r.rows(c.kind).currentRow(), 6);
    }

    void duplicateOneOrNone_data() { addKindRows(true); }
    // Covers both edges: an empty selection does nothing, and a single selected row is copied with
    // the singular message.
    void duplicateOneOrNone()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        // With an empty list nothing is copied, no prompt appears and the table keeps four rows.
        r.context.selection = QList<int>{};
        r.workflow.duplicateSelection(c.kind);
        QCOMPARE(r.world.prompter.shown.size(), 0);
        QCOMPARE(r.count(q(c.table)), 4);

        r.select(c.kind, 2);
        // The one selected row, id 2 ("beta"), is copied as id 5 with the next number, 11.
        r.context.selection = QList<int>{2};
        r.workflow.duplicateSelection(c.kind);
        QCOMPARE(r.world.prompter.messages(), QStringList{q(c.singular)});
        QCOMPARE(r.count(q(c.table)), 5);
        QCOMPARE(r.value(q(c.table), 5, q(c.nameColumn)).toString(), QStringLiteral("beta"));
        QCOMPARE(r.value(q(c.table), 5, q(c.numberColumn)).toInt(), 11);
    }

    // Gives each case two data rows, answering yes or no to the delete question.
    void deleteAsks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("yes");
        for (int i = 0; i < kCaseCount; ++i) {
            QTest::newRow(qPrintable(q(kCases[i].label) + QStringLiteral(" yes"))) << i << true;
            QTest::newRow(qPrintable(q(kCases[i].label) + QStringLiteral(" no"))) << i << false;
        }
    }
    // Deletes row 3 ("gamma", number 7). The question names both, and only a yes removes the row
    // from the table and from the grid.
    void deleteAsks()
    {
        QFETCH(int, index);
        QFETCH(bool, yes);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        r.select(c.kind, 3);
        // The single queued answer is used by the one delete question.
        r.world.prompter.answers << yes;
        r.workflow.remove(c.kind);
        QCOMPARE(r.world.prompter.questions(), QStringList{deleteQuestion(c, 7, QStringLiteral("gamma"))});
        QCOMPARE(r.count(q(c.table)), yes ? 3 : 4);
        QCOMPARE(r.rows(c.kind).recordCount(), yes ? 3 : 4);
        // A yes records the case's delete statement, extended so that its WHERE only matches while
        // the row's version still equals the one bound to ROW_VERSION. A no records nothing.
        QCOMPARE(r.statement(c.kind),
                 yes ? q(c.deleteSql) + QStringLiteral(" AND RDB$RECORD_VERSION = :ROW_VERSION") : QString());
        // Checks the database directly by id, independent of the grid.
        QCOMPARE(r.world.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = 3").arg(q(c.table))).toInt(),
                 yes ? 0 : 1);
    }

    // A location, species or antibiotic that records use is not deleted, at
    // any rights level; the message names how many records of which kind.
    void deleteRefusedWhileInUse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("refusal"); // empty: the delete question comes
        const QString freezer =
            QStringLiteral("The location \"Freezer\" cannot be deleted: it holds 2 strains, 1 oligo and 1 inventory "
                           "item. Move those records to another location first.");
        QTest::newRow("location in use, administrator") << int(Kind::Location) << 1 << 0 << freezer;
        QTest::newRow("location in use, read only") << int(Kind::Location) << 1 << 3 << freezer;
        QTest::newRow("location used by one antibody")
            << int(Kind::Location) << 2 << 3
            << QStringLiteral("The location \"Shelf\" cannot be deleted: it holds 1 antibody. Move those records to "
                              "another location first.");
        QTest::newRow("location unused") << int(Kind::Location) << 3 << 3 << QString();
        QTest::newRow("species in use")
            << int(Kind::Species) << 1 << 0
            << QStringLiteral("The species \"Yeast\" cannot be deleted: it is the species of 1 strain. Give those "
                              "records another species first.");
        QTest::newRow("species unused") << int(Kind::Species) << 2 << 0 << QString();
        QTest::newRow("antibiotic named in markers")
            << int(Kind::Antibiotic) << 1 << 1
            << QStringLiteral("The antibiotic \"Kanamycin\" cannot be deleted: the markers of 1 strain and 2 "
                              "plasmids name it.");
        QTest::newRow("antibiotic named nowhere") << int(Kind::Antibiotic) << 2 << 0 << QString();
    }
    void deleteRefusedWhileInUse()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(int, rights);
        QFETCH(QString, refusal);
        const Kind k = static_cast<Kind>(kind);
        RecordWorld r;
        // Freezer (1) is used by strains 1 and 2, oligo 1 and inventory 1, hence "2 strains, 1
        // oligo and 1 inventory item". Shelf (2) is used only by antibody 1, and Empty box (3) by
        // nothing. Yeast is the species of strain 1 only, because strain 2 has no SPECIESID.
        // Kanamycin is matched by its full name in any letter case: 'G418, kanamycin', 'KANAMYCIN'
        // and 'Amp, Kanamycin' count, while 'KanR' does not, giving 1 strain and 2 plasmids.
        r.seed({QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (1, 'Freezer')"),
                QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (2, 'Shelf')"),
                QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (3, 'Empty box')"),
                QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')"),
                QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (2, 'E. coli')"),
                QStringLiteral("INSERT INTO SELECTION (ID, TEXT, ABR) VALUES (1, 'Kanamycin', 'Kan')"),
                QStringLiteral("INSERT INTO SELECTION (ID, TEXT, ABR) VALUES (2, 'Hygromycin', 'Hyg')"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, LOCATION, SPECIESID, SELMARKER) "
                               "VALUES (1, 's1', 1, 1, 'G418, kanamycin')"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, LOCATION, SELMARKER) VALUES (2, 's2', 1, 'KanR')"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, SELMARKER) VALUES (1, 'p1', 'KANAMYCIN')"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, SELMARKER) VALUES (2, 'p2', 'Amp, Kanamycin')"),
                QStringLiteral("INSERT INTO OLIGO (ID, NAME, LOCATION) VALUES (1, 'o1', 1)"),
                QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, LOCATIONID) VALUES (1, 'a1', 2)"),
                QStringLiteral("INSERT INTO INVENTORY (ID, NAME, LOCATIONID) VALUES (1, 'i1', 1)")});
        // Only location, species and antibiotic rows are deleted here; antibiotics live in
        // SELECTION.
        const QString table = k == Kind::Location  ? QStringLiteral("LOCATIONS")
                              : k == Kind::Species ? QStringLiteral("SPECIES")
                                                   : QStringLiteral("SELECTION");
        const int before = r.count(table);
        r.select(k, id);
        r.context.rights = rights;
        // A yes is queued so that an unused record really is deleted. When the delete is refused,
        // no question is asked and the answer goes unused.
        r.world.prompter.answers << true;
        r.workflow.remove(k);
        // Without a refusal, the only prompt is the delete question and one row goes. With a
        // refusal, no question is asked and the count is unchanged.
        if (refusal.isEmpty()) {
            QCOMPARE(r.world.prompter.messages(), QStringList());
            QCOMPARE(r.world.prompter.questions().size(), 1);
            QCOMPARE(r.count(table), before - 1);
        } else {
            QCOMPARE(r.world.prompter.messages(), QStringList{refusal});
            QVERIFY(r.world.prompter.questions().isEmpty());
            QCOMPARE(r.count(table), before);
        }
        // Whether the delete is refused or allowed, the strains that point at the record are left
        // in place.
        QCOMPARE(r.count(QStringLiteral("STRAINS")), 2);
    }

    // Checks the generated counting statements. An antibiotic's first use matches strain markers
    // with CONTAINING on its name. A location's fifth and last use counts inventory rows by
    // LOCATIONID. The five record kinds have no uses at all.
    void useCountStatements()
    {
        const KindUses &antibiotic = kindUses(Kind::Antibiotic);
        QCOMPARE(RecordStatements::useCount(antibiotic.uses.front()).text,
                 QStringLiteral("SELECT COUNT(*) AS USES FROM STRAINS WHERE SELMARKER CONTAINING :NAME"));
        const KindUses &location = kindUses(Kind::Location);
        QCOMPARE(RecordStatements::useCount(location.uses.back()).text,
                 QStringLiteral("SELECT COUNT(*) AS USES FROM INVENTORY WHERE LOCATIONID = :ID"));
        QCOMPARE(location.uses.size(), size_t(5));
        for (Kind k : {Kind::Strain, Kind::Plasmid, Kind::Oligo, Kind::Antibody, Kind::Inventory})
            QVERIFY(kindUses(k).uses.empty());
    }

    // Locations are left out of this test.
    void selectionGuard_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < kCaseCount; ++i)
            if (kCases[i].kind != Kind::Location)
                QTest::newRow(kCases[i].label) << i;
    }
    void selectionGuard()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        // guarded is true for exactly the cases that addKindRows(true) lists.
        const bool guarded = index < kMainCaseCount;
        RecordWorld r;
        r.seed(standardRows(c));
        r.select(c.kind, 1);
        // Two rows are selected while id 1 ("alpha", number 1) is current.
        r.context.selection = QList<int>{1, 2};
        r.workflow.editCurrent(c.kind);
        r.workflow.remove(c.kind);
        // Guarded kinds refuse both operations with one message each, before any dialog or
        // question appears.
        if (guarded) {
            QCOMPARE(r.world.prompter.messages(),
                     (QStringList{QStringLiteral("Multiple selections not allowed when editing data."),
                                  QStringLiteral("Multiple selections not allowed when deleting data.")}));
            QVERIFY(r.context.shownDialogs.isEmpty());
            QVERIFY(r.world.prompter.questions().isEmpty());
        } else {
            // The reference lists act on the current row whatever is selected.
            QCOMPARE(r.context.shownDialogs, QStringList{q(c.editClass)});
            QCOMPARE(r.world.prompter.questions(), QStringList{deleteQuestion(c, 1, QStringLiteral("alpha"))});
        }
        // No row is deleted on either path.
        QCOMPARE(r.count(q(c.table)), 4);
    }

    // Builds the expected outcome for each kind, operation and rights level from 1 to 3, where a
    // lower number grants more. Deletes need rights 1 and the other operations need 2. Locations,
    // and species duplication, pass at every level. Locations and antibiotics have no duplicate
    // step, so those rows are skipped. For example, a strain edit at rights 2 is allowed, but a
    // strain delete at rights 2 is refused.
    void rightsGates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("op"); // 0 create, 1 edit, 2 duplicate, 3 delete
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("allowed");
        const char *ops[] = {"create", "edit", "duplicate", "delete"};
        for (int i = 0; i < kCaseCount; ++i) {
            const Kind k = kCases[i].kind;
            for (int op = 0; op < 4; ++op) {
                if (op == 2 && (k == Kind::Location || k == Kind::Antibiotic))
                    continue;
                for (int rights = 1; rights <= 3; ++rights) {
                    bool allowed;
                    if (k == Kind::Location || (k == Kind::Species && op == 2))
                        allowed = true;
                    else if (op == 3)
                        allowed = rights <= 1;
                    else
                        allowed = rights <= 2;
                    // addRow formats the tag printf-style: the label, then for example "delete
                    // rights 3".
                    QTest::addRow("%s %s rights %d", kCases[i].label, ops[op], rights) << i << op << rights << allowed;
                }
            }
        }
    }
    // Runs one operation at one rights level against row 2 ("beta").
    void rightsGates()
    {
        QFETCH(int, index);
        QFETCH(int, op);
        QFETCH(int, rights);
        QFETCH(bool, allowed);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.seed(standardRows(c));
        r.select(c.kind, 2);
        r.context.rights = rights;
        // A no answer lets an allowed delete ask its question without removing anything.
        r.world.prompter.answers << false;
        switch (op) {
        case 0:
            r.workflow.create(c.kind);
            break;
        case 1:
            r.workflow.editCurrent(c.kind);
            break;
        case 2:
            // Species duplicates its current row through duplicateCurrent; the other kinds go
            // through duplicateSelection.
            if (c.kind == Kind::Species)
                r.workflow.duplicateCurrent(Kind::Species);
            else
                r.workflow.duplicateSelection(c.kind);
            break;
        case 3:
            r.workflow.remove(c.kind);
            break;
        }
        // A refusal shows only the rights message: no dialog, no question, and the table still
        // holds four rows.
        if (!allowed) {
            QCOMPARE(r.world.prompter.messages(), QStringList{kRights});
            QVERIFY(r.context.shownDialogs.isEmpty());
            QVERIFY(r.world.prompter.questions().isEmpty());
            QCOMPARE(r.count(q(c.table)), 4);
            return;
        }
        // On the allowed path the rights message must be absent, and each operation leaves its own
        // trace. Create and edit open one dialog, duplicate adds a fifth row, and delete asks
        // about beta, number 2.
        QVERIFY(!r.world.prompter.messages().contains(kRights));
        if (op <= 1)
            QCOMPARE(r.context.shownDialogs.size(), 1);
        else if (op == 2)
            QCOMPARE(r.count(q(c.table)), 5);
        else
            QCOMPARE(r.world.prompter.questions(), QStringList{deleteQuestion(c, 2, QStringLiteral("beta"))});
    }

    // At rights 3, duplicating three selected strains refuses each row separately. The rights
    // message appears three times, no success message follows and no copy is made.
    void duplicateRefusedPerRowWithoutSuccess()
    {
        // kCases[0] is expected to seed STRAINS, since the counts below are read from that table.
        const KindCase &c = kCases[0];
        RecordWorld r;
        r.seed(standardRows(c));
        r.context.rights = 3;
        r.context.selection = QList<int>{1, 2, 3};
        r.workflow.duplicateSelection(Kind::Strain);
        QCOMPARE(r.world.prompter.messages(), (QStringList{kRights, kRights, kRights}));
        QCOMPARE(r.count(QStringLiteral("STRAINS")), 4);
    }

    // Numbers for strain copies are counted within each strain's own species.
    void strainDuplicatesNumberWithinTheirSpecies()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (1, 'a', 3, 1, 1)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (2, 'b', 3, 2, 0)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (3, 'c', 3, 7, 0)"),
                QStringLiteral("INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (4, 'd', 5, 4, 1)")});
        // The selection is handled in the order 1, 4, 2. Strain 1 (species 3, highest number 7)
        // becomes id 5, numbered 8. Strain 4 (species 5, highest 4) becomes id 6, numbered 5, and
        // keeps species 5. Strain 2 (species 3) becomes id 7, numbered 9, because 8 was just
        // taken.
        r.context.selection = QList<int>{1, 4, 2};
        r.workflow.duplicateSelection(Kind::Strain);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 5, QStringLiteral("STRAINNO")).toInt(), 8);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 6, QStringLiteral("STRAINNO")).toInt(), 5);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 6, QStringLiteral("SPECIESID")).toInt(), 5);
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 7, QStringLiteral("STRAINNO")).toInt(), 9);
        // The copy of strain 1 keeps its colour 1, while CUSTOMSTRAIN stays null.
        QCOMPARE(r.value(QStringLiteral("STRAINS"), 5, QStringLiteral("COLOR")).toInt(), 1);
        QVERIFY(r.value(QStringLiteral("STRAINS"), 5, QStringLiteral("CUSTOMSTRAIN")).isNull());
        // Copying several strains shows only the plural message.
        QCOMPARE(r.world.prompter.messages(), QStringList{QStringLiteral("Strains have been duplicated.")});
    }

    void emptyGridDoesNothing_data() { addKindRows(); }
    // With nothing seeded and no row selected, edit, delete and duplicate each return without a
    // dialog or a prompt.
    void emptyGridDoesNothing()
    {
        QFETCH(int, index);
        const KindCase &c = kCases[index];
        RecordWorld r;
        r.workflow.editCurrent(c.kind);
        r.workflow.remove(c.kind);
        r.workflow.duplicateSelection(c.kind);
        QVERIFY(r.context.shownDialogs.isEmpty());
        QCOMPARE(r.world.prompter.shown.size(), 0);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, once per data row where a
// _data slot exists.
QTEST_MAIN(TestRecordWorkflow)
#include "tst_recordworkflow.moc"
