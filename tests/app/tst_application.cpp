/*
 * Drives the whole program, either in-process through runProgram() or as a child process, and
 * checks how it ends: cancelling or completing the log-in, Exit, SIGTERM while a dialog is open,
 * and stop signals at the log-in window. Modal dialogs are answered by polling timers, from
 * onModal and the local ones here, that are parented to the application object; cleanup() deletes
 * those left over through stopDrivers when their dialog never opened. Each in-process case builds
 * a TestWorld first and afterwards reads the settings the run wrote. The remaining cases check
 * handleCommandLine's codes and output, the icon's drawn sizes and QtPrompter::qtFilter.
 */
#include "shellfixture.h"

#include "app/application.h"
#include "app/qtprompter.h"
#include "core/settingsfile.h"
#include "core/version.h"
#include "testworld.h"

#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{
// Triggers "File" / "Exit" once the main window has started.
void exitWhenStarted()
{
    // Parented to the application object so that stopDrivers() in cleanup() deletes it if the main
    // window never appears; the 5 ms poll catches the window soon after it shows.
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        // The main window is created inside runProgram(), out of the test's reach, so it can only
        // be found among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *fm = qobject_cast<MainWindow *>(w);
            if (fm && fm->isVisible() && fm->windowTitle() == QLatin1String("Brevanta Manager")) {
                // Stopped before Exit is triggered, so the next timeout cannot trigger it a second
                // time.
                timer->stop();
                // deleteLater rather than delete, because this runs inside the timer's own timeout
                // slot.
                timer->deleteLater();
                // Triggering the action takes the same path as choosing File / Exit from the menu.
                fm->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
            }
        }
    });
    timer->start();
}
// Whether a process catches SIGHUP (its signal handlers are in place).
bool catchesHangUp(qint64 pid)
{
    // If the status file cannot be opened, for example because the process is already gone, this
    // reports false and the caller keeps polling until its timeout.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // Only the SigCgt line matters; a status file without it also gives false.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGHUP - 1))) != 0;
    return false;
}
} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Set before any TestWorld exists, so every temporary database and folder of this run is
    // created under the new TMPDIR.
    void initTestCase() { useFastTempFolder(); }
    // session() is global and shared by all cases, so each case starts with no logged-in user.
    void init() { session().reset(); }
    // A timer whose dialog never showed would otherwise answer a dialog of the next case.
    void cleanup() { stopDrivers(); }

    void cancelAtLogInEndsTheProgram()
    {
        TestWorld w;
        bool mainShown = false;
        // The check runs while the log-in dialog is shown, so mainShown tells whether the main
        // window was already visible at that moment.
        auto ran = onModal<LoginDialog>([&mainShown](LoginDialog *d) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<MainWindow *>(top) && top->isVisible())
                    mainShown = true;
            // The case expects this press to end the program with code 0 and no main window.
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Button22")), Qt::LeftButton);
        });
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        QVERIFY(!mainShown);
        // No App_size width is stored: the exit path that writes it, seen in logInRunsUntilExit,
        // never ran.
        QVERIFY(!settings().contains(QStringLiteral("App_size"), QStringLiteral("Width")));
        // Cancelling must end the program without any message box.
        QVERIFY(w.prompter.shown.isEmpty());
    }

    void logInRunsUntilExit()
    {
        TestWorld w;
        auto ran = onModal<LoginDialog>([](LoginDialog *d) {
            // Only the name is filled in; the password stays as the dialog shows it, as with the
            // empty admin password that StartedShell uses.
            d->usernameCB()->setEditText(QStringLiteral("admin"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
        });
        // Armed before runProgram(), which blocks in its event loop until the program ends.
        exitWhenStarted();
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        QVERIFY(w.prompter.shown.isEmpty());
        // The fresh world holds no stored size, so 1200 by 700 are the values the program itself
        // writes on exit.
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1200);
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Height"), -1), 700);
        QCOMPARE(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")), QStringLiteral("admin"));
        QVERIFY(settings().contains(QStringLiteral("Species"), QStringLiteral("id")));
        QVERIFY(settings().contains(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
    }

    // SIGTERM at the main window ends the program as "Exit" does: the open
    // dialog is closed without saving, the settings are written, the
    // database released, and the exit code is 0.
    void terminateAtMainWindowEndsAsExit()
    {
        TestWorld w;
        auto ran = onModal<LoginDialog>([](LoginDialog *d) {
            d->usernameCB()->setEditText(QStringLiteral("admin"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
        });
        // Stays -1 if the main window never showed, so the comparison below fails instead of
        // passing by default.
        int dialogResult = -1;
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &dialogResult] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // Windows that are not a visible MainWindow are skipped; the timer keeps polling
                // until one appears.
                if (!qobject_cast<MainWindow *>(top) || !top->isVisible())
                    continue;
                timer->stop();
                timer->deleteLater();
                // A bare dialog parented to the main window is run modally; its exec() starts a
                // nested event loop in which the signal has to be handled.
                QDialog open(top);
                // The zero-delay shot fires inside that nested loop, so SIGTERM arrives while
                // exec() is still blocking.
                QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
                // exec() returns only once the program has closed the dialog in answer to the
                // signal.
                dialogResult = open.exec();
                return;
            }
        });
        timer->start();
        QCOMPARE(runProgram(), 0);
        QVERIFY(*ran);
        // Rejected means the dialog was closed without being accepted, as the case's comment
        // requires.
        QCOMPARE(dialogResult, int(QDialog::Rejected));
        QCOMPARE(readIntSetting(QStringLiteral("App_size"), QStringLiteral("Width"), -1), 1200);
        QCOMPARE(readStringSetting(QStringLiteral("User"), QStringLiteral("Name")), QStringLiteral("admin"));
        QVERIFY(settings().contains(QStringLiteral("HelpLabel"), QStringLiteral("GridHelp")));
        // The database is free again: another data module opens it.
        w.openData();
    }

    // The real program, at its log-in window, ends at once with code 0 on
    // SIGTERM, SIGINT or SIGHUP (the database library's own handlers once
    // dropped the connection and left it running), its settings file intact.
    void stopSignalAtLogInEndsTheProgram_data()
    {
        // Each row sends one of the three stop signals to a separate copy of the program.
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void stopSignalAtLogInEndsTheProgram()
    {
        QFETCH(int, signal);
        const QString exe = qEnvironmentVariable("BREVANTA_EXE");
        const QString initdb = qEnvironmentVariable("BREVANTA_INITDB");
        // Both the program and the database-creation tool are needed; without either the case is
        // skipped, not failed.
        if (exe.isEmpty() || initdb.isEmpty())
            QSKIP("BREVANTA_EXE names no program (run through ctest)");
        // A program folder of its own: the program, its database and settings.
        QTemporaryDir dir;
        // The ini file written below sits beside this copy, so this copy is the one that must be
        // started.
        const QString program = dir.filePath(QStringLiteral("brevanta"));
        QVERIFY(QFile::copy(exe, program));
        // initdb receives the database path as its only argument and must exit with 0.
        QVERIFY(QProcess::execute(initdb, {dir.filePath(QStringLiteral("db.fdb"))}) == 0);
        // Kept as exact bytes so the end of the case can compare the file byte for byte.
        const QByteArray ini = "[Database]\nPath=" + QFile::encodeName(dir.filePath(QStringLiteral("db.fdb"))) + "\n";
        {
            // Written in its own scope so the file is closed, and its content flushed, before the
            // child starts.
            QFile f(dir.filePath(QStringLiteral("brevanta.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child create its windows without any display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(program, {});
        QVERIFY(child.waitForStarted());
        // Its handlers are in place once the database is open and the log-in shows.
        const bool ready = QTest::qWaitFor([&] { return catchesHangUp(child.processId()); }, 60000);
        // The child is killed before QFAIL so it does not outlive the test.
        if (!ready) {
            child.kill();
            child.waitForFinished();
            QFAIL("the program did not reach its log-in window");
        }
        ::kill(static_cast<pid_t>(child.processId()), signal);
        // A 30 s limit; a child still running after it is killed and the case fails.
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the program did not end");
        }
        // A process killed by the signal itself would report CrashExit; NormalExit with code 0
        // shows the program handled the signal and returned normally.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QFile f(dir.filePath(QStringLiteral("brevanta.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Identical bytes show the ini file was neither rewritten nor truncated on the way out.
        QCOMPARE(f.readAll(), ini);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code"); // -1: the program starts
        QTest::addColumn<QStringList>("printed");
        const QStringList help = {QStringLiteral("Usage: brevanta"), QStringLiteral("--help"),
                                  QStringLiteral("--version")};
        // The expected text includes the trailing newline, so the version must be printed as a
        // whole line.
        const QStringList version = {QStringLiteral("Brevanta ") + programVersion() + QLatin1Char('\n')};
        QTest::newRow("--help") << QStringList{QStringLiteral("brevanta"), QStringLiteral("--help")} << 0 << help;
        QTest::newRow("-h") << QStringList{QStringLiteral("brevanta"), QStringLiteral("-h")} << 0 << help;
        QTest::newRow("--version") << QStringList{QStringLiteral("brevanta"), QStringLiteral("--version")} << 0
                                   << version;
        QTest::newRow("-v") << QStringList{QStringLiteral("brevanta"), QStringLiteral("-v")} << 0 << version;
        // These last three rows must print nothing and return no value, which lets the program go
        // on starting; toolkit options such as -reverse and -platform offscreen are left
        // untouched.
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
        // An empty optional means "keep starting"; value_or(-1) maps it onto the -1 used by the
        // data rows.
        const std::optional<int> result = handleCommandLine(arguments, out);
        QCOMPARE(result.value_or(-1), code);
        for (const QString &part : printed)
            QVERIFY2(text.contains(part), qPrintable(text));
        // Rows that expect no output require the stream to stay completely empty.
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
        // With xcb forced and both DISPLAY and WAYLAND_DISPLAY removed, no window system can be
        // reached, so a pass shows the option was answered without one.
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
        // Read only after the process has finished, so all of its output is available.
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(out.contains(printed), qPrintable(out));
    }

    // The windows show the program's icon, drawn for small and large sizes.
    void programIcon()
    {
        const QIcon icon = applicationIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        // The icon must have both a 16 and a 256 pixel drawing.
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)), "icon sizes");
        // A 48 pixel request still has to come out exactly 48 by 48.
        QCOMPARE(icon.pixmap(48, 48).size(), QSize(48, 48));
    }

    // The file dialogs' filters name each pattern once.
    void fileDialogFilters_data()
    {
        // A design string is a chain of description|pattern pairs, with several patterns inside
        // one pair separated by ';'. For example "PDF files (*.pdf)|*.pdf|All files|*" keeps the
        // first description as it is, since it already names *.pdf, appends " (*)" to the second,
        // and joins the two with ";;".
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("shown");
        QTest::newRow("description without pattern") << "Brevanta database|*.fdb"
                                                     << "Brevanta database (*.fdb)";
        QTest::newRow("description with its pattern") << "CSV files (*.csv)|*.csv"
                                                      << "CSV files (*.csv)";
        QTest::newRow("two patterns") << "Pictures|*.jpg;*.jpeg"
                                      << "Pictures (*.jpg *.jpeg)";
        QTest::newRow("two filters") << "PDF files (*.pdf)|*.pdf|All files|*"
                                     << "PDF files (*.pdf);;All files (*)";
        // Only a description that names the same pattern is left alone; here *.txt differs from
        // *.csv, so " (*.csv)" is still appended.
        QTest::newRow("another pattern in the description") << "Text (*.txt)|*.csv"
                                                            << "Text (*.txt) (*.csv)";
    }
    void fileDialogFilters()
    {
        QFETCH(QString, design);
        QFETCH(QString, shown);
        QCOMPARE(QtPrompter::qtFilter(design), shown);
    }

    void databaseThatCannotBeOpenedEndsTheProgram()
    {
        // The constructor argument leaves the world without a database, so the program fails on
        // its first open.
        TestWorld w(false); // no database; the box that offers to create one is closed
        // Failing to open the database ends the program with code 1 instead of showing the log-in.
        QCOMPARE(runProgram(), 1);
        const QStringList asked = w.prompter.texts(QStringLiteral("choice"));
        // Exactly one choice box is shown, and its text names the database path.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains(w.dbPath()));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and dialogs need.
QTEST_MAIN(TestApplication)
#include "tst_application.moc"
