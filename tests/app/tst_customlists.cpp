// The custom lists in the started main window: adding by button, pop-up and
// "+" key, removing by button and Delete key, clearing, the custom pages, the
// "Custom list" button and the menu with its counts and captions.

#include "recordfixture.h"

#include <QComboBox>
#include <QMenu>
#include <QScopeGuard>

using namespace brevanta;
using namespace brevanta::recordtest;

namespace
{

// The captions of a kind's menu item: after an add or remove ("Strains (" n
// ")"), from the count refresh, without a count, after "Clear list".
struct Captions {
    const char *label;
    const char *change;
    const char *count;
    const char *plain;
    const char *cleared;
};
// Rows hold label, change, count, plain and cleared captions. The antibody and inventory counts
// carry a space after the parenthesis, and the antibody's cleared caption is the singular word.
const Captions kCaptions[] = {
    {"strain", "Strains (", "Strains (", "Strains", "Strains"},
    {"oligo", "Oligos (", "Oligos (", "Oligos", "Oligos"},
    {"plasmid", "Plasmids (", "Plasmids (", "Plasmids", "Plasmids"},
    {"antibody", "Antibodies (", "Antibodies ( ", "Antibodies", "Antibody"},
    {"inventory", "Inventories (", "Inventories ( ", "Inventories", "Inventories"},
};
// Linear search by label; an unknown label stops the run through qFatal, so a reference is always
// returned.
const Captions &captions(const QString &label)
{
    for (const Captions &c : kCaptions)
        if (label == QLatin1String(c.label))
            return c;
    qFatal("no captions");
}

// Each row holds the label, then the message for several records, then the message for one.
const char *kAdded[][3] = {
    {"strain", "Strains added to custom list.", "Strain added to custom list."},
    {"oligo", "Oligos added to custom list.", "Oligo added to custom list."},
    {"plasmid", "Plasmids added to custom list.", "Plasmid added to custom list."},
    {"antibody", "Antibodies added to custom list.", "Antibody added to custom list."},
    {"inventory", "Inventories added to custom list.", "Inventory added to custom list."},
};
// Unknown labels give an empty string, so the comparison that uses it fails.
QString addedMessage(const QString &label, bool several)
{
    for (const auto &a : kAdded)
        if (label == QLatin1String(a[0]))
            return s(several ? a[1] : a[2]);
    return {};
}

const QString kEmptyLists = QStringLiteral("You need to add data to the custom list first.\n"
                                           "Click \"(+) Custom list\" to copy data to the custom list.");

// Item texts in combo-box order, used to compare the search columns before and after a page
// change.
QStringList items(QComboBox *cb)
{
    QStringList list;
    for (int i = 0; i < cb->count(); ++i)
        list << cb->itemText(i);
    return list;
}

} // namespace

class TestCustomLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<Office> m_office;

    Office &office() { return *m_office; }
    MainWindow *fm() { return m_office->fm.get(); }
    QMenu *customPopup() { return fm()->findChild<QMenu *>(QStringLiteral("CustomPopup")); }
    QAction *menuItem(const KindCase &k) { return customPopup()->findChild<QAction *>(s(k.customMenuItem)); }
    // Object names in menu order, with hidden items skipped; the tests below expect the items of
    // empty lists to be hidden.
    QStringList visibleItems()
    {
        QStringList names;
        for (QAction *a : customPopup()->actions())
            if (a->isVisible())
                names << a->objectName();
        return names;
    }
    // Every list empty, in the database and in the window.
    void emptyLists()
    {
        // Kinds without a flag column have no custom list and are skipped.
        for (const KindCase &k : kindCases()) {
            if (!k.flagColumn)
                continue;
            // The flag is cleared in the database directly, then reloadCustom re-reads the kind so
            // the window matches.
            office().world.exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(s(k.table), s(k.flagColumn)));
            office().dmod->reloadCustom(k.kind);
        }
    }
    // ids are record IDs, not grid rows; one UPDATE runs per ID, followed by one reload.
    void putOnList(const KindCase &k, const QList<int> &ids)
    {
        for (int id : ids)
            office().world.exec(
                QStringLiteral("UPDATE %1 SET %2 = 1 WHERE ID = %3").arg(s(k.table), s(k.flagColumn)).arg(id));
        office().dmod->reloadCustom(k.kind);
    }
    QList<int> onList(const KindCase &k) { return office().ids(k.table, s(k.flagColumn) + QStringLiteral(" = 1")); }
    void pressAddKey(RecordGrid *grid)
    {
        // Revealing the page first means the key press reaches a visible, focused grid.
        shelltest::reveal(grid);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Plus);
    }

