#pragma once

#include <QString>

namespace brevanta
{

class AppError;
class DataModule;
class Prompter;

// The one place that shows the error of a database command.
//
// A lost connection (the server stopped, the network cut) is said plainly,
// naming what failed, with the offer to connect again instead of the
// engine's text; on Yes the data module connects again and reloads its
// datasets, so the grids show the rows again. One user action that runs
// statement after statement on the lost connection (a search that also
// refills the species filter, a reload of every list) shows one message:
// later failures of the same action, before the program is idle again, are
// folded into it. A save from an open dialog (entriesKept) is always
// answered, with the note that the dialog keeps what was typed.
//
// what names the command in a few words ("The search", "Sorting the list");
// empty for none. Returns true when the connection is back.
bool reportDatabaseError(DataModule &dmod, Prompter &prompter, const AppError &error, bool entriesKept = false,
                         const QString &what = QString());

// The same with the program's prompter and no open dialog.
bool reportDatabaseError(DataModule &dmod, const AppError &error, const QString &what);

// Whether error is the engine's word for a lost connection.
bool isConnectionLost(const AppError &error);

} // namespace brevanta
