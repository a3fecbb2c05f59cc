// The free-SQL box: its own transaction, rows in a read-only window, a
// change kept only by "Commit", a structure change asked about first.
#include "shellfixture.h"

#include "app/freesql.h"
#include "testworld.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// The accounts admin (0) and bob (2, "secret"); the main window of one of them.
struct Box {
    // Members are destroyed in reverse order, so the window in fm goes before world and the data
    // module that dmod points into.
    TestWorld world;
    DataModule *dmod;
    std::unique_ptr<MainWindow> fm;
    explicit Box(const QString &user = QStringLiteral("admin"), const QString &password = QString())
    {
        // dmod borrows the module owned by world and stays valid as long as this Box.
        dmod = &world.openData();
        world.exec(QStringLiteral("INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 2, 'secret')"));
        world.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'E. coli')"));
        world.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (2, 'S. cerevisiae')"));
        // The account row is inserted directly, so users are reloaded before startShell logs in
        // with the given user and password.
        dmod->reload(Kind::User);
        fm = startShell(*dmod, user, password);
        // Prompts from start-up are dropped so each test counts only its own, as
        // selectShowsRowsReadOnly does when it expects zero shown.
        world.prompter.clear();
    }
    void go(const QString &sql)
    {
        auto *memo = fm->findChild<QPlainTextEdit *>(QStringLiteral("sqlmemo"));
        auto *button = fm->findChild<QPushButton *>(QStringLiteral("GoSqlButton"));
        memo->show();
        button->show();
        memo->setPlainText(sql);
        // The checks read results right after this call, so the statement, and any prompt answered
        // from the prompter's queues, completes within the click.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    int count(const QString &table) const
    {
        return world.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // Null when no result window exists, as after a failing statement.
    SqlResultWindow *result() const { return fm->findChild<SqlResultWindow *>(QStringLiteral("SqlResultForm")); }
};
} // namespace

class TestFreeSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useFastTempFolder(); }
    void cleanup() { stopDrivers(); }

    void kinds_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("structure");
        QTest::addColumn<QString>("table");
        QTest::newRow("select") << "select * from species" << false << "";
        // Leading blanks and lower case are accepted, and an unquoted name comes back in upper
        // case; the quoted "Odd" below keeps its case.
        QTest::newRow("update") << " update species set name = 'x'" << false << "SPECIES";
        QTest::newRow("delete") << "DELETE FROM Strains WHERE ID = 1" << false << "STRAINS";
        QTest::newRow("insert") << "insert into \"Odd\" (a) values (1)" << false << "Odd";
        // In UPDATE OR INSERT the table is the name after INTO.
        QTest::newRow("update or insert") << "UPDATE OR INSERT INTO SPECIES (ID) VALUES (1)" << false << "SPECIES";
        QTest::newRow("drop") << "drop table species" << true << "";
        QTest::newRow("create") << "\nCREATE TABLE T (A INTEGER)" << true << "";
        QTest::newRow("alter") << "alter table species add x integer" << true << "";
        // Structure statements report no changed table, and GRANT counts as structure too.
        QTest::newRow("grant") << "GRANT SELECT ON SPECIES TO PUBLIC" << true << "";
    }
    void kinds()
    {
        QFETCH(QString, sql);
        QFETCH(bool, structure);
        QFETCH(QString, table);
        // Only Structure versus everything else is checked; the other kinds are not told apart
        // here.
        QCOMPARE(FreeSqlRunner::kindOf(sql) == FreeSqlRunner::StatementKind::Structure, structure);
        QCOMPARE(FreeSqlRunner::changedTable(sql), table);
    }

    void selectShowsRowsReadOnly()
    {
        Box b;
        b.go(QStringLiteral("SELECT ID, NAME FROM SPECIES ORDER BY ID"));
        QCOMPARE(b.world.prompter.shown.size(), 0);
        SqlResultWindow *w = b.result();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // These are the two species that Box inserts, in the two selected columns; row 1, ordered
        // by ID, is the one with ID 2.
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(w->model()->columnCount(), 2);
        QCOMPARE(w->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        QCOMPARE(w->model()->index(1, 1).data().toString(), QStringLiteral("S. cerevisiae"));
        // Editing is blocked both at the view and on each item.
        QCOMPARE(w->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!(w->model()->item(0, 1)->flags() & Qt::ItemIsEditable));
        QCOMPARE(w->countLabel()->text(), QStringLiteral("2 rows"));
        w->close();
    }

    void changeAsksCommitOrRollBack_data()
    {
        // The index of the button pressed: 0 is Commit and 1 is Roll back, in the order the prompt
        // text lists them.
        QTest::addColumn<int>("answer"); // -1: the box closed
        QTest::addColumn<int>("left");   // species afterwards
        QTest::newRow("Commit") << 0 << 0;
        QTest::newRow("Roll back") << 1 << 2;
        // Closing the box keeps both species, the same as Roll back.
        QTest::newRow("box closed") << -1 << 2;
    }
    void changeAsksCommitOrRollBack()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        Box b;
        b.world.prompter.choices << answer;
        b.go(QStringLiteral("DELETE FROM SPECIES"));
        QCOMPARE(b.world.prompter.shown.size(), 1);
        QCOMPARE(b.world.prompter.shown.first().kind, QStringLiteral("choice"));
        // The text names how many rows changed and which table, here 2 and SPECIES.
        QCOMPARE(b.world.prompter.shown.first().text,
                 QStringLiteral("The statement changed 2 rows of the table SPECIES.\n\nDo you want to keep the "
                                "change?\n[Commit] [Roll back]"));
        QCOMPARE(b.count(QStringLiteral("SPECIES")), left);
        // The connection goes on normally afterwards.
        b.world.prompter.clear();
        // The insert is committed, so the count is left + 1: 1 after Commit, 3 after Roll back or
        // closing the box.
        b.world.prompter.choices << 0;
        b.go(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (7, 'B. subtilis')"));
        QCOMPARE(b.count(QStringLiteral("SPECIES")), left + 1);
    }

    void noRowChanged()
    {
        Box b;
        // No species has ID 99, so only a message appears and no Commit/Roll back choice is
        // offered.
        b.go(QStringLiteral("UPDATE SPECIES SET NAME = 'x' WHERE ID = 99"));
        QCOMPARE(b.world.prompter.messages(),
                 QStringList{QStringLiteral("The statement changed no rows of the table SPECIES.")});
    }

    void structureIsAskedFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void structureIsAskedFirst()
    {
        QFETCH(bool, yes);
        Box b;
        // A structure question is a yes/no one answered from answers, unlike the change prompt,
        // which takes choices.
        b.world.prompter.answers << yes;
        b.go(QStringLiteral("CREATE TABLE SCRATCH (A INTEGER)"));
        QCOMPARE(b.world.prompter.questions(),
                 QStringList{QStringLiteral("This statement changes the structure of the database:\n\nCREATE TABLE "
                                            "SCRATCH (A INTEGER)\n\nDo you want to run it?")});
        // RDB$RELATIONS is the Firebird catalogue of tables, so the count is 1 only when the
        // CREATE ran.
        QCOMPARE(b.world
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                            "'SCRATCH'"))
                     .toInt(),
                 yes ? 1 : 0);
    }

    void errorShowsTheEngineText()
    {
        Box b;
        b.go(QStringLiteral("SELECT * FROM NOSUCHTABLE"));
        QCOMPARE(b.world.prompter.errors().size(), 1);
        QVERIFY2(b.world.prompter.errors().first().contains(QStringLiteral("NOSUCHTABLE")),
                 qPrintable(b.world.prompter.errors().first()));
        // A failed statement leaves no result window.
        QVERIFY(!b.result());
        // Nothing stays open: the next statement runs.
        b.world.prompter.clear();
        // After the error a DELETE still asks and commits, leaving 1 of the 2 species, so nothing
        // from the failed statement stays open.
        b.world.prompter.choices << 0;
        b.go(QStringLiteral("DELETE FROM SPECIES WHERE ID = 1"));
        QCOMPARE(b.count(QStringLiteral("SPECIES")), 1);
    }

    void administratorsOnly()
    {
        Box b(QStringLiteral("bob"), QStringLiteral("secret"));
        b.go(QStringLiteral("DELETE FROM SPECIES"));
        // bob gets only the rights message and no choice, and both species remain.
        QCOMPARE(b.world.prompter.messages(), QStringList{insufficientRightsText()});
        QCOMPARE(b.count(QStringLiteral("SPECIES")), 2);
    }
};

QTEST_MAIN(TestFreeSql)
#include "tst_freesql.moc"
