#include "components/databasetrouble.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "data/connection.h"
#include "data/datamodule.h"

namespace brevanta
{

bool reportDatabaseError(DataModule &dmod, Prompter &prompter, const AppError &error, bool entriesKept)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    if (!db || Connection::classify(db->engineText()) != Connection::Failure::ConnectionLost) {
        prompter.error(error.message());
        return false;
    }
    const QString where = dmod.databasePath();
    const QString kept = entriesKept ? QStringLiteral(" Your entries are kept.") : QString();
    if (!prompter.question(QStringLiteral("The connection to the database \"%1\" was lost: the database server "
                                          "stopped or the network is cut. Nothing was saved.%2\n\nDo you want to "
                                          "connect again?")
                               .arg(where, kept)))
        return false;
    try {
        dmod.reconnect();
        return true;
    } catch (const AppError &again) {
        prompter.error(QStringLiteral("Brevanta cannot connect to \"%1\" again:\n\n%2\n\nTry again when the server "
                                      "is back.")
                           .arg(where, again.message()));
        return false;
    }
}

} // namespace brevanta
