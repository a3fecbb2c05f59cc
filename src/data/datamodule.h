#pragma once

#include <QObject>
#include <QString>

#include "core/kind.h"

#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace brevanta
{

class AppError;
class BrowseQuery;
class ChangeListener;
class ClientDataset;
class DatasetModel;
class Prompter;
class StatementQuery;

// The data module: the one connection and, per kind, the browse query, the
// client dataset, the data source (a table model) and the statement query;
// the read paths of the five custom lists and the general utilQuery.
class DataModule : public QObject
{
    Q_OBJECT
public:
    explicit DataModule(QObject *parent = nullptr);
    ~DataModule() override;

    // The folder of the program, with a trailing separator.
    static QString appFolder();
    // The database path from the settings file; a value shorter than 5
    // characters is replaced there by the program folder's "db.fdb". Any
    // other stored path is kept as it stands, also when its file is missing
    // for now (a disk or share not mounted): start-up asks what to do.
    static QString dbPath();

    // Connection set-up at start. A missing file offers: try again, choose
    // another file, create a new database at that path, or close; a server
    // database asks for the user and password the settings file does not
    // hold; a database that cannot be opened is explained in plain words.
    // Returns false when the program must end.
    bool openAtStart(Prompter &prompter);
    // Opens the given database directly (tests, tools); throws DbError, or
    // AppError for a database without Brevanta's tables.
    void openDatabase(const QString &path);
    QString databasePath() const;
    // Lets go of the database file (the statement queries first); the
    // self-update calls it before the new program opens the file.
    void closeConnection();

    // The connection this module works on: the program's one unless a second
    // module (a tool, or a test playing a second workstation) names its own
    // before opening.
    void setConnectionName(const QString &name);
    QString connectionName() const { return m_connection; }

    // Opens every read path, in the design's order.
    void loadData();
    // Opens every read path as loadData does, but reads only the first rows
    // of the record lists now (the reference lists and accounts whole, the
    // custom lists none yet); the rest is read a slice at a time whenever
    // the program waits for input, the shown kind first, and allRowsRead
    // tells the end. Throws DbError.
    void loadFirstRows(int firstRows = 200);
    // The kind whose rows are read first while rows still arrive.
    void setKindReadFirst(Kind kind) { m_readFirst = kind; }
    // Whether every open dataset holds every row of its statement.
    bool holdsAllRows() const;
    // Reads every row still to come now (the wait notice meanwhile). Throws DbError.
    void readAllRows();
    // Ends every read in progress; the rows read so far stay.
    void stopReading();
    // Reload of a kind after a write through its statement query.
    void reload(Kind kind);
    // Reload, then make the first row whose field equals value current.
    bool reloadAndRelocate(Kind kind, const QString &field, const QVariant &value);
    void reloadCustom(Kind kind);

    BrowseQuery *query(Kind kind) const;
    ClientDataset *dataset(Kind kind) const;
    DatasetModel *source(Kind kind) const;
    StatementQuery *utilQuery(Kind kind) const;
    BrowseQuery *customQuery(Kind kind) const;
    ClientDataset *customDataset(Kind kind) const;
    DatasetModel *customSource(Kind kind) const;
    StatementQuery *utilQuery() const { return m_utilQuery; }

    // Any object of the module by its design name ("StrainDataset", "CustomOligoQuery", ...).
    QObject *object(const QString &name) const;

    // "Tools" / "Database" / "Make a copy..": copies the database in use.
    void copyDatabase(Prompter &prompter);
    // "Tools" / "Database" / "Change database..": stores a file, or a server
    // database, for the next start.
    void changeDatabase(Prompter &prompter);

    // "Tools" / "Database" / "Convert to UTF-8..": writes a copy of a database
    // without character sets whose texts are UTF8, and offers to use it.
    void convertToUtf8(Prompter &prompter);

    // Copies the open database to target consistently: a local file by
    // detaching, copying and attaching again; a server database by the
    // server's online backup, restored here into a file. Throws AppError
    // naming what failed.
    void copyDatabaseTo(const QString &target);

    // Closes the connection and opens the same database again (after the
    // server came back), then reloads every open dataset with its own
    // statement, on the record it showed; throws DbError when it cannot.
    void reconnect();

    // The account whose changes the change log names on this connection
    // (set at log-in, kept across a reconnect). Throws DbError.
    void setAccountName(const QString &name);
    QString accountName() const { return m_account; }

    // The wording of a rights level (the calculated field sRights).
    static QString rightsText(int rights);

    // Following other workstations (a database on a server only): once the
    // rows are loaded, the module listens on a connection of its own for the
    // events the tables' triggers post at commit, and refreshes the open
    // datasets of a table another program changed, each on the record it
    // showed. Its own writes (it refreshed after them already) are told
    // apart by the rows its statements changed. A listener that cannot
    // start is logged (lcDb) and the module works as before.
    bool isListening() const;
    // While mayFollowNow says no (a dialog is open), changes wait and are
    // taken in as soon as it says yes.
    void setFollowGate(std::function<bool()> mayFollowNow) { m_followGate = std::move(mayFollowNow); }
    // Whether other workstations' changes wait for the gate.
    bool hasChangesWaiting() const { return !m_pending.isEmpty(); }

signals:
    // After every refresh of the species dataset (the species filter refills).
    void speciesRefreshed();
    // The datasets of these tables took in other workstations' changes.
    void othersFollowed(const QStringList &tables);
    // The rows that loadFirstRows left for later are all read.
    void allRowsRead();
    // Reading rows between events failed (a lost connection); the reads
    // have stopped, the rows read so far stay.
    void readFailed(const brevanta::AppError &error);

private:
    void startListening();
    void stopListening();
    void eventsPosted(const QHash<QString, int> &counts, bool first);
    void followPending();

    void restoreDatasets();
    // Reads the next slice of rows (the timer between events).
    void readSlice();
    void readingDone();
    std::vector<ClientDataset *> readOrder() const;
    bool openServerDatabase(Prompter &prompter, const QString &path);
    // Opens the database on this module's connection and gives a database
    // made before the change counters its counters (once). A database that
    // lacks a table of the schema (another program's) is closed again
    // untouched: AppError names the file and the tables.
    void openConnection(const QString &path);
    // Gives a database made before the change log its table and triggers
    // (once), and names the logged-in account on the connection.
    void installChangeLog();

    struct KindObjects;
    std::array<std::unique_ptr<KindObjects>, kKindCount> m_kinds;
    std::array<std::unique_ptr<KindObjects>, kMainKindCount> m_custom;
    StatementQuery *m_utilQuery;
    QTimer *m_feed;
    Kind m_readFirst = Kind::Strain;
    QString m_connection;
    QString m_account;
    ChangeListener *m_listener;
    // Per table: this module's own rows already set against events,
    // and whether a change waiting to be taken in is surely another's.
    QHash<QString, qint64> m_ownSeen;
    QHash<QString, bool> m_pending;
    std::function<bool()> m_followGate;
    QTimer *m_followRetry;
};

} // namespace brevanta
