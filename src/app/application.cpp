#include "app/application.h"

#include "app/errors.h"
#include "app/prompter.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "data/datasetmodel.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableView>

namespace brevanta
{

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brevanta"));

    TDMod dmod;
    if (!dmod.DataModuleCreate(prompter()))
        return 1;
    try {
        dmod.LoadData();
    } catch (const AppError &e) {
        prompter().error(e.message());
        return 1;
    }
    QTabWidget window;
    for (int i = 0; i < kKindCount; ++i) {
        auto *view = new QTableView;
        view->setModel(dmod.source(static_cast<Kind>(i)));
        window.addTab(view, dmod.dataset(static_cast<Kind>(i))->objectName());
    }
    window.resize(1200, 700);
    window.show();
    return app.exec();
}

} // namespace brevanta
