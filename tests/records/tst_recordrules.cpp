// Kind-specific rules (antibody, inventory, reference lists), the time stamp,
// and the checks that keep a dialog and its entries when a save cannot be done.

#include "core/fieldtext.h"
#include "recordtesting.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace brevanta;

// Qt test case for record rules. Each test builds a fresh RecordWorld, seeds its tables with SQL,
// and queues lambdas in r.context.scripts that drive the dialogs the workflow opens, in queue
// order. It then checks the database rows and what the prompter showed.
class TestRecordRules : public QObject
{
    Q_OBJECT

private slots:
    // The gate each record command passes, per kind (locations are free,
    // and so is duplicating a species).
    void whichCommandChecksWhichGate_data()
    {
        // The command, kind and gate are stored as int so QFETCH can read them back; the command
        // is an index 0..3 into the order create, edit, duplicate, remove.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gate");
        using G = RecordGate;
        // Each row gives the expected gate for the four commands of one kind, in the same order as
        // commands[] and as the byCommand array in the test.
        const struct {
            Kind kind;
            const char *name;
            G create, edit, duplicate, remove;
        } table[] = {
            {Kind::Strain, "strain", G::Write, G::Write, G::Write, G::Delete},
            {Kind::Plasmid, "plasmid", G::Write, G::Write, G::Write, G::Delete},
            {Kind::Oligo, "oligo", G::Write, G::Write, G::Write, G::Delete},
            {Kind::Antibody, "antibody", G::Write, G::Write, G::Write, G::Delete},
            {Kind::Inventory, "inventory", G::Write, G::Write, G::Write, G::Delete},
            {Kind::Species, "species", G::Write, G::Write, G::None, G::Delete},
            {Kind::Location, "location", G::None, G::None, G::None, G::None},
            {Kind::Antibiotic, "antibiotic", G::Write, G::Write, G::Write, G::Delete},
        };
        // Row labels come from these names, so index c must line up with gates[] below.
        const char *commands[] = {"create", "edit", "duplicate", "delete"};
        for (const auto &row : table) {
            const G gates[] = {row.create, row.edit, row.duplicate, row.remove};
            // Adds four rows per kind, 8 kinds × 4 = 32 rows; for example "duplicate species"
            // carries c = 2, the Species kind and G::None.
            for (int c = 0; c < 4; ++c)
                QTest::addRow("%s %s", commands[c], row.name)
                    << c << static_cast<int>(row.kind) << static_cast<int>(gates[c]);
        }
    }
    void whichCommandChecksWhichGate()
    {
        QFETCH(int, command);
        QFETCH(int, kind);
        QFETCH(int, gate);
        // Reads the gates registered for the kind, not the table above, so a change to either side
        // makes the rows fail.
        const KindGates &gates = recordKind(static_cast<Kind>(kind)).gates;
        // This order must match gates[] in the data function, or the command index would select
        // the wrong field.
        const RecordGate byCommand[] = {gates.create, gates.edit, gates.duplicate, gates.remove};
        QCOMPARE(static_cast<int>(byCommand[command]), gate);
    }

