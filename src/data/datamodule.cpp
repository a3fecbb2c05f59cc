/*
 * Builds and owns the program's data objects, one set per record kind: a browse query, a client
 * dataset that reads it, a model over that dataset and a statement query. The main kinds get a
 * second set whose query adds a filter on the kind's custom-list flag. The constructor creates
 * every set first, then adds the derived fields, which need the location and species datasets, and
 * sets up the timers and the change listener. openConnection opens the database, turns away one
 * without the expected tables, then installs the change journal and the change-log schema when the
 * database allows it. The rest copies the database and reloads datasets. It also asks the user to
 * pick another database or convert this one to UTF-8, and writes the Database/Path setting for the
 * next start.
 */
#include "data/datamodule.h"
#include "data/changelogschema.h"

#include "core/apppaths.h"
#include "core/errors.h"
#include "core/filecopy.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/attachmentcounts.h"
#include "data/changejournal.h"
#include "data/changelistener.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/datasetmodel.h"
#include "data/dbcreate.h"
#include "data/diskstructure.h"
#include "data/onlinebackup.h"
#include "data/sequencefields.h"
#include "data/statementquery.h"
#include "data/utf8conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace brevanta
{

namespace
{

// The read and write paths of one kind, as the design names them.
struct DatasetSpec {
    const char *prefix;        // "Strain" -> StrainQuery, StrainDataset, StrainSource, StrainUtilQuery
    const char *select;        // first line of the browse query
    const char *order;         // its last line
    const char *customFlag;    // custom-list flag column, or nullptr
    const char *locationField; // location key column, or nullptr
    bool mainExcludesFlag;     // the main dataset leaves the custom flag out
    bool customHasLocation;    // the custom dataset carries the location lookup
};

// Indexed by Kind. The account list leaves the passwords out: they are read
// one at a time, only to check one.
const DatasetSpec kSpecs[kKindCount] = {
    {"Strain", "select * from strains", "order by strainno", "customstrain", "LOCATION", false, true},
    {"Plasmid", "select * from plasmid", "order by plasmidno", "customplasmid", "LOCATION", true, false},
    {"Oligo", "select * from oligo", "order by oligono", "customoligo", "LOCATION", true, true},
    {"Antibody", "select * from antibody", "order by abname", "customantibody", "LOCATIONID", true, true},
    {"Inventory", "select * from inventory", "order by name", "customid", "LOCATIONID", false, true},
    {"Species", "select * from species", "order by id", nullptr, nullptr, false, false},
    {"Storage", "select * from locations", "order by text", nullptr, nullptr, false, false},
    {"Antibiotic", "select * from selection", "order by text", nullptr, nullptr, false, false},
    {"User", "select id, name, rights from useraccount", "order by name", nullptr, nullptr, false, false},
};

// The specs hold only ASCII, so Latin-1 reads them unchanged.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The location lookup field: "LocationName" for inventory, cut to 20 for antibodies.
QString locationFieldName(Kind k)
{
    return k == Kind::Inventory ? QStringLiteral("LocationName") : QStringLiteral("locationname");
}
int locationWidth(Kind k)
{
    // Every kind other than antibodies shows 50 characters of the location text.
    return k == Kind::Antibody ? 20 : 50;
}

} // namespace

// Holds pointers only: each object is a QObject child of the DataModule, which deletes them, so
// destroying a KindObjects frees none of them.
struct DataModule::KindObjects {
    BrowseQuery *query = nullptr;
    ClientDataset *dataset = nullptr;
    DatasetModel *source = nullptr;
    StatementQuery *util = nullptr;
};

// Two loops are needed: the lookups refer to the Location and Species datasets, which come after
// the main kinds in kSpecs, so every dataset must exist before any lookup is added.
DataModule::DataModule(QObject *parent) : QObject(parent), m_connection(Connection::defaultName())
{
    setObjectName(QStringLiteral("DMod"));
    for (int i = 0; i < kKindCount; ++i) {
        const DatasetSpec &spec = kSpecs[i];
        const QString prefix = s(spec.prefix);
        auto objects = std::make_unique<KindObjects>();
        // The browse query gets its lines in order, e.g. Strain: "select * from strains" then
        // "order by strainno", named "StrainQuery".
        objects->query = new BrowseQuery(prefix + QStringLiteral("Query"), {s(spec.select), s(spec.order)}, this);
        objects->dataset = new ClientDataset(prefix + QStringLiteral("Dataset"), objects->query, this);
        objects->source = new DatasetModel(objects->dataset, prefix + QStringLiteral("Source"), this);
        objects->util = new StatementQuery(prefix + QStringLiteral("UtilQuery"), this);
        // For plasmids the main dataset leaves out column "CUSTOMPLASMID"; the flag name is
        // upper-cased to match the engine's column names.
        if (spec.mainExcludesFlag)
            objects->dataset->setExcludedColumns({s(spec.customFlag).toUpper()});
        m_kinds[static_cast<size_t>(i)] = std::move(objects);

        // Only indexes below kMainKindCount get a custom set; the custom getters return nullptr
        // for the others through isMainKind.
        if (i < kMainKindCount) {
            auto custom = std::make_unique<KindObjects>();
            const QString c = QStringLiteral("Custom") + prefix;
            // For Strain this gives "select * from strains", "where customstrain = 1", "order by
            // strainno" under the name "CustomStrainQuery".
            custom->query = new BrowseQuery(
                c + QStringLiteral("Query"),
                {s(spec.select), QStringLiteral("where ") + s(spec.customFlag) + QStringLiteral(" = 1"), s(spec.order)},
                this);
            custom->dataset = new ClientDataset(c + QStringLiteral("Dataset"), custom->query, this);
            // The antibody custom model is named "CustomAntibodyDatasource", every other one
            // "Custom<prefix>Source"; object() finds them by these names.
            custom->source = new DatasetModel(
                custom->dataset,
                c + (static_cast<Kind>(i) == Kind::Antibody ? QStringLiteral("Datasource") : QStringLiteral("Source")),
                this);
            m_custom[static_cast<size_t>(i)] = std::move(custom);
        }
    }
    m_utilQuery = new StatementQuery(QStringLiteral("UtilQuery"), this);
    // An interval of zero runs readSlice each time the event loop has no pending events, so rows
    // are read between user events.
    m_feed = new QTimer(this);
    m_feed->setInterval(0);
    connect(m_feed, &QTimer::timeout, this, &DataModule::readSlice);

    // Derived fields.
    ClientDataset *locations = dataset(Kind::Location);
    ClientDataset *species = dataset(Kind::Species);
    for (int i = 0; i < kMainKindCount; ++i) {
        const Kind k = static_cast<Kind>(i);
        const DatasetSpec &spec = kSpecs[i];
        ClientDataset *main = dataset(k);
        ClientDataset *custom = customDataset(k);
        // Every main dataset gets the location lookup; a custom dataset gets it only when
        // customHasLocation is set, so the custom plasmid list has none.
        main->addLookupField(locationFieldName(k), s(spec.locationField), locations, QStringLiteral("TEXT"),
                             locationWidth(k));
        if (spec.customHasLocation)
            custom->addLookupField(locationFieldName(k), s(spec.locationField), locations, QStringLiteral("TEXT"),
                                   locationWidth(k));
        // Strains alone also look up the species name, 20 characters wide, in both lists.
        if (k == Kind::Strain) {
            main->addLookupField(QStringLiteral("speciesname"), QStringLiteral("SPECIESID"), species,
                                 QStringLiteral("NAME"), 20);
            custom->addLookupField(QStringLiteral("speciesname"), QStringLiteral("SPECIESID"), species,
                                   QStringLiteral("NAME"), 20);
        }
    }
    // The attachment count of both lists of a kind is keyed by that kind's logged table name.
    for (int i = 0; i < kMainKindCount; ++i) {
        const QString table = QString::fromLatin1(ChangeLogSchema::loggedTable(static_cast<Kind>(i)).table);
        addAttachmentCount(*dataset(static_cast<Kind>(i)), table);
        addAttachmentCount(*customDataset(static_cast<Kind>(i)), table);
    }
    addSequenceFields(*dataset(Kind::Oligo));
    addSequenceFields(*customDataset(Kind::Oligo));
    // The field index is looked up on each call; a null rights value shows as an empty text.
    dataset(Kind::User)->addCalculatedField(QStringLiteral("sRights"), 40, [](const ClientDataset &d, int row) {
        const int f = d.fieldIndex(QStringLiteral("RIGHTS"));
        if (d.isNull(row, f))
            return QVariant(QString());
        return QVariant(rightsText(d.intValue(row, f)));
    });
    connect(species, &ClientDataset::refreshed, this, &DataModule::speciesRefreshed);

    m_listener = new ChangeListener(this);
    connect(m_listener, &ChangeListener::posted, this, &DataModule::eventsPosted);
    // A single-shot 200 ms timer runs followPending once each time it is started.
    m_followRetry = new QTimer(this);
    m_followRetry->setSingleShot(true);
    m_followRetry->setInterval(200);
    connect(m_followRetry, &QTimer::timeout, this, &DataModule::followPending);
}

// Runs before QObject deletes the children, so listening and reads stop and the queries close
// while the objects still exist.
DataModule::~DataModule()
{
    closeConnection();
}

void DataModule::closeConnection()
{
    // Other workstations' changes are no longer listened for; the reads in
    // progress and the statement queries let go of their results before the
    // connection closes.
    stopListening();
    stopReading();
    m_utilQuery->close();
    for (auto &k : m_kinds)
        k->util->close();
    // Closes the connection under the current name, which setConnectionName may have changed.
    Connection::close(m_connection);
}

// A lower number grants more: 0 adds account management to 1's rights; values outside 0 to 3 give
// an empty text.
QString DataModule::rightsText(int rights)
{
    switch (rights) {
    case 0:
        return QStringLiteral("Read, Write, Delete, Manage accounts");
    case 1:
        return QStringLiteral("Read, Write, Delete");
    case 2:
        return QStringLiteral("Read, Write");
    case 3:
        return QStringLiteral("Read");
    default:
        return QString();
    }
}

QString DataModule::appFolder()
{
    return AppPaths::programFolder();
}

// Listening stops first; if Connection::open throws, nothing after it runs and the error goes to
// the caller.
void DataModule::openConnection(const QString &path)
{
    stopListening();
    Connection::open(path, m_connection);
    // A Firebird database of another program is neither read nor changed.
    QStringList missing;
    // A failing table check closes the connection before rethrowing, so no unchecked database
    // stays open.
    try {
        missing = missingTables(Connection::database(m_connection));
    } catch (const DbError &) {
        Connection::close(m_connection);
        throw;
    }
    // E.g. one missing table in a local file gives "The database file "…" is a Firebird database,
    // but not one of Brevanta's: it has no table X."
    if (!missing.isEmpty()) {
        Connection::close(m_connection);
        throw AppError(QStringLiteral("%1 \"%2\" is a Firebird database, but not one of Brevanta's: it has no %3 %4.")
                           .arg(Connection::isServerPath(path) ? QStringLiteral("The server database")
                                                               : QStringLiteral("The database file"),
                                Connection::isServerPath(path) ? path : QDir::toNativeSeparators(path),
                                missing.size() == 1 ? QStringLiteral("table") : QStringLiteral("tables"),
                                missing.join(QStringLiteral(", "))));
    }
    // The journal is reset, then installed on the database just opened; if installing fails the
    // reset still stands.
    ChangeJournal::reset();
    try {
        ChangeJournal::install(Connection::database(m_connection));
    } catch (const DbError &) {
        // A database that cannot take them (read-only, or a server user
        // without the right to change the schema) works without: its
        // datasets read every row after each change, as before.
    }
    // Runs whether or not the journal could be installed.
    installChangeLog();
}

void DataModule::installChangeLog()
{
    const QSqlDatabase db = Connection::database(m_connection);
    try {
        ChangeLogSchema::install(db);
    } catch (const DbError &) {
        // Without the right to change the schema the database works as
        // before, without history, until its owner opens it once.
    }
    // The account is set again on each open because it is kept in m_account; before setAccountName
    // runs it is empty and is skipped.
    if (!m_account.isEmpty())
        ChangeLogSchema::setAccount(db, m_account);
}

// Stores the name so installChangeLog applies it again after the database is reopened.
void DataModule::setAccountName(const QString &name)
{
    m_account = name;
    ChangeLogSchema::setAccount(Connection::database(m_connection), name);
}

QString DataModule::databasePath() const
{
    return Connection::path(m_connection);
}

// Every child query of both types gets the new name along with m_connection, which the later open,
// close and path calls use.
void DataModule::setConnectionName(const QString &name)
{
    m_connection = name;
    for (StatementQuery *q : findChildren<StatementQuery *>())
        q->setConnectionName(name);
    for (BrowseQuery *q : findChildren<BrowseQuery *>())
        q->setConnectionName(name);
}

// The kind's statement query closes before the dataset reads its rows again; the custom list is
// not refreshed here.
void DataModule::reload(Kind kind)
{
    KindObjects &o = *m_kinds[static_cast<size_t>(kind)];
    o.util->close();
    o.dataset->refresh();
}

// Returns whether locate found a row with that value after the reload.
bool DataModule::reloadAndRelocate(Kind kind, const QString &field, const QVariant &value)
{
    reload(kind);
    return dataset(kind)->locate(field, value);
}

void DataModule::reloadCustom(Kind kind)
{
    customDataset(kind)->refresh();
}

BrowseQuery *DataModule::query(Kind kind) const
{
    return m_kinds[static_cast<size_t>(kind)]->query;
}
ClientDataset *DataModule::dataset(Kind kind) const
{
    return m_kinds[static_cast<size_t>(kind)]->dataset;
}
DatasetModel *DataModule::source(Kind kind) const
{
    return m_kinds[static_cast<size_t>(kind)]->source;
}
StatementQuery *DataModule::utilQuery(Kind kind) const
{
    return m_kinds[static_cast<size_t>(kind)]->util;
}

// nullptr for a kind without a custom list.
BrowseQuery *DataModule::customQuery(Kind kind) const
{
    return isMainKind(kind) ? m_custom[static_cast<size_t>(kind)]->query : nullptr;
}
ClientDataset *DataModule::customDataset(Kind kind) const
{
    return isMainKind(kind) ? m_custom[static_cast<size_t>(kind)]->dataset : nullptr;
}
DatasetModel *DataModule::customSource(Kind kind) const
{
    return isMainKind(kind) ? m_custom[static_cast<size_t>(kind)]->source : nullptr;
}

// findChild searches all descendants by objectName, so the names built in the constructor, e.g.
// "StrainDataset", are the keys; with two equal names only one is found.
QObject *DataModule::object(const QString &name) const
{
    return findChild<QObject *>(name);
}

// A server database is copied by online backup and the connection stays open; a local file is
// copied while the connection is closed.
void DataModule::copyDatabaseTo(const QString &target)
{
    const QString source = Connection::path(m_connection);
    if (Connection::isServerPath(source)) {
        // A database on a server is in use by others: the server's online
        // backup gives a consistent copy without stopping anyone.
        copyServerDatabase(source, target);
        return;
    }
    if (source.isEmpty() || !QFileInfo::exists(source))
        throw AppError(QStringLiteral("No database is open."));
    const QString from = QFileInfo(source).canonicalFilePath();
    // Existence is checked first because canonicalFilePath gives an empty string for a missing
    // file; the comparison stops a copy over the open database, also through another path to it.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() == from)
        throw AppError(QStringLiteral("The copy cannot replace the database in use (\"%1\").")
                           .arg(QDir::toNativeSeparators(target)));
    // The lists hold every row before the connection closes for the copy.
    readAllRows();
    QString failure;
    // Detach so the engine has written every page, copy, attach again. The
    // copy replaces an older file of its name only when it is complete.
    closeConnection();
    // The error message is kept so the database is attached again before the failure is reported.
    try {
        copyFile(from, target);
    } catch (const AppError &e) {
        failure = e.message();
    }
    // Reopens with Connection::open, not openConnection, so the table check and the journal and
    // change-log installs are not repeated.
    Connection::open(source, m_connection);
    if (!failure.isEmpty())
        throw AppError(QStringLiteral("The database could not be copied to \"%1\".\n\n%2")
                           .arg(QDir::toNativeSeparators(target), failure));
}

// Cancelling the dialog or giving a blank name shows a message and copies nothing.
void DataModule::copyDatabase(Prompter &prompter)
{
    if (!prompter.question(QStringLiteral("Do you want to make a copy of the database?")))
        return;
    Prompter::FileDialog dlg;
    dlg.title = QStringLiteral("Specify where you want the copy saved..");
    dlg.folder = QDir::currentPath();
    dlg.filter = QStringLiteral("Brevanta database|*.fdb");
    dlg.defaultSuffix = QStringLiteral("fdb");
    const std::optional<QString> file = prompter.saveFile(dlg);
    if (!file) {
        prompter.message(QStringLiteral("Save file was cancelled"));
        return;
    }
    if (file->trimmed().isEmpty()) {
        prompter.message(QStringLiteral("Invalid filename."));
        return;
    }
    copyDatabaseTo(*file);
}

// Choice 0 opens a file dialog, 1 asks for a server path prefilled with the current one when that
// is a server path, and 2 (Cancel) leaves path empty so the method returns.
void DataModule::changeDatabase(Prompter &prompter)
{
    const int where = prompter.choice(
        QStringLiteral("Which database do you want to use from the next start?"),
        {QStringLiteral("A database file.."), QStringLiteral("A database on a server.."), QStringLiteral("Cancel")});
    std::optional<QString> path;
    if (where == 0) {
        Prompter::FileDialog dlg;
        dlg.title = QStringLiteral("Change database");
        dlg.filter = QStringLiteral("Brevanta database|*.fdb");
        dlg.defaultSuffix = QStringLiteral("fdb");
        path = prompter.openFile(dlg);
    } else if (where == 1) {
        const QString current = Connection::path(m_connection);
        path = prompter.textPrompt(QStringLiteral("Change database"),
                                   QStringLiteral("The database on the server, as host:/path/file.fdb, "
                                                  "host/port:/path/file.fdb or host:alias:"),
                                   Connection::isServerPath(current) ? current : QString(), false);
        // E.g. "C:\data\a.fdb" typed as a server database is refused with a message and nothing is
        // saved.
        if (path && !path->trimmed().isEmpty() && !Connection::isServerPath(path->trimmed())) {
            prompter.message(QStringLiteral("\"%1\" is not a server database. Write it as host:/path/file.fdb, "
                                            "host/port:/path/file.fdb or host:alias.")
                                 .arg(path->trimmed()));
            return;
        }
    }
    if (!path || path->trimmed().isEmpty())
        return;
    // Only the setting changes; the open connection stays as it is until the program starts again.
    writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), path->trimmed());
    prompter.message(QStringLiteral("Please restart Brevanta to load new database."));
}

