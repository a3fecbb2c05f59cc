#include "components/databasetrouble.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "data/connection.h"
#include "data/datamodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace brevanta
{

namespace
{

// The lost connection of the user action under way is being (or was) told.
bool g_asking = false;
bool g_toldThisAction = false;

// Later failures of this action stay quiet until the program is idle again.
void foldUntilIdle()
{
    g_toldThisAction = true;
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] { g_toldThisAction = false; });
}

QString shownPath(const QString &path)
{
    return Connection::isServerPath(path) ? path : QDir::toNativeSeparators(path);
}

} // namespace

bool isConnectionLost(const AppError &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    return db && Connection::classify(db->engineText()) == Connection::Failure::ConnectionLost;
}

bool reportDatabaseError(DataModule &dmod, Prompter &prompter, const AppError &error, bool entriesKept,
                         const QString &what)
{
    if (!isConnectionLost(error)) {
        prompter.error(error.message());
        return false;
    }
    // Told already: while the question is open (a statement run by a timer),
    // and for the rest of the action after it.
    if (g_asking || (g_toldThisAction && !entriesKept))
        return false;
    const QString where = shownPath(dmod.databasePath());
    const QString failed = what.isEmpty() ? QString() : what + QStringLiteral(" failed. ");
    const QString kept = entriesKept ? QStringLiteral(" Your entries are kept.") : QString();
    g_asking = true;
    bool back = false;
    if (prompter.question(failed + QStringLiteral("The connection to the database \"%1\" was lost: the database "
                                                  "server stopped or the network is cut. Nothing was saved.%2\n\n"
                                                  "Do you want to connect again?")
                                       .arg(where, kept))) {
        try {
            dmod.reconnect();
            back = true;
        } catch (const AppError &again) {
            prompter.error(QStringLiteral("Brevanta cannot connect to \"%1\" again:\n\n%2\n\nTry again when the "
                                          "server is back.")
                               .arg(where, again.message()));
        }
    }
    // Until connected again, the connection counts as lost: a search the
    // program would run by itself (an emptied search box) waits for the user.
    if (!back)
        Connection::setLost(dmod.connectionName(), true);
    g_asking = false;
    foldUntilIdle();
    return back;
}

bool reportDatabaseError(DataModule &dmod, const AppError &error, const QString &what)
{
    return reportDatabaseError(dmod, prompter(), error, false, what);
}

} // namespace brevanta
