/*
 * Decides at start-up which database the module opens, opens it, and turns the engine's failures
 * into plain-word messages. openAtStart takes the stored path from dbPath and hands a server path
 * to openServerDatabase. For a local file it loops on askAboutMissing until the file exists,
 * another file is chosen, a new database is created, or the user closes, and it checks for a
 * folder and for permissions before openConnection. openServerDatabase loops, asking for whatever
 * user or password the settings file lacks. reconnect closes the statement queries and the
 * connection, opens the same path again, and has restoreDatasets read each active list again on
 * its former record.
 */
#include "data/datamodule.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/dbcreate.h"
#include "data/diskstructure.h"
#include "data/statementquery.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

// Where the data module finds its database at start-up: the stored path, what
// to do when its file is missing, the server's user and password, and the
// plain-word reasons a database cannot be opened.

namespace brevanta
{

namespace
{

const QString kSection = QStringLiteral("Database");

// A server path is shown as it is stored; only a local file path gets the platform's separators.
QString native(const QString &path)
{
    return Connection::isServerPath(path) ? path : QDir::toNativeSeparators(path);
}

// DiskStructure::explain gets the first word. Otherwise the engine text, in lower case, is matched
// against known phrases, and unmatched text is shown as the engine gave it. For example, "Database
// is locked" holds both "lock" and "database", so it reads as another running Brevanta.
QString openFailure(const QString &path, const QString &engineText)
{
    const QString lower = engineText.toLower();
    QString reason = DiskStructure::explain(path, engineText);
    if (!reason.isEmpty())
        return QStringLiteral("The database file \"%1\" cannot be opened.\n\n%2\n\nBrevanta will now close.")
            .arg(native(path), reason);
    if (lower.contains(QStringLiteral("already opened with engine instance")) ||
        (lower.contains(QStringLiteral("lock")) && lower.contains(QStringLiteral("database"))))
        reason = QStringLiteral("It is in use by another running Brevanta. Close the other Brevanta and start again.");
    else if (lower.contains(QStringLiteral("not a valid database")) || lower.contains(QStringLiteral("wrong file")) ||
             lower.contains(QStringLiteral("file is not a")) ||
             lower.contains(QStringLiteral("file size is less than expected")))
        reason = QStringLiteral("It is not a Brevanta (Firebird) database file.");
    else if (lower.contains(QStringLiteral("permission denied")))
        reason = QStringLiteral("You have no permission to read and write it.");
    else
        reason = QStringLiteral("The database engine reports:\n") + engineText;
    return QStringLiteral("The database file \"%1\" cannot be opened.\n\n%2\n\nBrevanta will now close.")
        .arg(native(path), reason);
}

// Tells a refused log-in apart from every other failure, since only a refused log-in leads to
// asking again.
bool refusedLogin(const QString &engineText)
{
    const QString lower = engineText.toLower();
    return lower.contains(QStringLiteral("user name and password are not defined")) ||
           (lower.contains(QStringLiteral("login")) && lower.contains(QStringLiteral("password")));
}

enum class Missing { TryAgain, ChooseFile, Create, Close };

// Maps the chosen button's index to Missing; any index other than 0 to 2 counts as Close.
Missing askAboutMissing(Prompter &prompter, const QString &path)
{
    const QString text =
        QStringLiteral("The database file \"%1\" cannot be found.\n\nIf it is on a disk or network share that is "
                       "not connected now, connect it and choose \"Try again\". You can also choose another "
                       "database file, or create a new empty database at this path.")
            .arg(native(path));
    switch (prompter.choice(text, {QStringLiteral("Try again"), QStringLiteral("Choose another file.."),
                                   QStringLiteral("Create a new database"), QStringLiteral("Close")})) {
    case 0:
        return Missing::TryAgain;
    case 1:
        return Missing::ChooseFile;
    case 2:
        return Missing::Create;
    default:
        return Missing::Close;
    }
}

Prompter::FileDialog databaseFileDialog(const QString &title)
{
    Prompter::FileDialog dlg;
    dlg.title = title;
    dlg.filter = QStringLiteral("Brevanta database|*.fdb");
    dlg.defaultSuffix = QStringLiteral("fdb");
    return dlg;
}

// Only a ticked "Remember" writes the password (the settings file is then
// readable by its owner only), with its user name.
void rememberServerLogin(Prompter &prompter, const QString &user, const QString &password)
{
    try {
        // The user name is written together with the password, so a remembered password always has
        // its user.
        settings().writeMany(
            {{kSection, QStringLiteral("User"), user}, {kSection, QStringLiteral("Password"), password}});
    } catch (const AppError &e) {
        prompter.error(e.message()); // the database is open all the same
    }
}

} // namespace

// Example: a stored "" or "a.fd" (4 characters) is replaced by appFolder() + "db.fdb" and written
// back. A failed write throws AppError, which openAtStart catches.
QString DataModule::dbPath()
{
    const QString key = QStringLiteral("Path");
    if (readStringSetting(kSection, key).size() < 5)
        writeStringSetting(kSection, key, appFolder() + QStringLiteral("db.fdb"));
    // Reads the setting again, so the caller gets what the settings file now holds.
    return readStringSetting(kSection, key);
}

bool DataModule::openServerDatabase(Prompter &prompter, const QString &path)
{
    QString user = readStringSetting(kSection, QStringLiteral("User"));
    QString password = readStringSetting(kSection, QStringLiteral("Password"));
    // A user counts as stored only when it is non-empty. A password counts as stored when its key
    // exists, so a stored empty password is used without a prompt.
    const bool storedUser = !user.isEmpty();
    const bool storedPassword = settings().contains(kSection, QStringLiteral("Password"));
    for (;;) {
        if (!storedUser) {
            const std::optional<QString> typed = prompter.textPrompt(
                QStringLiteral("Brevanta"), QStringLiteral("User name on the database server for \"%1\":").arg(path),
                user, false);
            // A cancelled or blank user name ends the start.
            if (!typed || typed->trimmed().isEmpty())
                return false;
            user = typed->trimmed();
        }
        bool remember = false;
        if (!storedPassword) {
            const std::optional<Prompter::Secret> typed = prompter.passwordPrompt(
                QStringLiteral("Brevanta"), QStringLiteral("Password of %1 on the database server:").arg(user));
            if (!typed)
                return false;
            password = typed->text;
            remember = typed->remember;
        }
        // The credentials are set before openConnection, which uses them to log in.
        Connection::setCredentials(user, password);
        try {
            openConnection(path);
            // The password is remembered only after the server accepted it, so a refused password
            // is never written.
            if (remember)
                rememberServerLogin(prompter, user, password);
            return true;
        } catch (const DbError &e) {
            if (!refusedLogin(e.engineText())) {
                prompter.error(
                    QStringLiteral("The server database \"%1\" cannot be opened.\n\nThe database server reports:\n"
                                   "%2\n\nBrevanta will now close.")
                        .arg(path, e.engineText()));
                return false;
            }
            // With both values from the settings file nothing would be asked again, so the loop
            // would only repeat the same refusal.
            if (storedUser && storedPassword) {
                prompter.error(QStringLiteral("The database server refused the user \"%1\" with the password of the "
                                              "settings file (Database, User and Password).\n\nBrevanta will now "
                                              "close.")
                                   .arg(user));
                return false;
            }
            // The loop asks again for what the settings file lacks; the name prompt opens with the
            // name typed before.
            prompter.error(QStringLiteral("The database server refused the user name or password. Please try again."));
        } catch (const AppError &e) { // a database of another program
            prompter.error(e.message() + QStringLiteral("\n\nBrevanta will now close."));
            return false;
        }
    }
}

bool DataModule::openAtStart(Prompter &prompter)
{
    // Any earlier connection under this module's name is closed first, so the open below starts
    // fresh.
    Connection::close(m_connection);
    QString path;
    try {
        path = dbPath();
    } catch (const AppError &e) {
        // The settings file cannot be written: go on with what it says.
        prompter.error(e.message());
        // Same fallback as dbPath, without writing it.
        path = readStringSetting(kSection, QStringLiteral("Path"));
        if (path.size() < 5)
            path = appFolder() + QStringLiteral("db.fdb");
    }
    // A server path has no local file to check.
    if (Connection::isServerPath(path))
        return openServerDatabase(prompter, path);

    for (;;) {
        const QFileInfo info(path);
        if (info.exists())
            break;
        // The loop ends only on an existing file, a created database, or Close.
        switch (askAboutMissing(prompter, path)) {
        case Missing::TryAgain:
            // Checks the same path again, as after a share was connected.
            continue;
        case Missing::ChooseFile: {
            const std::optional<QString> file =
                prompter.openFile(databaseFileDialog(QStringLiteral("Change database")));
            // A cancelled dialog returns to the question.
            if (!file || file->isEmpty())
                continue;
            path = *file;
            try {
                writeStringSetting(kSection, QStringLiteral("Path"), path);
            } catch (const AppError &e) {
                // A failed write is reported, but the chosen path is still used.
                prompter.error(e.message()); // the chosen file is still opened this time
            }
            if (Connection::isServerPath(path))
                return openServerDatabase(prompter, path);
            // Loops back so the chosen file's existence is checked like the stored one.
            continue;
        }
        case Missing::Create:
            try {
                createDatabase(path, false);
            } catch (const AppError &e) {
                prompter.error(QStringLiteral("The new database \"%1\" could not be created.\n\n%2")
                                   .arg(native(path), e.message()));
                continue;
            }
            break;
        case Missing::Close:
            return false;
        }
        // Reached only after Create succeeded; the new file is opened below.
        break;
    }

    const QFileInfo info(path);
    // A folder passes the existence check, so it is refused here.
    if (info.isDir()) {
        prompter.error(QStringLiteral("The database path \"%1\" names a folder, not a database file.\n\nChoose the "
                                      "database file with \"Change database..\" or correct the path under Database "
                                      "in the settings file \"%2\".\n\nBrevanta will now close.")
                           .arg(native(path), QDir::toNativeSeparators(settings().path())));
        return false;
    }
    if (!info.isReadable() || !info.isWritable()) {
        // Passes the engine's own wording for this failure, so the message matches a permission
        // error reported by the engine.
        prompter.error(openFailure(path, QStringLiteral("Permission denied")));
        return false;
    }
    try {
        openConnection(path);
    } catch (const DbError &e) {
        prompter.error(openFailure(path, e.engineText()));
        return false;
    } catch (const AppError &e) { // a database of another program
        prompter.error(e.message() + QStringLiteral("\n\nBrevanta will now close."));
        return false;
    }
    return true;
}

void DataModule::reconnect()
{
    const QString path = Connection::path(m_connection);
    // Reading stops before the queries close, so no slice reads on the closed connection.
    stopReading(); // every list not read to its end is read again below
    m_utilQuery->close();
    // Every statement query of the module closes before the connection it runs on.
    for (StatementQuery *q : findChildren<StatementQuery *>())
        q->close();
    Connection::close(m_connection);
    try {
        // The same path opens again, on the same connection name.
        openConnection(path);
    } catch (const AppError &) {
        // Still a lost connection: the next command offers to connect again.
        Connection::setLost(m_connection, true);
        throw;
    }
    // Lists are read again before listening restarts, so the counters startListening notes as its
    // baseline follow the rows now held.
    restoreDatasets();
    startListening();
}

void DataModule::restoreDatasets()
{
    // Each list runs its own statement again (a search or sort stays) and
    // comes back on the record it showed. Reference lists first: the others
    // look their names up there.
    std::vector<ClientDataset *> lists;
    for (Kind k : {Kind::Species, Kind::Location, Kind::Antibiotic, Kind::User, Kind::Strain, Kind::Oligo,
                   Kind::Antibody, Kind::Plasmid, Kind::Inventory})
        lists.push_back(dataset(k));
    for (int k = 0; k < kMainKindCount; ++k)
        lists.push_back(customDataset(static_cast<Kind>(k)));
    for (ClientDataset *d : lists) {
        if (!d->isActive())
            continue;
        // The record's ID is taken before refresh replaces the rows. onRow is false without an ID
        // field, without a current row, on an empty list, or on a null ID; the list then stays
        // where refresh leaves it. Example: a list on a row with ID 42 is refreshed, then moved to
        // the row whose ID is 42.
        const int idField = d->fieldIndex(QStringLiteral("ID"));
        const int row = d->currentRow();
        const bool onRow = idField >= 0 && row >= 0 && row < d->recordCount() && !d->isNull(row, idField);
        const int id = onRow ? d->intValue(row, idField) : 0;
        d->refresh();
        if (onRow)
            d->locate(QStringLiteral("ID"), id);
    }
}

void DataModule::openDatabase(const QString &path)
{
    // A thin wrapper: DbError and AppError from openConnection reach the caller unchanged.
    openConnection(path);
}

} // namespace brevanta
