// The search bar of the started main window: when a search runs, what it
// asks for, the species filter with its stored key, the offered columns and
// the free-SQL box.

#include "browsefixture.h"

#include "app/searchbar.h"
#include "browse/searchstatements.h"
#include "core/settingsfile.h"
#include "users/session.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

// Builds a QStringList from C strings read as Latin-1, so expected SQL lines and row names can be
// written as brace lists; an empty brace list gives an empty QStringList.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

// The strain statement with no search and no species limit. The tests expect it at start, after
// the search box is emptied, and after "All species" is picked.
const QStringList kAllStrains = L({"SELECT * FROM STRAINS", "ORDER BY STRAINNO"});

// Each finder looks up one widget of the main window by object name; as with findChild, the result
// is null when no child has that name.
QLineEdit *searchEdit(MainWindow *fm)
{
    return fm->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
}
QComboBox *columnChoice(MainWindow *fm)
{
    return fm->findChild<QComboBox *>(QStringLiteral("SearchColumnCB"));
}
QComboBox *speciesCB(MainWindow *fm)
{
    return fm->findChild<QComboBox *>(QStringLiteral("SpeciesCB"));
}
// Collects every item text of the combo box in index order, so a whole list of offered choices can
// be compared at once.
QStringList items(QComboBox *cb)
{
    QStringList texts;
    for (int i = 0; i < cb->count(); ++i)
        texts << cb->itemText(i);
    return texts;
}
// Selects a column by its shown title. A missing title gives -1 and item 0 is "All columns", so
// both fail the check with the title as message; QVERIFY2 only returns from this helper, not from
// the calling test.
void chooseColumn(MainWindow *fm, const QString &title)
{
    QComboBox *cb = columnChoice(fm);
    const int i = cb->findText(title);
    QVERIFY2(i > 0, qPrintable(title));
    cb->setCurrentIndex(i);
}
// Types the text key by key into the focused search box, then presses and releases Return, which
// starts a search when searching while typing is off.
void typeAndEnter(MainWindow *fm, const QString &text)
{
    QLineEdit *edit = searchEdit(fm);
    edit->setFocus();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
// Picks an item of the species filter with the keyboard, as a user would.
void pickSpecies(MainWindow *fm, int index)
{
    QComboBox *cb = speciesCB(fm);
    cb->setFocus();
    // Home first puts the box on item 0 whatever was current, so `index` Down presses land exactly
    // on that item; for example, index 2 reaches "E. coli" in the species list.
    QTest::keyClick(cb, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(cb, Qt::Key_Down);
}

} // namespace

// Each slot starts its own Lab with a main window, drives the search widgets as a user would, then
// checks the SQL the queries hold, the rows shown and the prompts raised.
class TestSearchBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test slot.
    void initTestCase() { shelltest::useFastTempFolder(); }

    // Typing alone leaves the query at kAllStrains with 4 rows. Return runs an all-columns search
    // that upper-cases the text, so "ura" becomes a LIKE '%URA%' test that opens with the NAME
    // column.
    void typingDoesNotSearchEnterAndEmptyingDo()
    {
        Lab lab;
        QVERIFY(lab.fm);
        QCOMPARE(lab.strainSql(), kAllStrains);
        QLineEdit *edit = searchEdit(lab.fm.get());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ura"));
        QCOMPARE(lab.strainSql(), kAllStrains);
        QCOMPARE(lab.strains()->recordCount(), 4);

        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(lab.strainSql(), SearchStatements::searchAllColumns(0, 0, QStringLiteral("ura")));
        QCOMPARE(lab.strainSql().first(), QStringLiteral("SELECT * FROM STRAINS"));
        QCOMPARE(lab.strainSql().at(1), QStringLiteral("WHERE (UPPER(NAME) LIKE '%URA%'"));
        QCOMPARE(lab.strainSql().last(), QStringLiteral("ORDER BY STRAINNO"));
        QCOMPARE(Lab::column(lab.strains()), L({"ura3-52"}));
        QCOMPARE(edit->text(), QStringLiteral("ura")); // what was typed stays

        // Two backspaces leave "u", yet the rows stay those of "ura": without Enter only a box
        // that becomes empty searches, which the third backspace does.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(Lab::column(lab.strains()), L({"ura3-52"}));
        QTest::keyClick(edit, Qt::Key_Backspace); // the box becomes empty: every row again
        QCOMPARE(lab.strainSql(), kAllStrains);
        QCOMPARE(lab.strains()->recordCount(), 4);

        // Enter on an empty box searches too (it undoes a title-click order).
        clickTitle(lab.grid("StrainGrid"), positionOfTitle(lab.grid("StrainGrid"), QStringLiteral("Name")));
        // The title click replaces the order line of the statement; Return on the empty box then
        // brings back the default ORDER BY STRAINNO.
        QCOMPARE(lab.strainSql().last(), QStringLiteral("ORDER BY NAME"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(lab.strainSql(), kAllStrains);
        // An empty list of shown prompts means no message box came up during the test.
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    // With "Search while typing" on (Settings page), a pause after the
    // keystrokes searches once, with the text as it then stands, and the
    // record that was current stays current among the results.
    void searchWhileTyping()
    {
        Lab lab;
        QVERIFY(lab.fm);
        auto *box = lab.fm->findChild<QCheckBox *>(QStringLiteral("SearchWhileTypingCheck"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Search while typing"));
        QVERIFY(!box->isChecked());
        // The checkbox and SearchBar::searchesWhileTyping agree: off at start, on after one click.
        QVERIFY(!SearchBar::searchesWhileTyping());
        auto *hint = lab.fm->findChild<QLabel *>(QStringLiteral("AdvancedSearchLabel"));
        QCOMPARE(hint->text(), QStringLiteral("Press Enter to search."));
        box->click();
        QVERIFY(SearchBar::searchesWhileTyping());
        // The hint no longer asks for Enter.
        QCOMPARE(hint->text(), QStringLiteral("The search follows your typing."));
        QVERIFY(!searchEdit(lab.fm.get())->toolTip().contains(QStringLiteral("Enter")));

        // Makes ura3-52, row 1, the current record, so the checks below can show it stays current
        // after the typed search.
        QVERIFY(lab.strains()->locate(QStringLiteral("NAME"), QStringLiteral("ura3-52")));
        QCOMPARE(lab.strains()->currentRow(), 1);
        int searches = 0;
        // Counts the strain dataset's refreshes, that is, how many searches actually ran; the
        // lambda captures a local that lives as long as this slot.
        connect(lab.strains(), &ClientDataset::refreshed, this, [&searches] { ++searches; });
        QLineEdit *edit = searchEdit(lab.fm.get());
        edit->setFocus();
        // "55" and then a backspace leave "5": three edits within the pause, so exactly one search
        // with "5" is expected once the pause runs out.
        QTest::keyClicks(edit, QStringLiteral("55"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(searches, 0); // nothing before the pause
        // QTRY_COMPARE keeps polling, with events processed, until the delayed search has run or
        // the wait times out.
        QTRY_COMPARE(lab.strainSql(), SearchStatements::searchAllColumns(0, 0, QStringLiteral("5")));
        QCOMPARE(searches, 1); // the newer keystrokes put off the older ones' searches
        // The test expects the refresh to take the Held path. fieldValue below confirms ura3-52 is
        // still current among the two matches.
        QCOMPARE(lab.strains()->lastRefreshPath(), ClientDataset::RefreshPath::Held);
        QCOMPARE(Lab::column(lab.strains()), L({"ura3-52", "DH5a"}));
        QCOMPARE(lab.strains()->fieldValue(QStringLiteral("NAME")).toString(), QStringLiteral("ura3-52"));

        // Enter searches at once; the waiting search does not run again.
        QTest::keyClicks(edit, QStringLiteral("2"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(lab.strainSql(), SearchStatements::searchAllColumns(0, 0, QStringLiteral("52")));
        QCOMPARE(searches, 2);
        // Waiting three typing pauses gives any leftover timer time to fire; the count staying at
        // 2 shows that Return took the place of the waiting search.
        QTest::qWait(3 * SearchBar::kTypingPauseMs);
        QCOMPARE(searches, 2);
        QCOMPARE(Lab::column(lab.strains()), L({"ura3-52"}));
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    // Only an Enter pressed and released in the search box searches: the
    // release of an Enter that closed a message elsewhere does not.
    void enterReleasedWithoutItsPressDoesNotSearch()
    {
        Lab lab;
        QVERIFY(lab.fm);
        QLineEdit *edit = searchEdit(lab.fm.get());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ura"));
        // Releases with no press before them, both of Return and of Enter, must not search.
        QTest::keyRelease(edit, Qt::Key_Return);
        QTest::keyRelease(edit, Qt::Key_Enter);
        QCOMPARE(lab.strainSql(), kAllStrains);
        QTest::keyPress(edit, Qt::Key_Return);
        QCOMPARE(lab.strainSql(), kAllStrains); // the press alone does nothing yet
        QTest::keyRelease(edit, Qt::Key_Return);
        QCOMPARE(lab.strainSql(), SearchStatements::searchAllColumns(0, 0, QStringLiteral("ura")));
    }

    // Each row gives the page button to activate, a column title (empty keeps "All columns"), the
    // text, a Kind as int and the expected SQL (empty skips the SQL check). It also gives the
    // expected names, which are compared in any order.
    void searches_data()
    {
        QTest::addColumn<QString>("page");   // page button
        QTest::addColumn<QString>("column"); // empty: "All columns"
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("strain genotype") << "StrainMenuButton"
                                         << "Genotype"
                                         << "ura3" << int(Kind::Strain)
                                         << L({"SELECT * FROM STRAINS", "WHERE UPPER(GENOTYPE) LIKE '%URA3%'",
                                               "ORDER BY GENOTYPE"})
                                         << L({"ura3-52"});
        // The apostrophe must be searched as a character and must not end the SQL string; the
        // expected statement comes from SearchStatements instead of being spelled out.
        QTest::newRow("quote searched literally")
            << "StrainMenuButton"
            << ""
            << "O'Brien" << int(Kind::Strain) << SearchStatements::searchAllColumns(0, 0, QStringLiteral("O'Brien"))
            << L({"BL21"});
        // No SQL is given, so only the rows are checked: a Location search finds wt and DH5a for
        // "alpha".
        QTest::newRow("strain location name") << "StrainMenuButton"
                                              << "Location"
                                              << "alpha" << int(Kind::Strain) << QStringList() << L({"wt", "DH5a"});
        QTest::newRow("oligo sequence") << "OligoMenuButton"
                                        << "Sequence"
                                        << "gatc" << int(Kind::Oligo)
                                        << L({"SELECT * FROM OLIGO", "WHERE UPPER(SEQUENCE) LIKE '%GATC%'",
                                              "ORDER BY SEQUENCE"})
                                        << L({"o1"});
        QTest::newRow("oligo keyword") << "OligoMenuButton"
                                       << ""
                                       << "rare" << int(Kind::Oligo) << QStringList() << L({"o2"});
        // An empty text on a chosen column gives no WHERE line; only the order changes to that
        // column.
        QTest::newRow("plasmid polylinker empty")
            << "PlasmidsMenuButton"
            << "Polylinker"
            << "" << int(Kind::Plasmid) << L({"SELECT * FROM PLASMID", "ORDER BY POLYLINKER"}) << L({"pRS416"});
        // The antibody "Name" column is ABNAME in the statement, which is why searches() reads
        // that field for antibodies.
        QTest::newRow("antibody name") << "AntibodyMenuButton"
                                       << "Name"
                                       << "gfp" << int(Kind::Antibody)
                                       << L({"SELECT * FROM ANTIBODY", "WHERE UPPER(ABNAME) LIKE '%GFP%'",
                                             "ORDER BY ABNAME"})
                                       << L({"anti-GFP"});
    }
    void searches()
    {
        QFETCH(QString, page);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, sql);
        QFETCH(QStringList, names);
        Lab lab;
        QVERIFY(lab.fm);
        QVERIFY(shelltest::activate(lab.fm.get(), page));
        if (!column.isEmpty())
            chooseColumn(lab.fm.get(), column);
        // An empty text cannot be typed, so Return is clicked into the box as it stands.
        if (text.isEmpty())
            QTest::keyClick(searchEdit(lab.fm.get()), Qt::Key_Return);
        else
            typeAndEnter(lab.fm.get(), text);
        const Kind k = static_cast<Kind>(kind);
        if (!sql.isEmpty())
            QCOMPARE(lab.dmod->query(k)->sql(), sql);
        // Antibody rows keep their name in ABNAME, and every other kind in this table keeps it in
        // NAME.
        const char *field = k == Kind::Antibody ? "ABNAME" : "NAME";
        QStringList found = Lab::column(lab.dmod->dataset(k), field);
        found.sort(); // rows with equal order keys come in any order
        names.sort();
        QCOMPARE(found, names);
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    // A search the kind cannot build raises exactly one error box, and the previous statement and
    // its 4 rows stay as they were.
    void aRejectedSearchIsShownAndTheRowsStay()
    {
        Lab lab;
        QVERIFY(lab.fm);
        // A column title the kind does not know (as from an edited settings file).
        columnChoice(lab.fm.get())->addItem(QStringLiteral("Odd title"));
        chooseColumn(lab.fm.get(), QStringLiteral("Odd title"));
        typeAndEnter(lab.fm.get(), QStringLiteral("x"));
        QCOMPARE(lab.world.prompter.errors().size(), 1);
        QCOMPARE(lab.strainSql(), kAllStrains);
        QCOMPARE(lab.strains()->recordCount(), 4);
    }

    void customListSearch()
    {
        Lab lab;
        QVERIFY(lab.fm);
        MainWindow *fm = lab.fm.get();
        auto *kinds = fm->findChild<QComboBox *>(QStringLiteral("SearchCombobox"));
        // "custom list" while a main page shows (the custom-list menu dismissed): Enter does nothing.
        kinds->setCurrentIndex(5);
        // With this argument the column choice offers only "All columns".
        fm->fillSearchColumns(4);
        QCOMPARE(items(columnChoice(fm)), L({"All columns"}));
        // Keeps the custom oligo statement, so it can be compared after Enter to show that it was
        // left untouched.
        const QStringList before = lab.dmod->customQuery(Kind::Oligo)->sql();
        typeAndEnter(fm, QStringLiteral("rare"));
        QCOMPARE(lab.strainSql(), kAllStrains);
        QCOMPARE(lab.dmod->customQuery(Kind::Oligo)->sql(), before);

        // On the custom oligo page the keyword is not searched.
        fm->showPage(QStringLiteral("CustomOligoPage"));
        QTest::keyClick(searchEdit(fm), Qt::Key_Return);
        // On the custom oligo page Return searches the custom list with "rare", the text still in
        // the box, and no custom oligo matches it.
        QCOMPARE(lab.dmod->customQuery(Kind::Oligo)->sql(),
                 SearchStatements::searchCustomAllColumns(6, QStringLiteral("rare")));
        QCOMPARE(lab.dmod->customDataset(Kind::Oligo)->recordCount(), 0);
        searchEdit(fm)->clear(); // emptied: the whole custom list again
        QCOMPARE(lab.dmod->customQuery(Kind::Oligo)->sql(),
                 L({"SELECT * FROM OLIGO", "WHERE CUSTOMOLIGO = '1'", "ORDER BY NAME"}));
        // Both custom oligos come back.
        QCOMPARE(lab.dmod->customDataset(Kind::Oligo)->recordCount(), 2);
        QVERIFY(lab.world.prompter.shown.isEmpty());
    }

    void speciesFilter()
    {
        Lab lab;
        QVERIFY(lab.fm);
        MainWindow *fm = lab.fm.get();
        // Item 0 means no species limit; the other items are the rows of the species table.
        QCOMPARE(items(speciesCB(fm)), L({"All species", "Yeast", "E. coli"}));
        QTest::keyClicks(searchEdit(fm), QStringLiteral("wt")); // not looked at by the filter
        // Picking an item requeries at once with only the species WHERE and no ORDER BY line,
        // giving speciesKey 2 and the two E. coli strains.
        pickSpecies(fm, 2);
        QCOMPARE(fm->speciesKey(), 2);
        QCOMPARE(lab.strainSql(), L({"SELECT * FROM STRAINS", "WHERE SPECIESID = '2'"}));
        QCOMPARE(Lab::column(lab.strains()), L({"DH5a", "BL21"}));
        // A search keeps to the species.
        searchEdit(fm)->clear();
        QCOMPARE(Lab::column(lab.strains()), L({"DH5a", "BL21"}));
        typeAndEnter(fm, QStringLiteral("dh"));
        // The species clause is joined with AND after the search's own condition, just before the
        // order line.
        QCOMPARE(lab.strainSql().mid(lab.strainSql().size() - 2), L({"AND SPECIESID = '2'", "ORDER BY STRAINNO"}));
        QCOMPARE(Lab::column(lab.strains()), L({"DH5a"}));
        // "All species" drops the species clause entirely and brings back kAllStrains.
        pickSpecies(fm, 0);
        QCOMPARE(lab.strainSql(), kAllStrains);
        // Leaves Yeast, key 1, selected so that the restart below can show it was stored.
        pickSpecies(fm, 1);
        QVERIFY(lab.world.prompter.shown.isEmpty());

        // Stored on exit, used at the next start.
        QVERIFY(lab.restart());
        // The third argument is the fallback when the key is missing; -9 is not a value the filter
        // stores, so the check fails if nothing was written.
        QCOMPARE(readIntSetting(QStringLiteral("Species"), QStringLiteral("id"), -9), 1);
        QCOMPARE(lab.fm->speciesKey(), 1);
        QCOMPARE(speciesCB(lab.fm.get())->currentText(), QStringLiteral("Yeast"));
        QCOMPARE(lab.strainSql(), L({"SELECT * FROM STRAINS", "WHERE SPECIESID = '1'"}));
        QCOMPARE(Lab::column(lab.strains()), L({"wt", "ura3-52"}));
    }

    void storedSpeciesThatNoLongerExists()
    {
        // Writes a species id that matches no row before the program starts again.
        Lab lab(false);
        writeIntSetting(QStringLiteral("Species"), QStringLiteral("id"), 7);
        QVERIFY(lab.restart());
        MainWindow *fm = lab.fm.get();
        // An unknown stored id gives key -1 and no selected item. The query for SPECIESID '-1'
        // matches no strain, and no message is shown.
        QCOMPARE(fm->speciesKey(), -1);
        QCOMPARE(speciesCB(fm)->currentIndex(), -1);
        QCOMPARE(lab.strainSql(), L({"SELECT * FROM STRAINS", "WHERE SPECIESID = '-1'"}));
        QCOMPARE(lab.strains()->recordCount(), 0);
        QVERIFY(lab.world.prompter.shown.isEmpty());
        pickSpecies(fm, 0); // the user picks "All species"
        QCOMPARE(fm->speciesKey(), 0);
        QCOMPARE(lab.strains()->recordCount(), 4);
    }

    // Reloading the species table refills the filter with the new row and puts the key back to 0,
    // yet it does not requery the strains, so only the E. coli rows stay.
    void speciesRefreshRefillsTheFilter()
    {
        Lab lab;
        QVERIFY(lab.fm);
        pickSpecies(lab.fm.get(), 2);
        lab.world.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (3, 'Human')"));
        lab.dmod->reload(Kind::Species);
        QCOMPARE(items(speciesCB(lab.fm.get())), L({"All species", "Yeast", "E. coli", "Human"}));
        QCOMPARE(lab.fm->speciesKey(), 0);
        QCOMPARE(Lab::column(lab.strains()), L({"DH5a", "BL21"})); // no new search
    }

    // The column choice offers "All columns", then the grid's titles in grid order without
    // "Files", then "Attachment name".
    void offeredColumnsAreTheTickedOnes()
    {
        Lab lab;
        QVERIFY(lab.fm);
        MainWindow *fm = lab.fm.get();
        QStringList strainTitles;
        RecordGrid *grid = lab.grid("StrainGrid");
        for (int p = 0; p < grid->gridColumnCount(); ++p)
            strainTitles << grid->columnTitle(p);
        // The count of files is a figure, not a text: the files' names are searched instead.
        QStringList searched = strainTitles;
        searched.removeAll(QStringLiteral("Files"));
        QCOMPARE(items(columnChoice(fm)), QStringList{QStringLiteral("All columns")} + searched +
                                              QStringList{QStringLiteral("Attachment name")});
        QCOMPARE(columnChoice(fm)->currentIndex(), 0);

        auto *list = fm->findChild<QListWidget *>(QStringLiteral("StrainsChecklistbox"));
        // The checklist rows follow grid column order, so the title's position in the grid picks
        // the Genotype item to untick.
        list->item(strainTitles.indexOf(QStringLiteral("Genotype")))->setCheckState(Qt::Unchecked);
        // Switching to oligos and back rebuilds the strain choice, which must now leave out the
        // unticked Genotype.
        QVERIFY(shelltest::activate(fm, QStringLiteral("OligoMenuButton")));
        QVERIFY(items(columnChoice(fm)).contains(QStringLiteral("Sequence")));
        QVERIFY(shelltest::activate(fm, QStringLiteral("StrainMenuButton")));
        strainTitles.removeOne(QStringLiteral("Genotype"));
        searched = strainTitles;
        searched.removeAll(QStringLiteral("Files"));
        QCOMPARE(items(columnChoice(fm)), QStringList{QStringLiteral("All columns")} + searched +
                                              QStringList{QStringLiteral("Attachment name")});
    }

    // Each row gives a login, a password, the statement to type and the NAME strain 3 must have
    // afterwards. It also gives a part of the one box expected and that box's kind.
    void freeSql_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("name");    // NAME of strain 3 afterwards
        QTest::addColumn<QString>("message"); // the one box shown; empty: none
        QTest::addColumn<QString>("kind");    // the kind of that box
        const QString update = QStringLiteral("UPDATE STRAINS SET NAME = 'renamed' WHERE ID = 3");
        // The change is committed by the box's "Commit".
        QTest::newRow("administrator") << "admin"
                                       << "" << update << "renamed"
                                       << "The statement changed 1 row of the table STRAINS."
                                       << "choice";
        // A user who is not an administrator gets the insufficient-rights message, and strain 3
        // keeps its name.
        QTest::newRow("not an administrator") << "bob"
                                              << "secret" << update << "DH5a" << insufficientRightsText() << "message";
        // The database rejects the statement, which gives an error box naming the table and
        // changes nothing.
        QTest::newRow("rejected statement") << "admin"
                                            << ""
                                            << "UPDATE NOSUCHTABLE SET X = 1"
                                            << "DH5a"
                                            << "NOSUCHTABLE"
                                            << "error";
    }
    void freeSql()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, sql);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        Lab lab(true, user, password);
        // Queues the answer for the first choice box; answer 0 is "Commit", and only the
        // administrator row raises such a box.
        lab.world.prompter.choices << 0; // "Commit"
        QVERIFY(lab.fm);
        auto *memo = lab.fm->findChild<QPlainTextEdit *>(QStringLiteral("sqlmemo"));
        auto *go = lab.fm->findChild<QPushButton *>(QStringLiteral("GoSqlButton"));
        // The memo and the button are shown before keys are typed into them and they are clicked.
        memo->show();
        go->show();
        memo->setFocus();
        QTest::keyClicks(memo, sql);
        QTest::mouseClick(go, Qt::LeftButton);
        // Reads strain 3 straight from the database, while the loaded dataset row 2 still holds
        // DH5a because the free SQL does not reload the strains.
        QCOMPARE(lab.world.scalar(QStringLiteral("SELECT NAME FROM STRAINS WHERE ID = 3")).toString(), name);
        QCOMPARE(lab.strains()->value(2, QStringLiteral("NAME")).toString(), QStringLiteral("DH5a")); // no reload
        if (message.isEmpty()) {
            QVERIFY(lab.world.prompter.shown.isEmpty());
        } else {
            QCOMPARE(lab.world.prompter.shown.size(), 1);
            QCOMPARE(lab.world.prompter.shown.first().kind, kind);
            QVERIFY2(lab.world.prompter.shown.first().text.contains(message),
                     qPrintable(lab.world.prompter.shown.first().text));
        }
        QCOMPARE(memo->toPlainText(), sql); // what was typed stays
    }
};

QTEST_MAIN(TestSearchBar)
#include "tst_searchbar.moc"
