#include "shellfixture.h"

#include "app/application.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "testworld.h"

#include <QProcess>
#include <QPushButton>
#include <QTextStream>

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
        auto ran = onModal<LoginDialog>([&mainShown](LoginDialog *d) {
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
        auto ran = onModal<LoginDialog>([](LoginDialog *d) {
            d->usernameCB()->setEditText(QStringLiteral("admin"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
        });
        exitWhenStarted();
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        QVERIFY(w.prompter.shown.isEmpty());
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1200);
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 700);
        QCOMPARE(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")), QStringLiteral("admin"));
        QVERIFY(settings().contains(QStringLiteral("Species"), QStringLiteral("id")));
        QVERIFY(settings().contains(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code"); // -1: the program starts
        QTest::addColumn<QStringList>("printed");
        const QStringList help = {QStringLiteral("Usage: brevanta"), QStringLiteral("--help"),
                                  QStringLiteral("--version")};
        const QStringList version = {QStringLiteral("Brevanta ") + programVersion() + QLatin1Char('\n')};
        QTest::newRow("--help") << QStringList{QStringLiteral("brevanta"), QStringLiteral("--help")} << 0 << help;
        QTest::newRow("-h") << QStringList{QStringLiteral("brevanta"), QStringLiteral("-h")} << 0 << help;
        QTest::newRow("--version") << QStringList{QStringLiteral("brevanta"), QStringLiteral("--version")} << 0
                                   << version;
        QTest::newRow("-v") << QStringList{QStringLiteral("brevanta"), QStringLiteral("-v")} << 0 << version;
        QTest::newRow("none") << QStringList{QStringLiteral("brevanta")} << -1 << QStringList();
        QTest::newRow("toolkit -reverse")
            << QStringList{QStringLiteral("brevanta"), QStringLiteral("-reverse")} << -1 << QStringList();
        QTest::newRow("toolkit -platform")
            << QStringList{QStringLiteral("brevanta"), QStringLiteral("-platform"), QStringLiteral("offscreen")} << -1
            << QStringList();
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QStringList, printed);
        QString text;
        QTextStream out(&text);
        const std::optional<int> result = handleCommandLine(arguments, out);
        QCOMPARE(result.value_or(-1), code);
        for (const QString &part : printed)
            QVERIFY2(text.contains(part), qPrintable(text));
        if (printed.isEmpty())
            QVERIFY(text.isEmpty());
    }

    // The real program answers --help and --version without a display, a
    // window or a database: a window system that cannot be reached would
    // otherwise end it with an error.
    void helpAndVersionNeedNoWindow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed");
        QTest::newRow("--help") << "--help"
                                << "Usage:";
        QTest::newRow("--version") << "--version" << QString(QStringLiteral("Brevanta ") + programVersion());
    }
    void helpAndVersionNeedNoWindow()
    {
        QFETCH(QString, option);
        QFETCH(QString, printed);
        const QString exe = qEnvironmentVariable("BREVANTA_EXE");
        if (exe.isEmpty())
            QSKIP("BREVANTA_EXE names no program (run through ctest)");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(env);
        program.start(exe, {option});
        QVERIFY(program.waitForStarted());
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end");
        }
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(out.contains(printed), qPrintable(out));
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
