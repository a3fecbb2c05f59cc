#include "app/application.h"

#include "app/mainwindow.h"
#include "app/qtprompter.h"
#include "core/prompter.h"
#include "data/datamodule.h"
#include "users/loginform.h"

#include <QApplication>

namespace brevanta
{

int runProgram()
{
    DataModule dmod;
    if (!dmod.DataModuleCreate(prompter()))
        return 1;
    MainWindow fm(dmod);
    // The record, account and report dialogs are created for each use.
    {
        TLoginForm login(dmod, fm.versionLabel(), &fm);
        if (login.exec() != QDialog::Accepted)
            return 0;
    }
    fm.start();
    return QApplication::exec();
}

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brevanta"));
    QtPrompter dialogs;
    setPrompter(&dialogs);
    const int result = runProgram();
    setPrompter(nullptr);
    return result;
}

} // namespace brevanta
