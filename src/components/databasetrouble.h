#pragma once

namespace brevanta
{

class AppError;
class DataModule;
class Prompter;

// Shows the error of a database command. A lost connection (the server
// stopped, the network cut) is said plainly, once, with the offer to connect
// again instead of the engine's text; entriesKept adds that the open dialog
// keeps what was typed. Returns true when the connection is back.
bool reportDatabaseError(DataModule &dmod, Prompter &prompter, const AppError &error, bool entriesKept = false);

} // namespace brevanta