    // The stamp has one form under every language and always fits its column.
    void timeStampFormat_data()
    {
        // Includes the "C" locale and right-to-left and non-Latin-digit languages, so the stamp's
        // format is checked against each default locale.
        QTest::addColumn<QString>("language");
        for (const char *name : {"C", "en_US", "de_DE", "fr_CA", "ar_EG", "hi_IN", "zh_CN", "fa_IR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void timeStampFormat()
    {
        QFETCH(QString, language);
        // Keeps the current default so it can be restored before any comparison; a failing
        // QCOMPARE returns at once and would otherwise leave the language set for the next rows.
        const QLocale before;
        QLocale::setDefault(QLocale(language));
        const QString afternoon = timeStamp(QDateTime(QDate(2013, 12, 28), QTime(14, 55, 59)));
        const QString midnight = timeStamp(QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
        // Called with no argument, the stamp is checked only by length because its value changes
        // from run to run.
        const QString now = timeStamp();
        QLocale::setDefault(before);
        QCOMPARE(afternoon, QStringLiteral("2013-12-28 14:55:59"));
        QCOMPARE(midnight, QStringLiteral("2026-12-10 00:00:00"));
        // 19 is the length of "yyyy-MM-dd hh:mm:ss": 10 for the date, 1 blank, 8 for the time.
        QCOMPARE(now.size(), 19);
        QVERIFY(now.size() <= 25);
    }

    void shortDate()
    {
        // Unlike the stamp, the short date follows the system locale's short format, so it is
        // compared with QLocale::system() rather than with a fixed string.
        const QLocale locale = QLocale::system();
        QCOMPARE(shortDateText(QDate(2013, 3, 11)), locale.toString(QDate(2013, 3, 11), QLocale::ShortFormat));
    }

    void integerConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << true << 42;
        QTest::newRow("negative") << "-7" << true << -7;
        // Blanks around the digits are accepted and trimmed, while blanks or tabs between digits
        // (the "tab inside" row) are refused.
        QTest::newRow("blanks around") << " 12 " << true << 12;
        QTest::newRow("letters") << "12a" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        // 2147483648 is one more than the largest 32-bit int, so it must be refused rather than
        // wrap around.
        QTest::newRow("too large") << "2147483648" << false << 0;
        // The conversion would stop at a NUL and take "12" for "12<NUL>3".
        QTest::newRow("NUL inside") << QStringLiteral("12") + QChar(0) + QStringLiteral("3") << false << 0;
        // A trailing NUL is refused too, even though everything before it is a valid number.
        QTest::newRow("NUL after") << QStringLiteral("12") + QChar(0) << false << 0;
        // An ESC control character between the digits makes the text invalid, just like a letter
        // would.
        QTest::newRow("escape inside") << QStringLiteral("1") + QChar(0x1b) + QStringLiteral("2") << false << 0;
        QTest::newRow("tab inside") << "1\t2" << false << 0;
        QTest::newRow("tab around") << "\t12\t" << true << 12;
    }
    void integerConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // textToInt returns an empty optional for any refused text, so value is read only when ok
        // is true.
        const std::optional<int> n = textToInt(text);
        QCOMPARE(n.has_value(), ok);
        if (ok)
            QCOMPARE(*n, value);
        // The message checks do not depend on the row and run again for every row; the text is
        // quoted exactly as typed.
        QCOMPARE(invalidIntegerMessage(QStringLiteral("12a")), QStringLiteral("'12a' is not a valid integer value"));
        // A control character shows as a visible sign in the message.
        QCOMPARE(invalidIntegerMessage(QStringLiteral("12") + QChar(0) + QStringLiteral("3")),
                 QStringLiteral("'12") + QChar(0x2400) + QStringLiteral("3' is not a valid integer value"));
    }

    // ------------------------------------------------------------ antibodies

    void antibodyStartsAtCurrentLocation_data()
    {
        // The text is spliced into the SQL as it stands, so "NULL" stores a SQL NULL location.
        QTest::addColumn<QString>("location"); // of the current row; empty: no row
        QTest::addColumn<int>("key");
        QTest::newRow("location 4") << "4" << 4;
        QTest::newRow("no location") << "NULL" << 0;
        // An empty location means no antibody row is seeded at all, so the grid has no current
        // row.
        QTest::newRow("empty grid") << "" << 0;
    }
    void antibodyStartsAtCurrentLocation()
    {
        QFETCH(QString, location);
        QFETCH(int, key);
        RecordWorld r;
        // Two locations are seeded so that a default of 4 cannot be matched by chance from the
        // other id, 5.
        QStringList seed{QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (4, 'Fridge', 0)"),
                         QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (5, 'Bench', 0)")};
        if (!location.isEmpty())
            seed << QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, LOCATIONID) VALUES (1, 'a', 30, %1)")
                        .arg(location);
        r.seed(seed);
        // The script captures by reference, so it reads this row's location and key when create
        // opens the dialog.
        r.context.scripts << [&](RecordDialog &d) {
            // The new antibody starts at the current row's location, or at key 0 when that row has
            // none or there is no row.
            QCOMPARE(d.combo(QStringLiteral("LocationCB"))->keyValue(), key);
            // The proposed number is one above the highest stored: 30 + 1 = 31 with the seeded
            // row, or 1 on an empty table.
            QCOMPARE(d.text(QStringLiteral("abnumber")),
                     location.isEmpty() ? QStringLiteral("1") : QStringLiteral("31"));
            clickSave(d);
        };
        r.workflow.create(Kind::Antibody);
        // The seeded antibody takes id 1, so the new one is 2; with no seed it is 1.
        const int id = location.isEmpty() ? 1 : 2;
        QCOMPARE(r.value(QStringLiteral("ANTIBODY"), id, QStringLiteral("LOCATIONID")).toInt(), key);
        // A new antibody gets no colour, even when a row with a location exists.
        QVERIFY(r.value(QStringLiteral("ANTIBODY"), id, QStringLiteral("COLOR")).isNull());
    }

    void antibodyEditIgnoresNumber()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, COLOR) VALUES (1, 'a', 30, 1)")});
        // An invalid number is typed on edit along with a new name.
        r.context.scripts << saveWith({{QStringLiteral("abnumber"), QStringLiteral("not a number")},
                                       {QStringLiteral("Abname"), QStringLiteral("b")}});
        r.workflow.editCurrent(Kind::Antibody);
        // No prompt at all shows the number box is not checked on edit; 162 shows its typed text
        // is not saved either.
        QCOMPARE(r.world.prompter.shown.size(), 0);
        QCOMPARE(r.value(QStringLiteral("ANTIBODY"), 1, QStringLiteral("ABNUMBER")).toInt(), 30);
        QCOMPARE(r.value(QStringLiteral("ANTIBODY"), 1, QStringLiteral("ABNAME")).toString(), QStringLiteral("b"));
    }

