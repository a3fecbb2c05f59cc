#include "app/application.h"

#include "app/mainwindow.h"
#include "app/qtprompter.h"
#include "app/signalexit.h"
#include "core/prompter.h"
#include "core/version.h"
#include "data/datamodule.h"
#include "users/logindialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTextStream>

#include <cstdio>

// The icons are a resource of a static library: it is registered by name.
static void initIconResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace brevanta
{

int runProgram()
{
    DataModule dmod;
    if (!dmod.openAtStart(prompter()))
        return 1;
    // SIGTERM, SIGINT and SIGHUP end the program as "Exit" does; installed
    // once the database library has attached (it installs handlers of its own).
    SignalExit stop;
    MainWindow fm(dmod);
    // The record, account and report dialogs are created for each use.
    {
        LoginDialog login(dmod, fm.versionLabel(), &fm);
        if (login.exec() != QDialog::Accepted || stop.received())
            return 0;
    }
    fm.start();
    stop.install();
    if (stop.received())
        return 0;
    return QApplication::exec();
}

std::optional<int> handleCommandLine(const QStringList &arguments, QTextStream &out)
{
    QCommandLineParser parser;
    // "-reverse" is one of the toolkit's options, not -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Brevanta laboratory manager: strains, plasmids, oligos, antibodies and inventory in one "
                       "database.\nStarted without options, it opens the database named in its settings file and "
                       "shows the log-in."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options belong to the window toolkit, which reads them later.
    parser.parse(arguments);
    if (parser.isSet(help)) {
        // The usage line names the program as it was started.
        const QString program = arguments.isEmpty() ? QStringLiteral("brevanta") : arguments.first();
        const QString text = parser.helpText();
        out << QStringLiteral("Usage: ") << program << QStringLiteral(" [options]\n")
            << text.section(QLatin1Char('\n'), 1);
        out.flush();
        return 0;
    }
    if (parser.isSet(version)) {
        out << QStringLiteral("Brevanta %1\n").arg(programVersion());
        out.flush();
        return 0;
    }
    return std::nullopt;
}

int runApplication(int argc, char **argv)
{
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QTextStream out(stdout);
        if (const std::optional<int> code = handleCommandLine(arguments, out))
            return *code;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brevanta"));
    QApplication::setWindowIcon(applicationIcon());
    // The desktop matches the windows to brevanta.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("brevanta"));
    QtPrompter dialogs;
    setPrompter(&dialogs);
    const int result = runProgram();
    setPrompter(nullptr);
    return result;
}

QIcon applicationIcon()
{
    initIconResource();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/brevanta-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace brevanta