private slots:
    void initTestCase()
    {
        shelltest::useFastTempFolder();
        // One Office serves every case, so state carries over; each case empties the lists itself
        // through emptyLists.
        m_office = std::make_unique<Office>();
        QVERIFY(m_office->fm);
    }
    void cleanupTestCase() { m_office.reset(); }
    void init()
    {
        // Every case starts with rights 0; remove and clear raise them to 3 themselves.
        session().setUserRights(0);
        office().world.prompter.clear();
        customPopup()->hide(); // a failed case may have left it open
    }
    // Drops modal drivers that found no dialog before the next case starts.
    void cleanup() { shelltest::stopDrivers(); }

    // First, while no row was clicked since the start-up.
    void nothingSelectedAfterStartUpAddsNothing()
    {
        // Qt runs the slots in declaration order, so this case still sees the state left by the
        // start-up.
        for (const KindCase &k : kindCases()) {
            if (!k.addCustom)
                continue;
            RecordGrid *grid = office().grid(k.grid);
            // No row is selected, yet each grid has a current row; neither the + key nor the add
            // button may add that row.
            QCOMPARE(grid->selectedCount(), 0);
            QVERIFY(grid->dataset()->currentRow() >= 0);
            pressAddKey(grid);
            QVERIFY(shelltest::activate(fm(), s(k.addCustom)));
            QCOMPARE(onList(k), QList<int>());
        }
        // Adding nothing shows no message either.
        QCOMPARE(office().world.prompter.shown.size(), 0);
    }

    void add_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QList<int>>("rows");
        for (const KindCase &k : kindCases()) {
            if (!k.addCustom)
                continue;
            // Rows are grid row numbers in click order; mixed orders such as 2, 0, 1 check that
            // the order does not matter, since the IDs are sorted before comparing.
            QTest::addRow("%s button, three rows", k.label) << s(k.label) << s("button") << QList<int>{2, 0, 1};
            QTest::addRow("%s button, one row", k.label) << s(k.label) << s("button") << QList<int>{1};
            QTest::addRow("%s pop-up, three rows", k.label) << s(k.label) << s("popup") << QList<int>{0, 2, 1};
            QTest::addRow("%s + key, three rows", k.label) << s(k.label) << s("key") << QList<int>{1, 2, 0};
            QTest::addRow("%s + key, one row", k.label) << s(k.label) << s("key") << QList<int>{2};
        }
    }
    void add()
    {
        QFETCH(QString, kind);
        QFETCH(QString, trigger);
        QFETCH(QList<int>, rows);
        const KindCase &k = kindCase(kind);
        emptyLists();
        RecordGrid *grid = office().grid(k.grid);
        QList<int> ids;
        // Rows are mapped to record IDs before selecting, because the list is checked by ID.
        for (int row : rows)
            ids << office().idAt(grid, row);
        selectRows(grid, rows);
        // Cleared so that only the add's own message is compared below.
        office().world.prompter.clear();

        if (trigger == QLatin1String("button")) {
            QVERIFY(shelltest::activate(fm(), s(k.addCustom)));
        } else if (trigger == QLatin1String("popup")) {
            QMenu *popup = rightClick(grid, rows.first());
            QVERIFY(popup && popup->isVisible());
            // Hidden before triggering, so the menu does not stay open over later cases.
            popup->hide();
            // The last item, but on the oligo pop-up, where "Reverse complement" follows it.
            QAction *item = popup->actions().last();
            if (item->text() == QStringLiteral("Reverse complement"))
                item = popup->actions().at(popup->actions().size() - 2);
            // The caption is matched exactly, including its double space.
            QCOMPARE(item->text(), QStringLiteral("Add  to Custom list"));
            item->trigger();
        } else {
            pressAddKey(grid);
        }

        std::sort(ids.begin(), ids.end());
        // The IDs are sorted to match the order in which onList reports them.
        QCOMPARE(onList(k), ids);
        QCOMPARE(office().dmod->customDataset(k.kind)->recordCount(), ids.size());
        // One message, singular when one record was added: rows {1} give the singular message,
        // three rows the plural one.
        QCOMPARE(office().world.prompter.messages(), QStringList{addedMessage(kind, ids.size() > 1)});
        // The caption after an add carries the count, e.g. "Strains (" + "3" + ")" for three rows.
        QCOMPARE(menuItem(k)->text(),
                 QString(s(captions(kind).change) + QString::number(ids.size()) + QLatin1Char(')')));
        QCOMPARE(office().world.prompter.errors(), QStringList());

        // Adding the same rows again changes nothing.
        if (trigger == QLatin1String("button")) {
            // Repeating the add with the same selection leaves both the flags and the custom
            // dataset unchanged.
            QVERIFY(shelltest::activate(fm(), s(k.addCustom)));
            QCOMPARE(onList(k), ids);
            QCOMPARE(office().dmod->customDataset(k.kind)->recordCount(), ids.size());
        }
    }

    void remove_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindCase &k : kindCases())
            if (k.addCustom)
                QTest::newRow(k.label) << s(k.label);
    }
    void remove()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        const Captions &c = captions(kind);
        emptyLists();
        // IDs 1, 2 and 3 go on the list before the custom page is opened.
        putOnList(k, {1, 2, 3});
        session().setUserRights(3); // every account may remove
        // The kind's menu item opens its custom page.
        QVERIFY(shelltest::activate(fm(), s(k.customMenuItem)));
        QCOMPARE(fm()->currentPageName(), s(k.customPage));
        RecordGrid *custom = office().grid(k.customGrid);

        // "Remove" with two rows selected takes the current row alone.
        selectRows(custom, {0, 2});
        QCOMPARE(custom->selectedCount(), 2);
        // The current row is the last one clicked, row 2; only its record leaves the list.
        const int current = office().idAt(custom, 2);
        QVERIFY(shelltest::activate(fm(), s(k.customRemove)));
        QList<int> left = {1, 2, 3};
        left.removeOne(current);
        QCOMPARE(onList(k), left);
        // Two records remain, and the caption shows that count.
        QCOMPARE(menuItem(k)->text(), QString(s(c.change) + QStringLiteral("2)")));

        // The Delete key in the custom grid.
        clickRow(custom, 0);
        const int first = office().idAt(custom, 0);
        custom->setFocus();
        // The Delete key removes the current row's record, as Remove does.
        QTest::keyClick(custom, Qt::Key_Delete);
        left.removeOne(first);
        QCOMPARE(onList(k), left);
        QCOMPARE(menuItem(k)->text(), QString(s(c.change) + QStringLiteral("1)")));

        // The last record is removed; the caption falls back to the plain one, without a count.
        QVERIFY(shelltest::activate(fm(), s(k.customRemove)));
        QCOMPARE(onList(k), QList<int>());
        QCOMPARE(menuItem(k)->text(), s(c.plain));
        // On an empty list: nothing.
        QVERIFY(shelltest::activate(fm(), s(k.customRemove)));
        QCOMPARE(office().world.prompter.shown.size(), 0);
        // The record itself stays.
        QCOMPARE(office().count(k.table, QStringLiteral("ID = %1").arg(current)), 1);
    }

    void clear_data() { remove_data(); }
    void clear()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        emptyLists();
        putOnList(k, {1, 3});
        // A second kind with a list of its own shows that clearing touches only the current page's
        // kind.
        const KindCase &other = kindCase(k.kind == Kind::Strain ? QStringLiteral("oligo") : QStringLiteral("strain"));
        putOnList(other, {2});
        session().setUserRights(3);
        QVERIFY(shelltest::activate(fm(), s(k.customMenuItem)));

        QVERIFY(shelltest::activate(fm(), s(k.customClear)));

        QCOMPARE(onList(k), QList<int>());
        QCOMPARE(office().dmod->customDataset(k.kind)->recordCount(), 0);
        QCOMPARE(onList(other), QList<int>{2});
        // The cleared caption, which for antibodies is the singular word.
        QCOMPARE(menuItem(k)->text(), s(captions(kind).cleared));
        QCOMPARE(office().world.prompter.shown.size(), 0);
    }

    void countRefreshCaptionsAndAddCaptions()
    {
        emptyLists();
        // Two extra antibodies let the antibody list reach four and five entries.
        office().world.exec(QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER) VALUES (4, 'a4', 4)"));
        office().world.exec(QStringLiteral("INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER) VALUES (5, 'a5', 5)"));
        office().dmod->reload(Kind::Antibody);
        // The guard deletes them even when a failed comparison returns early, so the shared Office
        // keeps its three antibodies.
        const auto cleanUp = qScopeGuard([this] {
            office().world.exec(QStringLiteral("DELETE FROM ANTIBODY WHERE ID > 3"));
            office().dmod->reload(Kind::Antibody);
        });
        putOnList(kindCase(QStringLiteral("antibody")), {1, 2, 3, 4});
        putOnList(kindCase(QStringLiteral("inventory")), {1, 3});
        putOnList(kindCase(QStringLiteral("strain")), {2});

        // Opening the menu refreshes the counts.
        customPopup()->popup(QPoint(10, 10));
        // Oligos and plasmids have empty lists, so their items are hidden.
        QCOMPARE(visibleItems(), (QStringList{QStringLiteral("Strains1"), QStringLiteral("Antibodies1"),
                                              QStringLiteral("Inventories1")}));
        // The refresh writes the antibody and inventory counts with a space after the parenthesis.
        QCOMPARE(menuItem(kindCase(QStringLiteral("antibody")))->text(), QStringLiteral("Antibodies ( 4)"));
        QCOMPARE(menuItem(kindCase(QStringLiteral("inventory")))->text(), QStringLiteral("Inventories ( 2)"));
        QCOMPARE(menuItem(kindCase(QStringLiteral("strain")))->text(), QStringLiteral("Strains (1)"));
        customPopup()->hide();

        // A fifth antibody: the add writes no blank; the next refresh does.
        RecordGrid *grid = office().grid("AntibodyGrid");
        const int row = grid->dataset()->rowById(5);
        clickRow(grid, row);
        QVERIFY(shelltest::activate(fm(), QStringLiteral("AddCustomAntibodyButton")));
        // The add writes its own caption, without that space.
        QCOMPARE(menuItem(kindCase(QStringLiteral("antibody")))->text(), QStringLiteral("Antibodies (5)"));
        customPopup()->popup(QPoint(10, 10));
        // The next menu opening rewrites the caption in the refresh's form.
        QCOMPARE(menuItem(kindCase(QStringLiteral("antibody")))->text(), QStringLiteral("Antibodies ( 5)"));
        customPopup()->hide();

        // An emptied list keeps its last caption but its item hides.
        QVERIFY(shelltest::activate(fm(), QStringLiteral("Antibodies1")));
        // Pressed on the antibody custom page, this empties the list, and the caption becomes the
        // cleared one.
        QVERIFY(shelltest::activate(fm(), QStringLiteral("Button62")));
        QCOMPARE(menuItem(kindCase(QStringLiteral("antibody")))->text(), QStringLiteral("Antibody"));
        customPopup()->popup(QPoint(10, 10));
        QCOMPARE(menuItem(kindCase(QStringLiteral("antibody")))->text(), QStringLiteral("Antibody"));
        // The emptied antibody list keeps its caption, but its item is hidden.
        QCOMPARE(visibleItems(), (QStringList{QStringLiteral("Strains1"), QStringLiteral("Inventories1")}));
        customPopup()->hide();
    }

    void customButtonWithNoList()
    {
        emptyLists();
        // Starting on the strain page makes it visible that the page does not change.
        fm()->showKindPage(Kind::Strain);
        QVERIFY(shelltest::activate(fm(), QStringLiteral("CustomButton")));
        // With every list empty, the button only shows this message.
        QCOMPARE(office().world.prompter.messages(), QStringList{kEmptyLists});
        QCOMPARE(fm()->currentPageName(), QStringLiteral("Strainpage"));
        QVERIFY(!customPopup()->isVisible());
        // The search kind stays at its plain value.
        QCOMPARE(fm()->searchKind(), 0);
    }

    void customButtonWithOneList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pageButton");
        const char *rows[][2] = {{"strain", "StrainMenuButton"},
                                 {"oligo", "OligoMenuButton"},
                                 {"plasmid", "PlasmidsMenuButton"},
                                 {"antibody", "AntibodyMenuButton"},
                                 {"inventory", "InventoryMenuButton"}};
        for (const auto &r : rows)
            QTest::newRow(r[0]) << s(r[0]) << s(r[1]);
    }
    void customButtonWithOneList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pageButton);
        const KindCase &k = kindCase(kind);
        auto *columns = fm()->findChild<QComboBox *>(QStringLiteral("SearchColumnCB"));
        // The search columns the kind's page offers.
        QVERIFY(shelltest::activate(fm(), pageButton));
        // The columns offered are read on the kind's own page, before any list exists.
        const QStringList offered = items(columns);
        QVERIFY(offered.size() > 1);
        // Moving to the settings page makes the switch to the custom page an actual change.
        fm()->showSettings();
        emptyLists();
        putOnList(k, {2});

        QVERIFY(shelltest::activate(fm(), QStringLiteral("CustomButton")));

        QCOMPARE(fm()->currentPageName(), s(k.customPage));
        // The same search kind that every custom page sets, see menuItemsOpenTheirPages.
        QCOMPARE(fm()->searchKind(), 5);
        QCOMPARE(fm()->findChild<QComboBox *>(QStringLiteral("SearchCombobox"))->currentText(),
                 QStringLiteral("custom list"));
        // The custom page offers the same search columns as the kind's own page.
        QCOMPARE(items(columns), offered);
        QVERIFY(!customPopup()->isVisible());
        QCOMPARE(office().world.prompter.shown.size(), 0);
    }

    void customButtonWithSeveralListsOpensTheMenu()
    {
        emptyLists();
        putOnList(kindCase(QStringLiteral("oligo")), {1, 2});
        putOnList(kindCase(QStringLiteral("plasmid")), {3});
        fm()->showKindPage(Kind::Strain);
        // With two non-empty lists the button opens the menu instead of a page.
        QVERIFY(shelltest::activate(fm(), QStringLiteral("CustomButton")));
        QVERIFY(customPopup()->isVisible());
        QCOMPARE(visibleItems(), (QStringList{QStringLiteral("OligosMenu1"), QStringLiteral("Plasmidsmenu1")}));
        QCOMPARE(menuItem(kindCase(QStringLiteral("oligo")))->text(), QStringLiteral("Oligos (2)"));
        QCOMPARE(menuItem(kindCase(QStringLiteral("plasmid")))->text(), QStringLiteral("Plasmids (1)"));
        // The page stays unchanged until an item is picked.
        QCOMPARE(fm()->currentPageName(), QStringLiteral("Strainpage"));
        // Picking an item opens its page.
        QTest::mouseClick(customPopup(), Qt::LeftButton, Qt::NoModifier,
                          customPopup()->actionGeometry(menuItem(kindCase(QStringLiteral("plasmid")))).center());
        QCOMPARE(fm()->currentPageName(), QStringLiteral("CustomPlasmidPage"));
        QCOMPARE(fm()->searchKind(), 5);
        QVERIFY(!customPopup()->isVisible());
        QCOMPARE(office().world.prompter.shown.size(), 0);
    }

    void menuItemsOpenTheirPages_data() { remove_data(); }
    void menuItemsOpenTheirPages()
    {
        QFETCH(QString, kind);
        const KindCase &k = kindCase(kind);
        // Each case starts from the strain page, so reaching the custom page is a change.
        fm()->showKindPage(Kind::Strain);
        QVERIFY(shelltest::activate(fm(), s(k.customMenuItem)));
        QCOMPARE(fm()->currentPageName(), s(k.customPage));
        QCOMPARE(fm()->searchKind(), 5);
    }

    void searchResultOnTheCustomPageIsWhatTheMenuCounts()
    {
        emptyLists();
        const KindCase &k = kindCase(QStringLiteral("strain"));
        // Two of the four strains put on the list carry the search word.
        office().world.exec(QStringLiteral("UPDATE STRAINS SET COMMENT1 = 'pick' WHERE ID IN (1, 3)"));
        putOnList(k, {1, 2, 3, 4});
        QVERIFY(shelltest::activate(fm(), s(k.customMenuItem)));
        auto *search = fm()->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
        search->setText(QStringLiteral("pick"));
        QTest::keyClick(search, Qt::Key_Return);
        // The search narrows the custom dataset to those two records.
        QCOMPARE(office().dmod->customDataset(Kind::Strain)->recordCount(), 2);
        customPopup()->popup(QPoint(10, 10));
        // The menu counts the custom dataset's current rows, not the flags in the database.
        QCOMPARE(menuItem(k)->text(), QStringLiteral("Strains (2)"));
        customPopup()->hide();
        // The search is cleared and the comment reset, so later cases see the usual data.
        search->clear();
        QTest::keyClick(search, Qt::Key_Return);
        office().world.exec(QStringLiteral("UPDATE STRAINS SET COMMENT1 = NULL"));
        QCOMPARE(office().world.prompter.errors(), QStringList());
    }

    void startUpCountsTheLists()
    {
        // The shared Office is destroyed first; the guard rebuilds it however this case ends.
        m_office.reset();
        auto again = qScopeGuard([this] { m_office = std::make_unique<Office>(); });
        // The statements run before the start, so the counts shown come from the start-up itself.
        Office started(QStringLiteral("admin"), QString(),
                       {QStringLiteral("UPDATE PLASMID SET CUSTOMPLASMID = 1 WHERE ID < 3"),
                        QStringLiteral("UPDATE INVENTORY SET CUSTOMID = 1")});
        QVERIFY(started.fm);
        auto *popup = started.fm->findChild<QMenu *>(QStringLiteral("CustomPopup"));
        QStringList shown;
        for (QAction *a : popup->actions())
            if (a->isVisible())
                shown << a->text();
        // Only the two kinds with flagged rows are shown, each with the count the start read.
        QCOMPARE(shown, (QStringList{QStringLiteral("Plasmids (2)"), QStringLiteral("Inventories ( 3)")}));
        started.fm.reset();
    }
};

// QTEST_MAIN creates the QApplication that the shared Office's window needs.
QTEST_MAIN(TestCustomLists)
#include "tst_customlists.moc"