    // ------------------------------------------------------------- inventory

    void inventoryDates()
    {
        RecordWorld r;
        // DOP holds date text and TIMEADDED holds text that is not a date, so both must pass
        // through as plain strings.
        r.seed({QStringLiteral("INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, DOP, TIMEADDED, COLOR, CUSTOMID) "
                               "VALUES (1, 'centrifuge', 5, '2013-03-11', 'long ago', 1, 1)")});
        // The edit dialog shows the stored text and stores whatever is left there.
        r.context.scripts << [](RecordDialog &d) {
            // The edit dialog shows the stored text without parsing it as a date.
            QCOMPARE(d.text(QStringLiteral("DateEdit")), QStringLiteral("2013-03-11"));
            typeInto(d, QStringLiteral("DateEdit"), QStringLiteral("spring 2014"));
            clickSave(d);
        };
        r.workflow.editCurrent(Kind::Inventory);
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 1, QStringLiteral("DOP")).toString(),
                 QStringLiteral("spring 2014"));

        // A new item saved without touching the picker carries 11 March 2013.
        r.context.scripts << [](RecordDialog &d) {
            // A new item gets a date picker for DOP rather than the free-text box used on edit.
            QVERIFY(d.datePicker(QStringLiteral("DOP"))->isVisible());
            typeInto(d, QStringLiteral("name"), QStringLiteral("pipette"));
            clickSave(d);
        };
        r.workflow.create(Kind::Inventory);
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 2, QStringLiteral("DOP")).toString(),
                 shortDateText(QDate(2013, 3, 11)));
        // The number is one above the highest stored: 5 + 1 = 6.
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 2, QStringLiteral("INVENTORYNO")).toInt(), 6);
        // A new item leaves CUSTOMID NULL; a duplicate sets it to 0 (see 211).
        QVERIFY(r.value(QStringLiteral("INVENTORY"), 2, QStringLiteral("CUSTOMID")).isNull());

        // A picked date is stored as short-date text.
        r.context.scripts << [](RecordDialog &d) {
            // Sets the picker directly; the value is stored as short-date text, not as an ISO
            // date.
            d.datePicker(QStringLiteral("DOP"))->setDate(QDate(2020, 1, 31));
            clickSave(d);
        };
        r.workflow.create(Kind::Inventory);
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 3, QStringLiteral("DOP")).toString(),
                 shortDateText(QDate(2020, 1, 31)));

        // The duplicate carries its source's time stamp, no colour, CUSTOMID 0 and a new number.
        r.select(Kind::Inventory, 1);
        // Both the grid's current row and the context selection point at id 1, the item being
        // duplicated.
        r.context.selection = QList<int>{1};
        r.workflow.duplicateSelection(Kind::Inventory);
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 4, QStringLiteral("TIMEADDED")).toString(),
                 QStringLiteral("long ago"));
        QVERIFY(r.value(QStringLiteral("INVENTORY"), 4, QStringLiteral("COLOR")).isNull());
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 4, QStringLiteral("CUSTOMID")).toInt(), 0);
        // Items 2 and 3 took 6 and 7, so the duplicate gets max + 1 = 8, not its source's 5.
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 4, QStringLiteral("INVENTORYNO")).toInt(), 8);
        // DOP is copied from the source, which the first edit changed to "spring 2014".
        QCOMPARE(r.value(QStringLiteral("INVENTORY"), 4, QStringLiteral("DOP")).toString(),
                 QStringLiteral("spring 2014"));
    }

    // ------------------------------------------------------- reference lists

    void readOnlyUserKeepsLocationsAndSpeciesCopies()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO SPECIES (ID, NAME, COMMENT1, COMMENT2, REFERENCE, COLOR) "
                               "VALUES (1, 'Yeast', 'c1', 'c2', 'ref', 1)")});
        // With rights at 3 (the read-only user of the test name), location commands and species
        // duplication still go through, because their gates are None in the table above.
        r.context.rights = 3;
        // The two scripts are used in order: the first by create, the second by the edit that
        // follows.
        r.context.scripts << saveWith({{QStringLiteral("TEXT"), QStringLiteral("Shelf")}})
                          << saveWith({{QStringLiteral("TEXT"), QStringLiteral("Attic")}});
        r.workflow.create(Kind::Location);
        QCOMPARE(r.value(QStringLiteral("LOCATIONS"), 1, QStringLiteral("TEXT")).toString(), QStringLiteral("Shelf"));
        // A new location is stored with COLOR 0, not NULL.
        QCOMPARE(r.value(QStringLiteral("LOCATIONS"), 1, QStringLiteral("COLOR")).toInt(), 0);
        r.workflow.editCurrent(Kind::Location);
        QCOMPARE(r.value(QStringLiteral("LOCATIONS"), 1, QStringLiteral("TEXT")).toString(), QStringLiteral("Attic"));
        // After the edit, the current location is still id 1.
        QCOMPARE(r.currentId(Kind::Location), 1);

        // The spy is attached before the duplicate so that it catches the refresh signal.
        QSignalSpy refreshed(&r.dmod, &DataModule::speciesRefreshed);
        r.workflow.duplicateCurrent(Kind::Species);
        QCOMPARE(refreshed.count(), 1);
        // Every copied column of the new species, id 2, equals its source's.
        for (const char *column : {"NAME", "COMMENT1", "COMMENT2", "REFERENCE", "COLOR"})
            QCOMPARE(r.value(QStringLiteral("SPECIES"), 2, QString::fromLatin1(column)),
                     r.value(QStringLiteral("SPECIES"), 1, QString::fromLatin1(column)));
        // After the duplicate, the current row index is 1.
        QCOMPARE(r.rows(Kind::Species).currentRow(), 1);

        // Answers yes to the delete question; the location has no records, so it is removed.
        r.world.prompter.answers << true;
        r.workflow.remove(Kind::Location);
        QCOMPARE(r.count(QStringLiteral("LOCATIONS")), 0);
        // None of these needed rights or said anything but the delete question.
        QCOMPARE(r.world.prompter.shown.size(), 1);

        // Creating a species or an antibiotic needs the Write gate, so each is refused with the
        // rights message.
        r.workflow.create(Kind::Species);
        r.workflow.create(Kind::Antibiotic);
        // messages() lists only the two rights refusals; the earlier delete question is not among
        // them.
        QCOMPARE(r.world.prompter.messages(),
                 (QStringList{RecordWorkflow::rightsMessage(), RecordWorkflow::rightsMessage()}));
    }

    void addingSpeciesRefreshesTheFilter()
    {
        RecordWorld r;
        // The spy is created before the save so it sees the emission from adding a species.
        QSignalSpy refreshed(&r.dmod, &DataModule::speciesRefreshed);
        r.context.scripts << saveWith({{QStringLiteral("NAME"), QStringLiteral("Yeast")}});
        r.workflow.create(Kind::Species);
        QCOMPARE(refreshed.count(), 1);
        // The species dataset holds the new row after the refresh.
        QCOMPARE(r.rows(Kind::Species).recordCount(), 1);
    }

    // The program refuses to delete a location in use; a database where
    // another tool did shows such records without a location.
    void deletedLocationDangles()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (3, 'Freezer', 0)"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO, LOCATION) VALUES (1, 'pA', 1, 3)"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO, LOCATION) VALUES (2, 'pB', 2, 3)")});
        // Selects Freezer, the location that both plasmids use.
        r.select(Kind::Location, 3);
        r.world.prompter.answers << true;
        r.workflow.remove(Kind::Location);
        // The deletion is refused even after a yes answer, because the location is in use.
        QCOMPARE(r.count(QStringLiteral("LOCATIONS")), 1);
        // The refusal names the location and counts its records: two plasmids.
        QCOMPARE(r.world.prompter.messages(),
                 QStringList{QStringLiteral("The location \"Freezer\" cannot be deleted: it holds 2 plasmids. Move "
                                            "those records to another location first.")});
        // Deletes the row directly in the database, without going through the workflow, so the
        // plasmids are left pointing at id 3.
        r.world.exec(QStringLiteral("DELETE FROM LOCATIONS WHERE ID = 3"));
        // Both datasets are reloaded so the plasmid's location lookup is worked out again without
        // the removed row.
        r.dmod.reload(Kind::Location);
        r.dmod.reload(Kind::Plasmid);
        ClientDataset &plasmids = r.rows(Kind::Plasmid);
        // The lookup column is empty for the dangling reference, while the raw LOCATION value
        // stays 3.
        QCOMPARE(plasmids.text(0, plasmids.fieldIndex(QStringLiteral("locationname"))), QString());
        QCOMPARE(r.value(QStringLiteral("PLASMID"), 1, QStringLiteral("LOCATION")).toInt(), 3);
        r.select(Kind::Plasmid, 1);
        r.context.scripts << [](RecordDialog &d) {
            // The combo has no entry for key 3, so it shows no selection at index -1.
            QCOMPARE(d.combo(QStringLiteral("LocationCB"))->currentIndex(), -1);
            clickSave(d);
        };
        r.workflow.editCurrent(Kind::Plasmid);
        // Saving without picking a location stores -1, so the dangling 3 is replaced.
        QCOMPARE(r.value(QStringLiteral("PLASMID"), 1, QStringLiteral("LOCATION")).toInt(), -1);
    }

    void referenceEditsStayOnTheirRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("box");
        // For these kinds the box name is also the column name.
        QTest::newRow("species") << int(Kind::Species) << "SPECIES"
                                 << "NAME";
        QTest::newRow("location") << int(Kind::Location) << "LOCATIONS"
                                  << "TEXT";
        QTest::newRow("antibiotic") << int(Kind::Antibiotic) << "SELECTION"
                                    << "TEXT";
    }
    void referenceEditsStayOnTheirRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, box);
        const Kind k = Kind(kind);
        const QString column = box;
        RecordWorld r;
        // Three rows are seeded so that a jump to any other row after the save would show in
        // currentId.
        r.seed({QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (1, 'a')").arg(table, column),
                QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (2, 'b')").arg(table, column),
                QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (3, 'c')").arg(table, column)});
        r.select(k, 1);
        r.context.scripts << saveWith({{box, QStringLiteral("z")}});
        r.workflow.editCurrent(k);
        // The cursor stays on the edited row, id 1.
        QCOMPARE(r.currentId(k), 1);
        QCOMPARE(r.value(table, 1, column).toString(), QStringLiteral("z"));
    }

    // ------------------------------------------- saves that cannot be done

    void badEntryKeepsTheDialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // 101 characters, one more than the 100 allowed for a strain name.
        const QString longName(101, QLatin1Char('n'));
        QTest::newRow("new strain number") << int(Kind::Strain) << false << "STRAINNO"
                                           << "12a"
                                           << "'12a' is not a valid integer value (field \"Number\").";
        // An empty number is refused on edit too; only the start of the message is checked.
        QTest::newRow("edited strain number") << int(Kind::Strain) << true << "STRAINNO"
                                              << ""
                                              << "'' is not a valid";
        // The NUL is shown in the message as a visible sign, as in integerConversion.
        QTest::newRow("new strain number with a NUL")
            << int(Kind::Strain) << false << "STRAINNO" << QStringLiteral("12") + QChar(0) + QStringLiteral("3")
            << QStringLiteral("'12") + QChar(0x2400) + QStringLiteral("3' is not a valid integer value");
        QTest::newRow("new plasmid number") << int(Kind::Plasmid) << false << "PLASMIDNO"
                                            << "x1"
                                            << "'x1'";
        QTest::newRow("new oligo number") << int(Kind::Oligo) << false << "OLIGONO"
                                          << "1 2"
                                          << "'1 2'";
        QTest::newRow("edited oligo number") << int(Kind::Oligo) << true << "OLIGONO"
                                             << "3.5"
                                             << "'3.5'";
        QTest::newRow("new antibody number") << int(Kind::Antibody) << false << "abnumber"
                                             << "n"
                                             << "'n'";
        // Box names differ in case from kind to kind; inventory's number box is "number".
        QTest::newRow("edited inventory number") << int(Kind::Inventory) << true << "number"
                                                 << "#4"
                                                 << "'#4'";
        QTest::newRow("strain name") << int(Kind::Strain) << false << "STRAINNAMEEDIT" << longName
                                     << "\"Name\" is too long: 101 characters, at most 100";
        QTest::newRow("strain position") << int(Kind::Strain) << true << "strainposition"
                                         << QString(51, QLatin1Char('p'))
                                         << "\"Strain position\" is too long: 51 characters, at most 50";
        QTest::newRow("oligo length") << int(Kind::Oligo) << false << "LENGTHBP" << QString(101, QLatin1Char('l'))
                                      << "at most 100";
        QTest::newRow("plasmid length") << int(Kind::Plasmid) << true << "LENGTHBP" << QString(256, QLatin1Char('l'))
                                        << "\"Length BP\" is too long: 256 characters, at most 255";
        QTest::newRow("inventory date") << int(Kind::Inventory) << true << "DateEdit" << QString(256, QLatin1Char('d'))
                                        << "\"Purchased\" is too long";
        QTest::newRow("location name") << int(Kind::Location) << false << "TEXT" << QString(256, QLatin1Char('t'))
                                       << "at most 255";
        QTest::newRow("antibiotic comment") << int(Kind::Antibiotic) << true << "COMMENT2"
                                            << QString(300, QLatin1Char('c')) << "\"Comment 2\" is too long";
    }
    void badEntryKeepsTheDialog()
    {
        QFETCH(int, kind);
        QFETCH(bool, edit);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const Kind k = Kind(kind);
        RecordWorld r;
        // One row in every table gives edit a current record for every kind and gives the count a
        // known starting value.
        r.seed({QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID) VALUES (1, 'old', 1, 0)"),
                QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (1, 'old', 1)"),
                QStringLiteral("INSERT INTO OLIGO (ID, NAME, OLIGONO) VALUES (1, 'old', 1)"),
                QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER) VALUES (1, 'old', 1)"),
                QStringLiteral("INSERT INTO INVENTORY (ID, NAME, INVENTORYNO) VALUES (1, 'old', 1)"),
                QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (1, 'old')"),
                QStringLiteral("INSERT INTO SELECTION (ID, TEXT) VALUES (1, 'old')")});
        // The table name comes from the kind registry so the count matches the table the workflow
        // writes.
        const QString table = QString::fromLatin1(recordKind(k).table);
        const int before = r.count(table);
        // A second box gets "kept" to show that entries other than the faulty one survive; its
        // name depends on the kind.
        const QString keptBox = k == Kind::Location || k == Kind::Antibiotic ? QStringLiteral("COMMENT1")
                                : k == Kind::Antibody                        ? QStringLiteral("keyword")
                                : k == Kind::Inventory                       ? QStringLiteral("comment1")
                                                                             : QStringLiteral("COMMENT1");
        // Set inside the script and checked after the workflow returns.
        bool stayedOpen = false;
        r.context.scripts << [&](RecordDialog &d) {
            typeInto(d, keptBox, QStringLiteral("kept"));
            typeInto(d, box, text);
            clickSave(d);
            // Read right after Save: a visible dialog means the save was refused and the dialog
            // kept open.
            stayedOpen = d.isVisible();
            // Every entry is still there, the faulty box has the focus.
            QCOMPARE(d.text(box), text);
            QCOMPARE(d.text(keptBox), QStringLiteral("kept"));
            // Focus is moved to the faulty box.
            QCOMPARE(d.focusWidget(), d.control(box));
            // Cancel closes the dialog so the workflow call can return.
            clickCancel(d);
        };
        if (edit)
            r.workflow.editCurrent(k);
        else
            r.workflow.create(k);
        QVERIFY(stayedOpen);
        // Exactly one error is shown; its text must contain the row's message and is printed on
        // failure.
        QCOMPARE(r.world.prompter.errors().size(), 1);
        QVERIFY2(r.world.prompter.errors().first().contains(message), qPrintable(r.world.prompter.errors().first()));
        // No row is added, and no row has COMMENT1 set to 'kept', so an edit wrote nothing either.
        QCOMPARE(r.count(table), before);
        QCOMPARE(r.world.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COMMENT1 = 'kept'").arg(table)).toInt(),
                 0);
    }

    // The database counts characters, not UTF-16 units: a full-length name
    // with characters outside the basic plane is saved as typed, one more
    // character is refused with the count of characters.
    void lengthCountsCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        // Four UTF-8 bytes make one character outside the basic plane, which takes two UTF-16
        // units in a QString.
        const QString emoji = QString::fromUtf8("\xF0\x9F\xA7\xAB"); // U+1F9EB, a Petri dish
        // 100 characters but 101 UTF-16 units, so it is saved.
        QTest::newRow("99 letters and an emoji") << QString(99, QLatin1Char('a')) + emoji << true;
        // 100 characters in 200 UTF-16 units, still saved.
        QTest::newRow("100 emoji") << emoji.repeated(100) << true;
        // "é" is one character, so 99 + 1 = 100 characters.
        QTest::newRow("accents and an emoji") << QString::fromUtf8("\xC3\xA9").repeated(99) + emoji << true;
        // 101 characters, one over the limit, so it is refused.
        QTest::newRow("100 letters and an emoji") << QString(100, QLatin1Char('a')) + emoji << false;
    }
    void lengthCountsCharacters()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        RecordWorld r;
        bool stayedOpen = false;
        r.context.scripts << [&](RecordDialog &d) {
            typeInto(d, QStringLiteral("STRAINNAMEEDIT"), name);
            clickSave(d);
            stayedOpen = d.isVisible();
            // Cancel only when the save was refused, so the workflow call returns.
            if (stayedOpen)
                clickCancel(d);
        };
        r.workflow.create(Kind::Strain);
        QCOMPARE(stayedOpen, !saved);
        if (saved) {
            QCOMPARE(r.world.prompter.shown.size(), 0);
            QCOMPARE(r.value(QStringLiteral("STRAINS"), 1, QStringLiteral("NAME")).toString(), name);
        } else {
            QCOMPARE(r.world.prompter.errors().size(), 1);
            // The count is given in characters, 101, not in UTF-16 units.
            QVERIFY2(r.world.prompter.errors().first().contains(QStringLiteral("101 characters, at most 100")),
                     qPrintable(r.world.prompter.errors().first()));
            QCOMPARE(r.count(QStringLiteral("STRAINS")), 0);
        }
    }

    // A statement the database refuses: the engine's text, then the dialog again with the entries as typed.
    void refusedStatementBringsTheDialogBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("box");
        // These boxes are not refused in the dialog (compare badEntryKeepsTheDialog), so "12a"
        // reaches the database and its engine refuses the statement.
        QTest::newRow("edited plasmid number, converted by the database") << int(Kind::Plasmid) << true << "PLASMIDNO";
        QTest::newRow("new inventory number, converted by the database") << int(Kind::Inventory) << false << "number";
    }
    void refusedStatementBringsTheDialogBack()
    {
        QFETCH(int, kind);
        QFETCH(bool, edit);
        QFETCH(QString, box);
        const Kind k = Kind(kind);
        RecordWorld r;
        // Only a plasmid is seeded, for the edit row; the inventory row creates a new item.
        r.seed({QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (1, 'old', 1)")});
        const QString table = QString::fromLatin1(recordKind(k).table);
        const QString keptBox = k == Kind::Plasmid ? QStringLiteral("COMMENT1") : QStringLiteral("comment1");
        // The first script saves "12a"; the second runs on the dialog shown again after the error,
        // checks the entries came back as typed, and saves a valid 12.
        r.context.scripts << saveWith({{keptBox, QStringLiteral("kept")}, {box, QStringLiteral("12a")}})
                          << [&](RecordDialog &d) {
                                 QCOMPARE(d.text(box), QStringLiteral("12a"));
                                 QCOMPARE(d.text(keptBox), QStringLiteral("kept"));
                                 typeInto(d, box, QStringLiteral("12"));
                                 clickSave(d);
                             };
        if (edit)
            r.workflow.editCurrent(k);
        else
            r.workflow.create(k);
        // Two dialogs are shown: the first one, then the same entries again after the refusal.
        QCOMPARE(r.context.shownDialogs.size(), 2);
        QCOMPARE(r.world.prompter.errors().size(), 1);
        // The engine's error text contains the refused value.
        QVERIFY(r.world.prompter.errors().first().contains(QStringLiteral("12a")));
        // Exactly one row has COMMENT1 set to 'kept': the corrected second save.
        QCOMPARE(r.world.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COMMENT1 = 'kept'").arg(table)).toInt(),
                 1);
    }

    // The main pages' "Edit" shows an error instead of discarding it.
    void editShowsErrors()
    {
        RecordWorld r;
        r.seed({QStringLiteral("INSERT INTO PLASMID (ID, NAME, PLASMIDNO) VALUES (1, 'old', 1)")});
        // Points the location query at a table that does not exist, so loading it fails while a
        // plasmid dialog is being prepared.
        r.dmod.query(Kind::Location)->setSql({QStringLiteral("select * from no_such_table")});
        r.workflow.editCurrent(Kind::Plasmid);
        // Edit reports the failure as one error and opens no dialog.
        QCOMPARE(r.world.prompter.errors().size(), 1);
        QVERIFY(r.context.shownDialogs.isEmpty());
        // Create reports the same failure, bringing the error count to 2.
        r.workflow.create(Kind::Plasmid);
        QCOMPARE(r.world.prompter.errors().size(), 2);
    }
};

// QTEST_MAIN builds main to run every private slot; the moc include is needed because Q_OBJECT
// appears in a .cpp file.
QTEST_MAIN(TestRecordRules)
#include "tst_recordrules.moc"
