// brevanta-bench: times the data module on a large laboratory database, each
// figure beside the engine's own cost for the same rows (a plain forward-only
// fetch that reads every column and keeps nothing).
//
//   brevanta-bench [--strains N] [--db PATH] [--json] [--server HOST[/PORT]] [--reports]
//
// --reports loads the datasets and measures the report figures alone.
// --server runs the same figures again on the same database through a
// Firebird server on HOST (user and password from ISC_USER and ISC_PASSWORD)
// and prints each beside the embedded figure. The server must be able to read
// the database file at the same path (a server on this machine).

#include "attachbench.h"
#include "benchtools.h"
#include "oligofind.h"
#include "searchbench.h"

#include "browse/customliststatements.h"
#include "browse/markstatements.h"
#include "browse/searchstatements.h"
#include "browse/sortstatements.h"
#include "core/errors.h"
#include "core/passwordhash.h"
#include "data/allocation.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dbcreate.h"
#include "data/demodata.h"
#include "data/statementquery.h"
#include "history/historywindow.h"
#include "import/importrun.h"
#include "labels/labellayout.h"
#include "oligofind.h"
#include "records/recordworkflow.h"
#include "reportbench.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"
#include "reports/reportpreview.h"
#include "reports/reporttemplate.h"
#include "sheetbench.h"
#include "startbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace brevanta;
using namespace brevanta::bench;