// Nothing is asked when no text column lacks a character set; the save dialog starts in the folder
// of the current database.
void DataModule::convertToUtf8(Prompter &prompter)
{
    if (!Utf8Conversion::isNeeded()) {
        prompter.message(QStringLiteral("Every text column of this database has its character set already; there is "
                                        "nothing to convert."));
        return;
    }
    Prompter::FileDialog dlg;
    dlg.title = QStringLiteral("Specify where you want the database in UTF-8 saved..");
    dlg.folder = QFileInfo(Connection::path(m_connection)).absolutePath();
    dlg.filter = QStringLiteral("Brevanta database|*.fdb");
    dlg.defaultSuffix = QStringLiteral("fdb");
    const std::optional<QString> file = prompter.saveFile(dlg);
    if (!file)
        return;
    if (file->trimmed().isEmpty()) {
        prompter.message(QStringLiteral("Invalid filename."));
        return;
    }
    // The result gives the counts of tables and rows shown to the user; the current database is
    // left as it is.
    const Utf8Conversion::Result result = Utf8Conversion::convert(*file);
    const QString question =
        QStringLiteral("The database has been converted to \"%1\": %2 tables and %3 rows, every row checked "
                       "against this database, which is unchanged.\n\nDo you want Brevanta to use the new file from "
                       "its next start?")
            .arg(QDir::toNativeSeparators(*file))
            .arg(result.tables)
            .arg(result.rows);
    if (!prompter.question(question))
        return;
    // The setting is written only when the user agrees to use the new file.
    writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), *file);
    prompter.message(QStringLiteral("Please restart Brevanta to load new database."));
}

} // namespace brevanta
