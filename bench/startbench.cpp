/*
 * Times the main window's start on the open data module, from start() to the strain grid's first
 * painted rows, and on until the module holds every row. PaintWatch filters the grid viewport's
 * events and notes the first paint while the model has rows. startFigures pumps the event loop
 * itself and measures each processEvents call to find the longest gap. The program folder points
 * at a temporary directory for the run and is restored once the window is destroyed.
 */
#include "startbench.h"

#include "app/mainwindow.h"
#include "browse/recordgrid.h"
#include "core/apppaths.h"
#include "data/datamodule.h"
#include "users/session.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>

using namespace brevanta;

namespace
{

// Notes the first paint of a grid that shows rows.
class PaintWatch : public QObject
{
public:
    // Installs itself on the viewport, where the grid's paints arrive.
    explicit PaintWatch(RecordGrid *grid) : m_grid(grid) { grid->viewport()->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Paints of an empty grid do not count; returning false lets every event through
        // unchanged.
        if (watched == m_grid->viewport() && event->type() == QEvent::Paint && m_grid->model()->rowCount() > 0)
            painted = true;
        return false;
    }

private:
    RecordGrid *m_grid;
};

} // namespace

void startFigures(DataModule &dmod, QJsonObject &figures, QTextStream &out)
{
    // A settings file of its own: the start reads the defaults, the exit
    // writes there.
    QTemporaryDir folder;
    const QString programFolder = AppPaths::programFolder();
    AppPaths::setProgramFolder(folder.path());
    // The session is reset and given an admin user with rights 0 before the window exists.
    session().reset();
    session().setLoggedInUser(QStringLiteral("admin"));
    session().setUserRights(0);

    double firstRows = 0, allRows = 0, longestWait = 0;
    {
        // The window lives only in this block, so its exit writes reach the temporary folder
        // before the program folder is put back.
        MainWindow fm(dmod);
        PaintWatch watch(fm.grid(QStringLiteral("StrainGrid")));
        QElapsedTimer clock;
        clock.start();
        fm.start(); // what the log-in does when it is accepted
        // The loop ends only when the rows are painted and every row is held; either alone keeps
        // it going.
        while (!watch.painted || !dmod.holdsAllRows()) {
            QElapsedTimer wait;
            wait.start();
            QCoreApplication::processEvents();
            // Each processEvents call is a stretch in which no new input is looked at; the longest
            // one is kept.
            longestWait = std::max(longestWait, static_cast<double>(wait.nsecsElapsed()) / 1e6);
            // The check firstRows == 0 keeps only the first moment painted is seen.
            if (watch.painted && firstRows == 0)
                firstRows = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        allRows = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    AppPaths::setProgramFolder(programFolder);

    auto r = [](double v) { return std::round(v * 100.0) / 100.0; };
    out << QStringLiteral("%1 %2 ms  (the engine's fetch of every row %3 ms)")
               .arg(QStringLiteral("log-in to first rows shown"), -28)
               .arg(firstRows, 9, 'f', 1)
               .arg(figures.value(QStringLiteral("load_all_engine_ms")).toDouble(), 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms  (the longest wait for input meanwhile %3 ms)")
               .arg(QStringLiteral("log-in to every row read"), -28)
               .arg(allRows, 9, 'f', 1)
               .arg(longestWait, 0, 'f', 1)
        << Qt::endl;
    figures[QStringLiteral("first_rows_ms")] = r(firstRows);
    figures[QStringLiteral("start_all_rows_ms")] = r(allRows);
    figures[QStringLiteral("start_longest_wait_ms")] = r(longestWait);
}
