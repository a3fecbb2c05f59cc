/*
 * Test fixture for the record commands in the main window. seedOffice fills a fresh database, and
 * Office opens it, runs extra statements, loads the datasets and starts the main window for an
 * account. KindCase rows give each record kind's object names and messages, and kindCase finds a
 * row by label. The click, right-click and menu helpers act on grids after shelltest::reveal shows
 * their page. onRecordDialog answers the next modal record dialog. Office must be built first; its
 * fm is null when start-up or exposure failed, and grid() needs it set.
 */
#pragma once

// Helpers for the GUI tests of the record commands, colour marks and custom
// lists in the main window: a small office of records, the main window after
// a real log-in, the kinds' controls as a table, clicks on grid rows and a
// driver for the record dialogs.

#include "shellfixture.h"

#include "browse/recordgrid.h"
#include "data/clientdataset.h"
#include "records/recorddialog.h"
#include "testworld.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace brevanta
{
namespace recordtest
{

// Three species, two locations and antibiotics, four strains (numbers shared
// across species) and three rows of every other main kind; nothing marked,
// nothing on a custom list.
inline void seedOffice(TestWorld &w)
{
    // Strains 1, 2 and 4 belong to species 1, strain 3 to species 2, and species 3 has none. Every
    // row starts with COLOR 0 and custom flag 0. The extra account has rights 3, the "Read" entry.
    const char *statements[] = {
        "INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (1, 'Yeast', 0)",
        "INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (2, 'E. coli', 0)",
        "INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (3, 'Fly', 0)",
        "INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (1, 'Freezer A', 0)",
        "INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (2, 'Shelf B', 0)",
        "INSERT INTO SELECTION (ID, TEXT, ABR, COLOR) VALUES (1, 'Ampicillin', 'Amp', 0)",
        "INSERT INTO SELECTION (ID, TEXT, ABR, COLOR) VALUES (2, 'Kanamycin', 'Kan', 0)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, COLOR, CUSTOMSTRAIN) "
        "VALUES (1, 's1', 1, 1, 1, 0, 0)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, COLOR, CUSTOMSTRAIN) "
        "VALUES (2, 's2', 2, 1, 2, 0, 0)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, COLOR, CUSTOMSTRAIN) "
        "VALUES (3, 's3', 3, 2, 1, 0, 0)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, COLOR, CUSTOMSTRAIN) "
        "VALUES (4, 's4', 4, 1, 1, 0, 0)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, COLOR, CUSTOMPLASMID) VALUES (1, 'p1', 1, 0, 0)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, COLOR, CUSTOMPLASMID) VALUES (2, 'p2', 2, 0, 0)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, COLOR, CUSTOMPLASMID) VALUES (3, 'p3', 3, 0, 0)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, COLOR, CUSTOMOLIGO) VALUES (1, 'o1', 1, 0, 0)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, COLOR, CUSTOMOLIGO) VALUES (2, 'o2', 2, 0, 0)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, COLOR, CUSTOMOLIGO) VALUES (3, 'o3', 3, 0, 0)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, LOCATIONID, COLOR, CUSTOMANTIBODY) "
        "VALUES (1, 'a1', 1, 1, 0, 0)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, LOCATIONID, COLOR, CUSTOMANTIBODY) "
        "VALUES (2, 'a2', 2, 2, 0, 0)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, LOCATIONID, COLOR, CUSTOMANTIBODY) "
        "VALUES (3, 'a3', 3, 1, 0, 0)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, COLOR, CUSTOMID) VALUES (1, 'i1', 1, 0, 0)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, COLOR, CUSTOMID) VALUES (2, 'i2', 2, 0, 0)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, COLOR, CUSTOMID) VALUES (3, 'i3', 3, 0, 0)",
        "INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'reader', 3, 'r')",
    };
    // Each statement goes through QLatin1String, so the text must stay within Latin-1.
    for (const char *sql : statements)
        w.exec(QLatin1String(sql));
}

// Everything the tests need to know of a record kind's controls; nullptr
// where the kind has no such control.
struct KindCase {
    Kind kind;
    const char *label;
    const char *table;
    const char *nameColumn;
    // Object names as the main window uses them, passed as they stand to Office::grid, findChild
    // or the menu helpers.
    const char *grid;
    const char *add;
    const char *edit;
    const char *duplicate;
    const char *remove;
    const char *createItem; // "File" / "Create new"
    const char *popup;
    const char *newDialog;
    const char *editDialog;
    // The opening of the delete prompt, matched by checkDeleteQuestion.
    const char *question;
    const char *duplicatedOne;  // nullptr: no message
    const char *duplicatedMany; // nullptr: no selection duplicate
    const char *addCustom;      // the page's "(+) Custom list"
    const char *customGrid;
    const char *customPage;
    const char *customRemove;
    const char *customClear;
    const char *customMenuItem;
    // The column that puts a row on the kind's custom list.
    const char *flagColumn;
};

inline const std::vector<KindCase> &kindCases()
{
    // Built once on first use. Each brace list fills KindCase fields by position, so inserting or
    // reordering a field shifts every later string. Species, Location and Antibiotic have no
    // duplicate or custom-list controls; Location and Antibiotic also have no create item or
    // pop-up.
    static const std::vector<KindCase> cases = {
        {Kind::Strain,
         "strain",
         "STRAINS",
         "NAME",
         "StrainGrid",
         "Button10",
         "Button12",
         "Button15",
         "DeleteStrainButton",
         "Strain1",
         "StrainPopup",
         "TNewStrainForm",
         "TEditStrainForm",
         "Do you want to delete this strain permanently?",
         "Strain has been duplicated.",
         "Strains have been duplicated.",
         "AddCustomListButton",
         "CustomStrainGrid",
         "CustomStrainsPage",
         "CustomStrainRemoveButton",
         "Button39",
         "Strains1",
         "CUSTOMSTRAIN"},
        {Kind::Oligo,
         "oligo",
         "OLIGO",
         "NAME",
         "OligoGrid",
         "Button17",
         "Button18",
         "Button19",
         "DeleteOligoButton",
         "Oligo1",
         "OligoPopup",
         "TNewOligoForm",
         "TEditOligoForm",
         "Do you want to delete this oligo permanently?",
         "Oligo has been duplicated.",
         "Oligos have been duplicated.",
         "AddCustomOligoButton",
         "CustomOligoGrid",
         "CustomOligoPage",
         "CustomOligoRemoveButton",
         "Button47",
         "OligosMenu1",
         "CUSTOMOLIGO"},
        {Kind::Plasmid,
         "plasmid",
         "PLASMID",
         "NAME",
         "PlasmidGrid",
         "Button20",
         "Button44",
         "Button21",
         "DeletePlasmidButton",
         "Plasmid1",
         "PlasmidPopup",
         "TNewPlasmidForm",
         "TEditPlasmidForm",
         "Do you want to delete this plasmid permanently?",
         "Plasmid has been duplicated.",
         "Plasmids have been duplicated.",
         "AddCustomPlasmidButton",
         "CustomPlasmidGrid",
         "CustomPlasmidPage",
         "CustomPlasmidRemoveButton",
         "Button59",
         "Plasmidsmenu1",
         "CUSTOMPLASMID"},
        {Kind::Antibody,
         "antibody",
         "ANTIBODY",
         "ABNAME",
         "AntibodyGrid",
         "Button14",
         "Button41",
         "Button16",
         "DeleteAntibodyButton",
         "Antiobdy1",
         "AntibodyPopup",
         "TNewAntibodyForm",
         "TEditAntibodyForm",
         "Do you want to delete this antibody permanently?",
         "Antibody has been duplicated.",
         "Antibodies have been duplicated.",
         "AddCustomAntibodyButton",
         "CustomAntibodyGrid",
         "CustomAntibodyPage",
         "CustomAntibodyRemoveButton",
         "Button62",
         "Antibodies1",
         "CUSTOMANTIBODY"},
        {Kind::Inventory,
         "inventory",
         "INVENTORY",
         "NAME",
         "InventoryGrid",
         "Button13",
         "Button23",
         "Button42",
         "DeleteInventoryButton",
         "Inventory1",
         "InventoryPopup",
         "TNewInventoryForm",
         "TEditInventoryForm",
         "Do you want to delete this inventory permanently?",
         "Inventory has been duplicated.",
         "Inventories have been duplicated.",
         "AddCustomInventoryButton",
         "CustomInventoryGrid",
         "CustomInventoryPage",
         "CustomInventoryRemoveButton",
         "Button90",
         "Inventories1",
         "CUSTOMID"},
        {Kind::Species,
         "species",
         "SPECIES",
         "NAME",
         "SpeciesGrid",
         "Button33",
         "Button35",
         nullptr,
         "Button36",
         "Species4",
         "SpeciesPopup",
         "TNewSpeciesForm",
         "TEditSpeciesForm",
         "Do you want to delete this species permanently?",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        {Kind::Location,
         "location",
         "LOCATIONS",
         "TEXT",
         "LocationGrid",
         "Button52",
         "Button53",
         nullptr,
         "Button54",
         nullptr,
         nullptr,
         "TNewStorageForm",
         "TEditLocationForm",
         "Do you want to delete this location permanently?",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        {Kind::Antibiotic,
         "antibiotic",
         "SELECTION",
         "TEXT",
         "AntibioticGrid",
         "Button49",
         "Button50",
         nullptr,
         "Button51",
         nullptr,
         nullptr,
         "TNewAntibioticForm",
         "TEditAntibioticForm",
         "Do you want to delete this antibiotic permanently?",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
    };
    return cases;
}

inline const KindCase &kindCase(const QString &label)
{
    // An exact match on label; an unknown label stops the test run through qFatal instead of
    // returning.
    for (const KindCase &k : kindCases())
        if (label == QLatin1String(k.label))
            return k;
    qFatal("no kind %s", qPrintable(label));
}

inline QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The office and the main window of an account after its start-up.
struct Office {
    TestWorld world;
    DataModule *dmod = nullptr;
    std::unique_ptr<MainWindow> fm;

    // more: statements run after the seed, before the start-up.
    explicit Office(const QString &user = QStringLiteral("admin"), const QString &password = {},
                    const QStringList &more = {})
    {
        // The extra statements run before loadData, so the loaded datasets already include them.
        dmod = &world.openData();
        seedOffice(world);
        for (const QString &sql : more)
            world.exec(sql);
        dmod->loadData();
        fm = shelltest::startShell(*dmod, user, password);
        // A window that never becomes exposed counts as a failed start, leaving fm null. The
        // prompter is then cleared so start-up messages are not counted by the tests.
        if (fm && !QTest::qWaitForWindowExposed(fm.get()))
            fm.reset();
        world.prompter.clear();
    }
    RecordGrid *grid(const char *name) const { return fm->grid(s(name)); }
    int count(const char *table, const QString &where = {}) const
    {
        // where is spliced into the SQL as raw text, e.g. "SPECIESID = 1".
        QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + s(table);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return world.scalar(sql).toInt();
    }
    // The keys of a table's rows (those matching where), in key order.
    QList<int> ids(const char *table, const QString &where = {}) const
    {
        QList<int> keys;
        // One query per key after the count. With STRAINS and "SPECIESID = 1": n = 3, and ROWS 1
        // TO 1, 2 TO 2 and 3 TO 3 of the ID order give [1, 2, 4].
        const int n = count(table, where);
        for (int i = 0; i < n; ++i) {
            QString sql = QStringLiteral("SELECT ID FROM ") + s(table);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            keys << world.scalar(sql + QStringLiteral(" ORDER BY ID ROWS %1 TO %1").arg(i + 1)).toInt();
        }
        return keys;
    }
    int idAt(RecordGrid *grid, int row) const
    {
        // row is a dataset row, read through the grid's dataset and its ID field index.
        return grid->dataset()->intValue(row, grid->dataset()->fieldIndex(QStringLiteral("ID")));
    }
};

// The delete question asked for a record: the kind's own question comes
// first, then what names the record (its name among it).
inline void checkDeleteQuestion(const QStringList &questions, const KindCase &k, const QString &name)
{
    // Exactly one question must have been recorded. The name must follow ": " and end a line or
    // the text; an empty name is expected as "(empty)".
    QCOMPARE(questions.size(), 1);
    const QString question = questions.first();
    const QString shownName = name.isEmpty() ? QStringLiteral("(empty)") : name;
    QVERIFY2(question.startsWith(s(k.question) + QStringLiteral("\n\n")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral(": ") + shownName + QLatin1Char('\n')) ||
                 question.endsWith(QStringLiteral(": ") + shownName),
             qPrintable(question));
}

// The name or text of the record with that key.
inline QString recordName(const Office &office, const KindCase &k, int id)
{
    // The first arg fills %1 and %2 with column and table, and the second fills %3 with the key.
    return office.world
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(s(k.nameColumn), s(k.table)).arg(id))
        .toString();
}

// Shows the grid's page and clicks the middle of the first cell of a row.
inline void clickRow(RecordGrid *grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    shelltest::reveal(grid);
    const QModelIndex index = grid->model()->index(row, grid->logicalColumnAt(0));
    // Scrolled into view first so visualRect gives a point inside the viewport; the cell is in the
    // column at visual position 0.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
}

// Clicks the first rows, the first plainly and the others with Ctrl.
inline void selectRows(RecordGrid *grid, const QList<int> &rows)
{
    // The plain first click replaces the selection and the later Ctrl clicks add to it. Listing a
    // row twice toggles it off again; an empty list clicks nothing.
    for (int i = 0; i < rows.size(); ++i)
        clickRow(grid, rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
}

// A right-click on a row: the grid's pop-up opens, the selection stays.
inline QMenu *rightClick(RecordGrid *grid, int row)
{
    shelltest::reveal(grid);
    const QModelIndex index = grid->model()->index(row, grid->logicalColumnAt(0));
    const QPoint at = grid->visualRect(index).center();
    // The event is sent straight to the viewport instead of as a mouse press, so nothing clicks
    // the row. sendEvent is synchronous, so popupMenu is read after the grid has handled it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &event);
    return grid->popupMenu();
}

// The action of that objectName inside a menu (also in its submenus).
inline QAction *menuAction(QMenu *menu, const QString &name)
{
    // findChild searches recursively, which reaches actions in submenus; a null menu gives null.
    return menu ? menu->findChild<QAction *>(name) : nullptr;
}

// Runs the next record dialog: notes its class name, then presses "Save"
// (save true) or "Cancel".
inline std::shared_ptr<bool> onRecordDialog(QStringList *shown, bool save)
{
    // shown must outlive the dialog. The namespace prefix is removed so "brevanta::TNewStrainForm"
    // is noted as "TNewStrainForm", the form of KindCase's dialog names.
    return shelltest::onModal<RecordDialog>([shown, save](RecordDialog *d) {
        *shown << QString::fromLatin1(d->metaObject()->className()).remove(QStringLiteral("brevanta::"));
        QTest::mouseClick(save ? d->saveButton() : d->cancelButton(), Qt::LeftButton);
    });
}

} // namespace recordtest
} // namespace brevanta