namespace
{

// One stream on standard output, shared by every printer below; each line ends with Qt::endl,
// which flushes it, so the JSON object printed at the very end is the last line a parent run
// reads.
QTextStream out(stdout);

// Returns the row count of STRAINS through its own connection named "bench-peek", or -1 when the
// database cannot be opened (AppError) or the count fails.
int countStrains(const QString &path)
{
    try {
        QSqlDatabase db = Connection::openExtra(QStringLiteral("bench-peek"), path);
        // Stays -1 when the statement fails or returns no row.
        int n = -1;
        {
            // Scoped so the query is destroyed before the connection is closed.
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM STRAINS")) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
        // Drops the last handle first: Qt's removeDatabase warns of a connection still in use
        // while any QSqlDatabase copy of it lives.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-peek"));
        return n;
    } catch (const AppError &) {
        // The name is removed on failure too, so a later call can open "bench-peek" again; -1
        // makes main rebuild a local file or stop on a server path.
        QSqlDatabase::removeDatabase(QStringLiteral("bench-peek"));
        return -1;
    }
}

// Prints one figure: the label left-aligned in 28 columns (negative width), times in 9 columns
// with one decimal, and ms / engineMs; 150 ms beside 50 ms prints ratio 3.00, an engine figure of
// zero prints 0.00 instead of dividing.
void line(const QString &what, double ms, double engineMs)
{
    out << QStringLiteral("%1 %2 ms   engine %3 ms   ratio %4")
               .arg(what, -28)
               .arg(ms, 9, 'f', 1)
               .arg(engineMs, 9, 'f', 1)
               .arg(engineMs > 0 ? ms / engineMs : 0.0, 5, 'f', 2)
        << Qt::endl;
}

// The same figures through a server on the same file, by this program run
// again on the server path (the embedded connection is closed by then); each
// printed beside the embedded one and kept under "server" in figures.
bool serverFigures(const QString &server, const QString &path, int strains, QJsonObject &figures)
{
    // For server "localhost" this gives "localhost:" followed by the database's absolute path,
    // since the server opens the file by that path.
    const QString serverPath = server + QLatin1Char(':') + QFileInfo(path).absoluteFilePath();
    out << Qt::endl << "through the server: " << serverPath << Qt::endl;
    QProcess again;
    // The child's errors go straight to this terminal; only its standard output is captured for
    // parsing.
    again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child gets neither --server nor --reports, so it runs the main figures once over the
    // server path and, with --json, prints the figures object as its final line.
    again.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--strains"), QString::number(strains), QStringLiteral("--db"), serverPath,
                 QStringLiteral("--json")});
    // No time limit; a child that ends on an AppError exits with 1 and counts as a failed run.
    if (!again.waitForFinished(-1) || again.exitCode() != 0) {
        QTextStream(stderr) << "brevanta-bench: the run through the server failed\n";
        return false;
    }
    // trimmed drops the trailing newline, so last() is the JSON line and not an empty one.
    const QList<QByteArray> lines = again.readAllStandardOutput().trimmed().split('\n');
    // A last line that is not a JSON object yields an empty object, and every server value below
    // then reads as 0.
    const QJsonObject remote = QJsonDocument::fromJson(lines.last()).object();
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(QString(), -28)
               .arg(QStringLiteral("embedded"), 12)
               .arg(QStringLiteral("server"), 12)
               .arg(QStringLiteral("ratio"), 7)
        << Qt::endl;
    // Only these eight keys are compared, server over embedded: 200 ms on the server beside 100 ms
    // embedded prints 2.00; a key missing on either side reads as 0.
    for (const char *key : {"load_all_ms", "reload_strains_ms", "reload_relocate_strains_ms", "search_all_ms",
                            "sort_ms", "mark_ms", "alloc_id_ms", "alloc_strainno_ms"}) {
        const double e = figures.value(QLatin1String(key)).toDouble();
        const double s = remote.value(QLatin1String(key)).toDouble();
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(QLatin1String(key), -28)
                   .arg(e, 12, 'f', 1)
                   .arg(s, 12, 'f', 1)
                   .arg(e > 0 ? s / e : 0.0, 7, 'f', 2)
            << Qt::endl;
    }
    // The child's whole figures object is nested under "server" in the JSON this run prints.
    figures[QStringLiteral("server")] = remote;
    // Rounded to two decimals as round(x * 100) / 100, so 1.2345 becomes 1.23.
    figures[QStringLiteral("server_load_all_ratio")] =
        std::round(remote.value(QStringLiteral("load_all_ms")).toDouble() /
                   figures.value(QStringLiteral("load_all_ms")).toDouble() * 100.0) /
        100.0;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Reports measure text with fonts: a window system is needed, none is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The widgets used by the history figure need a QApplication, not only a core application.
    QApplication app(argc, argv);
    int strains = 100000;
    QString path;
    QString server;
    bool json = false;
    bool reportsOnly = false;
    const QStringList args = app.arguments();
    // An unknown argument, or an option missing its value, prints the usage and exits with 2; a
    // --strains value that is not a number becomes 0.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--json"))
            json = true;
        else if (args[i] == QStringLiteral("--strains") && i + 1 < args.size())
            strains = args[++i].toInt();
        else if (args[i] == QStringLiteral("--db") && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == QStringLiteral("--server") && i + 1 < args.size())
            server = args[++i];
        else if (args[i] == QStringLiteral("--reports"))
            reportsOnly = true;
        else {
            QTextStream(stderr)
                << "usage: brevanta-bench [--strains N] [--db PATH] [--json] [--server HOST[/PORT]] [--reports]\n";
            return 2;
        }
    }
    // The default file sits beside the executable and is named by the count, e.g.
    // bench-100000.fdb, so each size keeps its own database.
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-%1.fdb").arg(strains);
    // The user is SYSDBA unless ISC_USER is set; the password is empty when ISC_PASSWORD is unset.
    Connection::setCredentials(qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA")),
                               qEnvironmentVariable("ISC_PASSWORD"));
    QJsonObject figures;

    try {
        // A server database is never rebuilt, only checked to be readable.
        if (Connection::isServerPath(path)) {
            if (countStrains(path) < 0)
                throw AppError(QStringLiteral("The server database \"%1\" cannot be read.").arg(path));
        } else if (!QFileInfo::exists(path) || countStrains(path) != strains) {
            // A local file that is missing, unreadable (-1) or holds another number of strains is
            // deleted and built again with the asked count.
            QFile::remove(path);
            out << "creating " << path << " with " << strains << " strains ..." << Qt::endl;
            QElapsedTimer t;
            t.start();
            createDatabase(path, false);
            // Filled through its own named connection, which is closed and removed before the data
            // module opens the file.
            QSqlDatabase db = Connection::openExtra(QStringLiteral("bench-fill"), path);
            DemoData::fill(db, DemoData::Size::bench(strains));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
            out << "created in " << t.elapsed() / 1000.0 << " s" << Qt::endl;
        }

        DataModule dmod;
        dmod.openDatabase(path);
        // --reports loads every dataset and measures the report figures alone, then ends without
        // the other figures or a server run.
        if (reportsOnly) {
            dmod.loadData();
            figures[QStringLiteral("strains")] = dmod.dataset(Kind::Strain)->recordCount();
            reportFigures(dmod, figures, out);
            if (json)
                out << QJsonDocument(figures).toJson(QJsonDocument::Compact) << Qt::endl;
            return 0;
        }

        // Every read path in load order, for the engine's figure.
        QStringList statements;
        for (Kind k : {Kind::User, Kind::Strain, Kind::Oligo, Kind::Antibody, Kind::Plasmid, Kind::Species,
                       Kind::Location, Kind::Antibiotic, Kind::Inventory})
            statements << dmod.query(k)->text();
        for (Kind k : {Kind::Strain, Kind::Oligo, Kind::Plasmid, Kind::Antibody, Kind::Inventory})
            statements << dmod.customQuery(k)->text();
        // The users' statement closes the list a second time, so the engine figure fetches it
        // twice.
        statements << dmod.query(Kind::User)->text();

        // Best of three runs of the bare fetches, the baseline that loadData is set beside.
        const double loadEngine = timeMs([&] {
            for (const QString &s : statements)
                plainFetch(s);
        });
        // Every figure of a read is a full read of every row (a dataset that
        // holds the rows already would keep them).
        const double load = timeMs([&] { dmod.loadData(); }, 1);
        // The peak of the process so far, taken right after the full load and before the later
        // figures add to it.
        const double rss = peakRssMb();

        const QString strainSql = dmod.query(Kind::Strain)->text();
        const double reloadEngine = timeMs([&] { plainFetch(strainSql); });
        const double reload = timeMs([&] { dmod.dataset(Kind::Strain)->refreshInFull(); });
        ClientDataset *s = dmod.dataset(Kind::Strain);
        // The number of the last row held, taken before the relocate figure so every run searches
        // for the same strain.
        const QVariant lastNo = s->value(s->recordCount() - 1, QStringLiteral("STRAINNO"));
        const double relocate = timeMs([&] {
            s->refreshInFull();
            s->locate(QStringLiteral("STRAINNO"), lastNo);
        });
        // Best of five runs each for the two allocations.
        const double allocId = timeMs([&] { Allocation::nextFreeId(*dmod.utilQuery(), QStringLiteral("STRAINS")); }, 5);
        const double allocNo = timeMs([&] { Allocation::nextFreeStrainNumber(*dmod.utilQuery(), 7); }, 5);

        // The search bar: all columns of the strains, then a title click on a lookup column
        // with that search in force, then a colour mark of one row and its reload.
        const QString searchText = QStringLiteral("ura3");
        // The statement's parts are joined by newlines into one statement for the bare fetch.
        const QString searchSql = SearchStatements::searchAllColumns(0, 0, searchText).join(QLatin1Char('\n'));
        const double searchEngine = timeMs([&] { plainFetch(searchSql); });
        const double search = searchFigures(dmod, searchText, figures, out); // from the rows held
        // Read while the search from searchFigures is still in force, so it is the number of rows
        // found.
        const int found = s->recordCount();
        // An all-columns search with empty text, here and before each sort and mark below, so each
        // figure starts from the same state of the strain dataset.
        SearchStatements::searchAllColumns(dmod, 0, 0, QString());

        // Where the all-columns search spends its time: the engine's test of
        // every row alone (a count of the matches) beside the fetch of the rows.
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM (\n") + searchSql + QStringLiteral("\n)");
        // Wrapping the search in SELECT COUNT(*) makes the engine test every row but return a
        // single row; one run only.
        const double searchCountEngine = timeMs([&] { plainFetch(countSql); }, 1);

        // Title-click sorts, by a looked-up name (its key column) and by a text
        // column: the rows held sorted in memory, beside the engine's sort with
        // the full read of every row that a reload of the statement costs.
        const SearchState state;
        const QString sortField = QStringLiteral("locationname");
        const QString sortSql =
            SearchStatements::titleClickSort(Kind::Strain, sortField, state).join(QLatin1Char('\n'));
        const double sortEngine = timeMs([&] { plainFetch(sortSql); }, 1);
        // Sets the title-click sort statement on the strain query, then reads every row and moves
        // to the first; a single run.
        auto fullSort = [&](const QString &field) {
            return timeMs(
                [&] {
                    dmod.query(Kind::Strain)->setSql(SearchStatements::titleClickSort(Kind::Strain, field, state));
                    s->refreshInFull();
                    s->first();
                },
                1);
        };
        // Times the in-memory sort alone, after a search with empty text; if the dataset did not
        // keep its rows, it throws AppError so a sort that fell back to a full read never passes
        // as a memory figure.
        auto memorySort = [&](const QString &field) {
            SearchStatements::searchAllColumns(dmod, 0, 0, QString());
            QElapsedTimer t;
            t.start();
            SearchStatements::titleClickSort(dmod, Kind::Strain, field, state);
            const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            if (s->lastRefreshPath() != ClientDataset::RefreshPath::Kept)
                throw AppError(QStringLiteral("the sort by %1 read every row").arg(field));
            return ms;
        };
        const double sortFull = fullSort(sortField);
        // std::min over an initializer list runs all three sorts, so the figure is the best of
        // three.
        const double sortLookup = std::min({memorySort(sortField), memorySort(sortField), memorySort(sortField)});
        const double sortText =
            std::min({memorySort(QStringLiteral("GENOTYPE")), memorySort(QStringLiteral("GENOTYPE")),
                      memorySort(QStringLiteral("GENOTYPE"))});
        // The printed sort figure is the slower of the two kinds: 12.0 ms by location and 30.5 ms
        // by genotype report 30.5 ms.
        const double sort = std::max(sortLookup, sortText);

        // A colour mark of one row, a saved edit and a custom-list flag, each
        // with the re-read that follows: the changed record patched, beside the
        // same statement followed by a full read of every row (today's path).
        SearchStatements::searchAllColumns(dmod, 0, 0, QString());
        // A row from the middle of the held rows: with 100,000 strains, index 50,000.
        const int markId = s->value(s->recordCount() / 2, QStringLiteral("ID")).toInt();
        const FlagStatement markStatement = MarkStatements::mark(Kind::Strain, 1, markId);
        // Writes the value into the text in place of ":" plus the parameter name (matched
        // regardless of case), so the bare engine run needs no binding: a parameter p with value 1
        // turns ":p" into "1".
        const QString bareMark = QString(markStatement.text)
                                     .replace(QLatin1Char(':') + markStatement.param,
                                              QString::number(markStatement.value), Qt::CaseInsensitive);
        const double markEngine = timeMs([&] { plainExec(bareMark); });
        const double mark = timeMs([&] { MarkStatements::markRows(dmod, Kind::Strain, {markId}, 1); });
        // The same statement with its parameter bound to 0, then a full read and a locate of the
        // marked ID; one run.
        const double markFull = timeMs(
            [&] {
                StatementQuery &u = *dmod.utilQuery(Kind::Strain);
                u.setSql(markStatement.text);
                u.setParam(markStatement.param, 0);
                u.execSql();
                s->refreshInFull();
                s->locate(QStringLiteral("ID"), markId);
            },
            1);

        // Number and ID are read from the same index, a third of the way down (index 33,333 of
        // 100,000), so both name one strain.
        const int editNo = s->value(s->recordCount() / 3, QStringLiteral("STRAINNO")).toInt();
        const int editId = s->value(s->recordCount() / 3, QStringLiteral("ID")).toInt();
        int edits = 0;
        // Each call raises edits, so every save writes new values ("bench strain 1", then 2, ...)
        // and really changes the row; full chooses a full read and locate over reloadAndRelocate.
        auto saveEdit = [&](bool full) {
            StatementQuery &u = *dmod.utilQuery(Kind::Strain);
            u.setSql(QStringLiteral("UPDATE STRAINS SET name = :name, genotype = :genotype WHERE ID = ") +
                     QString::number(editId));
            u.setParam(QStringLiteral("name"), QStringLiteral("bench strain %1").arg(++edits));
            u.setParam(QStringLiteral("genotype"), QStringLiteral("MATa ura3-52 leu2-%1").arg(edits));
            u.execSql();
            if (full) {
                s->refreshInFull();
                s->locate(QStringLiteral("STRAINNO"), editNo);
            } else {
                dmod.reloadAndRelocate(Kind::Strain, QStringLiteral("STRAINNO"), editNo);
            }
        };
        // Three runs write edits 1 to 3; the full path then writes edit 4 in its single run.
        const double edit = timeMs([&] { saveEdit(false); });
        const double editFull = timeMs([&] { saveEdit(true); }, 1);

        ClientDataset *customRows = dmod.customDataset(Kind::Strain);
        int flag = 0;
        // The flag flips on every run: 1, 0, 1, 0 over four runs, so the row ends outside the list
        // before the full-path figure.
        const double custom =
            timeMs([&] { CustomListStatements::setFlags(dmod, Kind::Strain, {markId}, (flag = 1 - flag)); }, 4);
        const double customFull = timeMs(
            [&] {
                const FlagStatement f = CustomListStatements::setFlag(Kind::Strain, (flag = 1 - flag), markId);
                StatementQuery &u = *dmod.utilQuery(Kind::Strain);
                u.setSql(f.text);
                u.setParam(f.param, f.value);
                u.execSql();
                customRows->refreshInFull();
            },
            1);
        // The full-path run left the flag at 1; this sets it back to 0.
        CustomListStatements::setFlags(dmod, Kind::Strain, {markId}, 0);

        // The import wizard's run: 10,000 pasted strains checked, stored in one
        // transaction and the strain grid reloaded; then undone (timed apart).
        const ImportKind &strainImport = importKind(Kind::Strain);
        // One list of lines per box of the strain import; only boxes 0 to 3 and 6 are filled, the
        // rest stay empty, so the import must have at least seven boxes.
        BoxLines pasted(strainImport.boxes.size());
        for (int i = 1; i <= 10000; ++i) {
            pasted[0] << QString::number(i);
            pasted[1] << QStringLiteral("imported strain %1").arg(i);
            // Cycles through seven plasmid names by i % 7: i = 1 gives pRS301, i = 7 gives pRS300.
            pasted[2] << QStringLiteral("pRS%1").arg(300 + i % 7);
            pasted[3] << QStringLiteral("URA3");
            pasted[6] << QStringLiteral("MATa ura3-52 leu2-3,112 his3-11 trp1-%1").arg(i % 11);
        }
        QList<int> importedIds;
        QElapsedTimer importTimer;
        importTimer.start();
        // The timer covers the preview, the stored import, the reload and the move to the last
        // row, as one figure.
        PreviewTable importPreview = buildPreview(strainImport, pasted, QStringLiteral("Yeast"), QStringLiteral("-80"));
        // The returned IDs are kept so the same rows can be undone below.
        importedIds = runImport(strainImport, importPreview, ImportValues{1, 1, QString()});
        dmod.reload(Kind::Strain);
        s->last();
        const double import10k = static_cast<double>(importTimer.nsecsElapsed()) / 1e6;
        // Restarted so the undo and its reload are timed apart from the import.
        importTimer.restart();
        undoImport(strainImport, importedIds);
        dmod.reload(Kind::Strain);
        const double undo10k = static_cast<double>(importTimer.nsecsElapsed()) / 1e6;
        // The spreadsheet figures reuse the same pasted lines.
        const SheetFigures sheets = spreadsheetFigures(dmod, pasted);

        // One password hashed (a new or changed password) and checked (a log-in).
        QString passwordHash;
        // Best of three; the hash from the last run is the one checked below.
        const double hashPassword = timeMs([&] { passwordHash = PasswordHash::hash(QStringLiteral("bench Pw 1")); });
        const double checkPassword = timeMs([&] { PasswordHash::matches(passwordHash, QStringLiteral("bench Pw 1")); });
        // The history of the edited strain among at least 200,000 history
        // rows: read, its lookups resolved and shown in the history window.
        auto historyCount = [&] {
            // Counts history rows on the default connection; a failure throws DbError with the
            // engine's text.
            QSqlQuery q(Connection::database());
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM CHANGELOG")) || !q.next())
                throw DbError(Connection::engineText(q.lastError()), QStringLiteral("SELECT COUNT(*) FROM CHANGELOG"));
            return q.value(0).toInt();
        };
        // Adds one history row per strain until at least 200,000 exist: with 100,000 strains and
        // 30 rows, the first insert gives 100,030, the second 200,030, and the loop stops.
        for (int rows = historyCount(); rows < 200000; rows = historyCount())
            plainExec(QStringLiteral("INSERT INTO CHANGELOG (ID, CHANGED, ACCOUNT, TABLENAME, RECORDID, ACTION, "
                                     "OLDVALUES, NEWVALUES) SELECT NEXT VALUE FOR CHANGELOG_IDS, CURRENT_TIMESTAMP, "
                                     "'bench', 'STRAINS', ID, 'U', 'GENOTYPE:1:a', 'GENOTYPE:1:b' FROM STRAINS"));
        const int historyRows = historyCount();
        int historyLines = 0;
        // Each of three runs builds, loads and drops a history window; a failed load throws
        // AppError, and the last run's row count is kept.
        const double history = timeMs([&] {
            HistoryWindow window(dmod, Kind::Strain, editId, &RecordWorkflow::columnCaption);
            if (!window.load())
                throw AppError(QStringLiteral("the history of strain %1 cannot be read").arg(editId));
            historyLines = window.table()->rowCount();
        });

        // Bytes held and text bytes summed over every kind's dataset and over the custom datasets
        // of the main kinds only.
        qint64 held = 0, text = 0;
        for (int i = 0; i < kKindCount; ++i) {
            held += dmod.dataset(static_cast<Kind>(i))->bytesHeld();
            text += dmod.dataset(static_cast<Kind>(i))->textBytes();
        }
        for (int i = 0; i < kMainKindCount; ++i) {
            held += dmod.customDataset(static_cast<Kind>(i))->bytesHeld();
            text += dmod.customDataset(static_cast<Kind>(i))->textBytes();
        }
        // Bytes become MB by dividing by 1024 twice: 52,428,800 bytes is 50.0 MB.
        const double textMb = static_cast<double>(text) / (1024.0 * 1024.0);
        const double heldMb = static_cast<double>(held) / (1024.0 * 1024.0);

        out << "database " << path << ": " << s->recordCount() << " strains" << Qt::endl;
        line(QStringLiteral("loadData (all datasets)"), load, loadEngine);
        line(QStringLiteral("reload strains"), reload, reloadEngine);
        // The relocate figure is set beside the same bare reload as the plain reload.
        line(QStringLiteral("reload and relocate strains"), relocate, reloadEngine);
        line(QStringLiteral("search all (%1 rows)").arg(found), search, searchEngine);
        out << QStringLiteral("  (the engine alone tests every row for it in %1 ms)").arg(searchCountEngine, 0, 'f', 1)
            << Qt::endl;
        line(QStringLiteral("title-click sort, in memory"), sort, sortEngine);
        out << QStringLiteral("  (by location %1 ms, by genotype %2 ms; engine sort and full read %3 ms)")
                   .arg(sortLookup, 0, 'f', 1)
                   .arg(sortText, 0, 'f', 1)
                   .arg(sortFull, 0, 'f', 1)
            << Qt::endl;
        // For these three lines the column labelled engine carries the statement followed by a
        // full read, as the note printed after them says.
        line(QStringLiteral("colour mark of one row"), mark, markFull);
        line(QStringLiteral("save of one edited strain"), edit, editFull);
        line(QStringLiteral("custom list add or remove"), custom, customFull);
        out << "  (beside each: the same statement followed by a full read)" << Qt::endl;
        out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("import 10,000 strains"), -28).arg(import10k, 9, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("undo that import"), -28).arg(undo10k, 9, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms  (%3 lines; %4 history rows)")
                   .arg(QStringLiteral("history of one strain"), -28)
                   .arg(history, 9, 'f', 1)
                   .arg(historyLines)
                   .arg(historyRows)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms")
                   .arg(QStringLiteral("import a 10,000-row .xlsx"), -28)
                   .arg(sheets.import10k, 9, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms")
                   .arg(QStringLiteral("export the grid to .xlsx"), -28)
                   .arg(sheets.exportGrid, 9, 'f', 1)
            << Qt::endl;
        // The two allocation figures print two decimals, being much smaller than the others.
        out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("GetNextFreeID(STRAINS)"), -28).arg(allocId, 9, 'f', 2)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("next strain number"), -28).arg(allocNo, 9, 'f', 2)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("hash one password"), -28).arg(hashPassword, 9, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("check one password"), -28).arg(checkPassword, 9, 'f', 1)
            << Qt::endl;
        // Held bytes over text bytes: 120 MB held for 40 MB of text prints ratio 3.00.
        out << QStringLiteral("peak resident memory %1 MB; rows hold %2 MB for %3 MB of text (ratio %4)")
                   .arg(rss, 0, 'f', 1)
                   .arg(heldMb, 0, 'f', 1)
                   .arg(textMb, 0, 'f', 1)
                   .arg(heldMb / textMb, 0, 'f', 2)
            << Qt::endl;

        {
            QJsonObject &o = figures;
            // Every time and ratio is stored rounded to two decimals; counts are stored as they
            // are.
            auto r = [](double v) { return std::round(v * 100.0) / 100.0; };
            o[QStringLiteral("strains")] = s->recordCount();
            o[QStringLiteral("load_all_ms")] = r(load);
            o[QStringLiteral("load_all_engine_ms")] = r(loadEngine);
            // E.g. a load of 300 ms beside an engine figure of 120 ms stores 2.5.
            o[QStringLiteral("load_all_ratio")] = r(load / loadEngine);
            o[QStringLiteral("reload_strains_ms")] = r(reload);
            o[QStringLiteral("reload_strains_engine_ms")] = r(reloadEngine);
            o[QStringLiteral("reload_strains_ratio")] = r(reload / reloadEngine);
            o[QStringLiteral("reload_relocate_strains_ms")] = r(relocate);
            o[QStringLiteral("search_all_ms")] = r(search);
            o[QStringLiteral("search_all_engine_ms")] = r(searchEngine);
            o[QStringLiteral("search_all_rows")] = found;
            o[QStringLiteral("search_all_engine_test_ms")] = r(searchCountEngine);
            o[QStringLiteral("sort_ms")] = r(sort);
            o[QStringLiteral("sort_lookup_ms")] = r(sortLookup);
            o[QStringLiteral("sort_text_ms")] = r(sortText);
            o[QStringLiteral("sort_full_ms")] = r(sortFull);
            o[QStringLiteral("sort_engine_ms")] = r(sortEngine);
            o[QStringLiteral("mark_ms")] = r(mark);
            o[QStringLiteral("mark_full_ms")] = r(markFull);
            o[QStringLiteral("mark_engine_ms")] = r(markEngine);
            o[QStringLiteral("edit_ms")] = r(edit);
            o[QStringLiteral("edit_full_ms")] = r(editFull);
            o[QStringLiteral("custom_ms")] = r(custom);
            o[QStringLiteral("custom_full_ms")] = r(customFull);
            o[QStringLiteral("import_10k_ms")] = r(import10k);
            o[QStringLiteral("undo_import_10k_ms")] = r(undo10k);
            o[QStringLiteral("history_ms")] = r(history);
            o[QStringLiteral("history_rows")] = historyRows;
            o[QStringLiteral("import_xlsx_10k_ms")] = r(sheets.import10k);
            o[QStringLiteral("export_xlsx_100k_ms")] = r(sheets.exportGrid);
            o[QStringLiteral("alloc_id_ms")] = r(allocId);
            o[QStringLiteral("alloc_strainno_ms")] = r(allocNo);
            o[QStringLiteral("password_hash_ms")] = r(hashPassword);
            o[QStringLiteral("password_check_ms")] = r(checkPassword);
            o[QStringLiteral("peak_rss_mb")] = r(rss);
            o[QStringLiteral("text_mb")] = r(textMb);
            o[QStringLiteral("memory_ratio")] = r(heldMb / textMb);
        }
        // These printers append their keys to the same figures object, after the main figures;
        // moreFigures adds the oligo search and the 20 MB attachment.
        moreFigures(dmod, figures, out);
        reportFigures(dmod, figures, out);
        startFigures(dmod, figures, out);
    } catch (const AppError &e) {
        // Any AppError reaching here stops the run with its message and exit code 1, before any
        // JSON is printed.
        QTextStream(stderr) << "brevanta-bench: " << e.message() << "\n";
        return 1;
    }
    // Runs after the try block, so the data module, and with it the embedded connection, is gone
    // before the child opens the file; a failed server run ends with 1 and no JSON.
    if (!server.isEmpty() && !serverFigures(server, path, strains, figures))
        return 1;
    // Compact JSON keeps the whole object on one line, the last line of output, which is the line
    // serverFigures reads from a child run.
    if (json)
        out << QJsonDocument(figures).toJson(QJsonDocument::Compact) << Qt::endl;
    return 0;
}
