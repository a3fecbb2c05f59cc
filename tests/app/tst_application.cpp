#include "shellfixture.h"

#include "app/application.h"
#include "core/settingsfile.h"
#include "testworld.h"

#include <QPushButton>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// Triggers "File" / "Exit" once the main window has started.
void exitWhenStarted()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *fm = qobject_cast<MainWindow *>(w);
            if (fm && fm->isVisible() && fm->windowTitle() == QLatin1String("Brevanta Manager")) {
                timer->stop();
                timer->deleteLater();
                fm->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
            }
        }
    });
    timer->start();
}
} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useFastTempFolder(); }
    void init() { session().reset(); }
    void cleanup() { stopDrivers(); }

    void cancelAtLogInEndsTheProgram()
    {
        TestWorld w;
        bool mainShown = false;
        auto ran = onModal<TLoginForm>([&mainShown](TLoginForm *d) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<MainWindow *>(top) && top->isVisible())
                    mainShown = true;
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Button22")), Qt::LeftButton);
        });
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        QVERIFY(!mainShown);
        QVERIFY(!settings().contains(QStringLiteral("App_size"), QStringLiteral("Width")));
        QVERIFY(w.prompter.shown.isEmpty());
    }

    void logInRunsUntilExit()
    {
        TestWorld w;
        auto ran = onModal<TLoginForm>([](TLoginForm *d) {
            d->usernameCB()->setEditText(QStringLiteral("admin"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
        });
        exitWhenStarted();
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(ReadIntIni(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1200);
        QCOMPARE(ReadIntIni(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 700);
        QCOMPARE(ReadStrFromIni(QStringLiteral("User"), QStringLiteral("Name")), QStringLiteral("admin"));
        QVERIFY(settings().contains(QStringLiteral("Species"), QStringLiteral("id")));
        QVERIFY(settings().contains(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
    }

    void databaseThatCannotBeOpenedEndsTheProgram()
    {
        TestWorld w(false); // no database; the box that offers to create one is closed
        QCOMPARE(runProgram(), 1);
        const QStringList asked = w.prompter.texts(QStringLiteral("choice"));
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains(w.dbPath()));
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
