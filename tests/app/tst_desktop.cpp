// The window follows the desktop's conventions: Alt mnemonics in the menus
// and tooltips on the controls a user looks for.

#include "startedshell.h"

#include "app/mainwindow_tables.h"
#include "components/mnemonics.h"
#include "testworld.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// A main window after the log-in of the administrator.
using Started = StartedShell;

// Every item of a menu has a mnemonic, none twice; then the same for its sub-menus.
void checkMenu(const QString &where, const QList<QAction *> &actions)
{
    // Maps each mnemonic letter already taken in this menu to the caption that took it, so a clash
    // can name both captions; each call starts a fresh hash, so a sub-menu may reuse a letter of
    // its parent.
    QHash<QChar, QString> seen;
    for (QAction *a : actions) {
        // Separators carry no caption and would otherwise fail the no-mnemonic check.
        if (a->isSeparator())
            continue;
        // A null QChar means the caption has no mark, as the "none" row of mnemonicMarks shows.
        const QChar c = mnemonicOf(a->text());
        QVERIFY2(!c.isNull(), qPrintable(where + QStringLiteral(": \"%1\" has no mnemonic").arg(a->text())));
        QVERIFY2(
            !seen.contains(c),
            qPrintable(where +
                       QStringLiteral(": \"%1\" and \"%2\" share Alt+%3").arg(seen.value(c), a->text(), QString(c))));
        seen.insert(c, a->text());
        // The sub-menu's path drops the marker, so a failure deeper down reads like "menu bar /
        // File / …", and the recursive call checks that menu's items only against each other.
        if (a->menu())
            checkMenu(where + QStringLiteral(" / ") + withoutMnemonic(a->text()), a->menu()->actions());
    }
}
} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<Started> m_shell;

private slots:
    // One window serves every test of the class, so a test that changes it affects the tests that
    // follow.
    void initTestCase()
    {
        useFastTempFolder();
        m_shell = std::make_unique<Started>();
        // If this fails, QtTest runs none of the test functions, so they use fm without checking
        // it again.
        QVERIFY(m_shell->fm);
    }
    void cleanupTestCase() { m_shell.reset(); }

    void mnemonicMarks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("first letter") << "&File"
                                      << "File"
                                      << "f";
        QTest::newRow("inside") << "Sh&ow"
                                << "Show"
                                << "o";
        // A doubled ampersand stands for a literal one and is no mark: "Save && &close" shows as
        // "Save & close", and the key is the "c" after the single ampersand.
        QTest::newRow("ampersand") << "Save && &close"
                                   << "Save & close"
                                   << "c";
        QTest::newRow("none") << "Plain"
                              << "Plain"
                              << "";
    }
    void mnemonicMarks()
    {
        QFETCH(QString, caption);
        QFETCH(QString, plain);
        QFETCH(QString, mnemonic);
        QCOMPARE(withoutMnemonic(caption), plain);
        const QChar c = mnemonicOf(caption);
        // QString of a null QChar would be one character long, not empty, so the null case is
        // mapped to QString() to match the "none" row.
        QCOMPARE(c.isNull() ? QString() : QString(c), mnemonic);
    }

    // The menu bar's own captions, and every menu's items, have unique Alt keys.
    void menuMnemonics()
    {
        QMenuBar *bar = m_shell->fm->menuBar();
        // A failed QVERIFY2 inside checkMenu returns only from that call, so the caption list
        // below is still compared.
        checkMenu(QStringLiteral("menu bar"), bar->actions());
        QStringList top;
        for (QAction *a : bar->actions())
            top << a->text();
        // The raw captions are compared, markers included, so both the order of the menus and each
        // menu's Alt letter are fixed here.
        QCOMPARE(top, QStringList({QStringLiteral("&File"), QStringLiteral("&Tools"), QStringLiteral("&Open"),
                                   QStringLiteral("&Video tutorials"), QStringLiteral("&Help")}));
    }

    // The large page buttons, the search controls and the record buttons say
    // what they do; those with a key name it.
    void tooltips()
    {
        MainWindow *fm = m_shell->fm.get();
        QStringList names{QStringLiteral("CustomButton"),   QStringLiteral("SettingsMenuButton"),
                          QStringLiteral("SearchEdit"),     QStringLiteral("SearchCombobox"),
                          QStringLiteral("SearchColumnCB"), QStringLiteral("SpeciesCB")};
        // The page tables supply the remaining names, so a page added to a table is covered
        // without changing this test.
        for (const shell::KindPageSpec &spec : shell::kKindPages)
            names << QString::fromLatin1(spec.button);
        for (const shell::RecordPageSpec &spec : shell::kRecordPages)
            for (const char *b : {spec.add, spec.edit, spec.duplicate, spec.print, spec.remove, spec.addCustom})
                names << QString::fromLatin1(b);
        for (const shell::CustomPageSpec &spec : shell::kCustomPages)
            for (const char *b : {spec.removeButton, spec.print, spec.clear})
                names << QString::fromLatin1(b);
        for (const QString &name : names) {
            // findChild searches all descendants by object name; a missing widget fails with its
            // name as the message.
            auto *w = fm->findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(name + QStringLiteral(" has no tooltip")));
        }
        // The loop above has already returned on failure if this widget were missing, so the
        // lookup here does not give null.
        QVERIFY(fm->findChild<QWidget *>(QStringLiteral("SearchEdit"))->toolTip().contains(QStringLiteral("Enter")));
        // The remove and add-custom buttons of each record page were also checked to exist above;
        // their tooltips must name the key in parentheses.
        for (const shell::RecordPageSpec &spec : shell::kRecordPages) {
            QVERIFY(fm->findChild<QWidget *>(QString::fromLatin1(spec.remove))
                        ->toolTip()
                        .contains(QStringLiteral("(Delete)")));
            QVERIFY(fm->findChild<QWidget *>(QString::fromLatin1(spec.addCustom))
                        ->toolTip()
                        .contains(QStringLiteral("(+)")));
        }
        // Every button of a page's command row has one.
        for (QWidget *page : fm->findChildren<QWidget *>(QStringLiteral("Strainpage")))
            for (QPushButton *b : page->findChildren<QPushButton *>())
                if (!b->text().isEmpty())
                    QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName() + QStringLiteral(" has no tooltip")));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
