/*
 * Defines which tables get a history and which of their columns it records, builds for each a
 * Firebird trigger that writes every insert, update and delete into CHANGELOG, and installs
 * whatever of that a database lacks. makeTables builds the table list once; loggedTables and the
 * two loggedTable lookups serve it. triggerStatement turns one table into trigger SQL, using item
 * for each column's text. statements puts the CHANGELOG table, its sequence, indexes and grants
 * before the triggers, and install runs only the ones whose objects are not yet there. setAccount
 * stores an account name in the session, and the triggers record it in place of the server's user.
 */
#include "data/changelogschema.h"

#include "core/errors.h"
#include "data/connection.h"
#include "data/schemaupgrade.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace brevanta
{
namespace ChangeLogSchema
{

namespace
{

using L = LoggedColumn;
// The second value of a column is its text flag: a column built with kInt is cast to VARCHAR(11)
// by item before it is logged.
constexpr bool kInt = false;

// A numeric column tied to Lookup::Species; location below does the same for Lookup::Location.
LoggedColumn species(const char *name)
{
    return {name, kInt, Lookup::Species};
}
LoggedColumn location(const char *name)
{
    return {name, kInt, Lookup::Location};
}

// Each entry gives its kind, its table and the columns the trigger logs, then further column names
// of that table. Columns given by name alone keep the struct's defaults. The order of the columns
// is the order of their items in the logged text.
std::vector<LoggedTable> makeTables()
{
    std::vector<LoggedTable> t;
    t.push_back({Kind::Strain,
                 "STRAINS",
                 {{"NAME"},
                  species("SPECIESID"),
                  {"STRAINNO", kInt},
                  {"SELMARKER"},
                  {"OTHERMARKER"},
                  {"GENOTYPE"},
                  {"PHENOTYPE"},
                  {"ORGIN"},
                  {"PROJECT"},
                  {"KEYWORD"},
                  {"REFERENCE"},
                  {"COMMENT1"},
                  {"COMMENT2"},
                  location("LOCATION"),
                  {"ALLPLASMIDS"},
                  {"STRAINPOSITION"},
                  {"ALLSELMAR"},
                  {"SPECIESMARKER"},
                  {"TIMEADDED"}},
                 "STRAINNO",
                 "NAME",
                 "COLOR",
                 "CUSTOMSTRAIN",
                 true});
    t.push_back({Kind::Plasmid,
                 "PLASMID",
                 {{"NAME"},
                  {"PLASMIDNO", kInt},
                  {"POLYLINKER"},
                  {"LENGHTBP"},
                  {"REFERENCE"},
                  {"SELMARKER"},
                  {"OTHERMARKER"},
                  {"ORGIN"},
                  {"KEYWORD"},
                  {"COMMENT1"},
                  {"COMMENT2"},
                  location("LOCATION"),
                  {"PLASMIDNUMBER", kInt},
                  {"TIMEADDED"}},
                 "PLASMIDNO",
                 "NAME",
                 "COLOR",
                 "CUSTOMPLASMID"});
    t.push_back({Kind::Oligo,
                 "OLIGO",
                 {{"NAME"},
                  {"OLIGONO", kInt},
                  {"SEQUENCE"},
                  {"RE"},
                  {"LENGTHBP"},
                  {"REFERENCE"},
                  {"PROJECT"},
                  {"KEYWORD"},
                  {"COMMENT1"},
                  {"COMMENT2"},
                  location("LOCATION"),
                  {"TIMEADDED"}},
                 "OLIGONO",
                 "NAME",
                 "COLOR",
                 "CUSTOMOLIGO"});
    t.push_back({Kind::Antibody,
                 "ANTIBODY",
                 {{"ABNUMBER", kInt},
                  {"ABNAME"},
                  {"CLONENUMBER"},
                  {"SPECIFICITY"},
                  {"ABSIZE"},
                  {"ISOTYPE"},
                  {"EXCITE"},
                  {"EMIT"},
                  {"CONCENTRATION"},
                  {"REFERENCE"},
                  {"PROJECT"},
                  {"KEYWORD"},
                  {"COMMENT1"},
                  {"COMMENT2"},
                  location("LOCATIONID"),
                  {"TIMEADDED"}},
                 "ABNUMBER",
                 "ABNAME",
                 "COLOR",
                 "CUSTOMANTIBODY"});
    t.push_back({Kind::Inventory,
                 "INVENTORY",
                 {{"INVENTORYNO", kInt},
                  {"NAME"},
                  {"INVPOSITION"},
                  {"REF"},
                  {"COMPANY"},
                  {"OWNER"},
                  {"DOP"},
                  {"COST"},
                  {"KEYWORD"},
                  {"COMMENT1"},
                  {"COMMENT2"},
                  location("LOCATIONID"),
                  {"TIMEADDED"}},
                 "INVENTORYNO",
                 "NAME",
                 "COLOR",
                 "CUSTOMID"});
    t.push_back(
        {Kind::Species, "SPECIES", {{"NAME"}, {"REFERENCE"}, {"COMMENT1"}, {"COMMENT2"}}, nullptr, "NAME", "COLOR"});
    t.push_back({Kind::Location, "LOCATIONS", {{"TEXT"}, {"COMMENT1"}, {"COMMENT2"}}, nullptr, "TEXT", "COLOR"});
    t.push_back({Kind::Antibiotic,
                 "SELECTION",
                 {{"TEXT"}, {"ABR"}, {"CONC"}, {"COMMENT1"}, {"COMMENT2"}},
                 nullptr,
                 "TEXT",
                 "COLOR"});
    t.push_back(
        {Kind::User, "USERACCOUNT", {{"NAME"}, {"RIGHTS", kInt}, {"PWD", true, Lookup::None, true}}, nullptr, "NAME"});
    return t;
}

// NAME ":" LENGTH ":" VALUE, NAME ":-" for null. Every literal carries the
// database's character set (cs, an introducer such as "_UTF8 "): a literal of
// the connection's set would turn the bytes of a database without one (NONE)
// into that set and refuse those that do not fit.
QString item(const LoggedColumn &c, const char *prefix, const QString &cs)
{
    const QString name = QLatin1String(c.name);
    const QString ref = QLatin1String(prefix) + QLatin1Char('.') + name;
    // A hidden column is logged as NAME:* without its value. triggerStatement passes hidden
    // columns to item only for updates, so a change to one shows up but its value never does.
    if (c.hidden)
        return cs + QStringLiteral("'") + name + QStringLiteral(":*'");
    // Example: STRAINNO = 42 becomes the text '42', so its item reads STRAINNO:2:42.
    const QString value = c.text ? ref : QStringLiteral("CAST(") + ref + QStringLiteral(" AS VARCHAR(11))");
    // The length lets a reader split items that are joined with no separator, even when a value
    // holds a colon. A null value makes CHAR_LENGTH null, so COALESCE yields NAME:- in its place.
    return cs + QStringLiteral("'") + name + QStringLiteral(":' || COALESCE(CHAR_LENGTH(") + value +
           QStringLiteral(") || ") + cs + QStringLiteral("':' || ") + value + QStringLiteral(", ") + cs +
           QStringLiteral("'-')");
}

// System tables store names as padded CHAR, so each name is trimmed and uppercased before it is
// compared. A failed query throws DbError with its SQL.
QSet<QString> names(QSqlDatabase &db, const QString &sql)
{
    QSet<QString> out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
    while (q.next())
        out.insert(q.value(0).toString().trimmed().toUpper());
    return out;
}

} // namespace

// Case-insensitive match on the column name; null when the table does not log that column.
const LoggedColumn *LoggedTable::column(const QString &name) const
{
    for (const LoggedColumn &c : columns)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Built on first use and kept for the life of the program.
const std::vector<LoggedTable> &loggedTables()
{
    static const std::vector<LoggedTable> tables = makeTables();
    return tables;
}

// A kind that is not in the list gets the first table, STRAINS, rather than an error.
const LoggedTable &loggedTable(Kind kind)
{
    for (const LoggedTable &t : loggedTables())
        if (t.kind == kind)
            return t;
    return loggedTables().front();
}

// Case-insensitive match; null for a table that has no history.
const LoggedTable *loggedTable(const QString &table)
{
    for (const LoggedTable &t : loggedTables())
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The trigger is named <table>_HISTORY and runs after every insert, update and delete. With
// charset UTF8, cs is "_UTF8 ", the introducer put before every literal.
QString triggerStatement(const LoggedTable &table, const QString &charset)
{
    const QString cs = QLatin1Char('_') + charset + QLatin1Char(' ');
    const QString name = QLatin1String(table.table);
    QString inserted, deleted, updated;
    for (const LoggedColumn &c : table.columns) {
        if (!c.hidden) {
            // Inserts log every non-hidden column of NEW, deletes every non-hidden column of OLD.
            inserted += QStringLiteral("        N = N || ") + item(c, "NEW", cs) + QStringLiteral(";\n");
            deleted += QStringLiteral("        O = O || ") + item(c, "OLD", cs) + QStringLiteral(";\n");
        }
        const QString col = QLatin1String(c.name);
        // IS DISTINCT FROM treats null as a value, so a change to or from null counts. Only
        // changed columns reach O and N.
        updated += QStringLiteral("        IF (NEW.") + col + QStringLiteral(" IS DISTINCT FROM OLD.") + col +
                   QStringLiteral(") THEN BEGIN O = O || ") + item(c, "OLD", cs) + QStringLiteral("; N = N || ") +
                   item(c, "NEW", cs) + QStringLiteral("; END\n");
    }
    // The values' variables take the database's character set, as its columns do.
    const QString variable = QStringLiteral(" VARCHAR(8000) CHARACTER SET ") + charset + QStringLiteral(" = ") + cs +
                             QStringLiteral("'';\n");
    // An update that changed no column leaves O empty and exits without a log row. The row's ID
    // comes from OLD on deletes and from NEW otherwise. Inserts store null old values and deletes
    // null new ones. ACCOUNT falls back to CURRENT_USER when setAccount stored nothing.
    return QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral("_HISTORY FOR ") + name +
           QStringLiteral(" ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1 AS\n") + QStringLiteral("DECLARE O") +
           variable + QStringLiteral("DECLARE N") + variable +
           QStringLiteral("DECLARE A CHAR(1);\n"
                          "BEGIN\n"
                          "    IF (INSERTING) THEN BEGIN\n"
                          "        A = 'I';\n") +
           inserted +
           QStringLiteral("    END ELSE IF (DELETING) THEN BEGIN\n"
                          "        A = 'D';\n") +
           deleted +
           QStringLiteral("    END ELSE BEGIN\n"
                          "        A = 'U';\n") +
           updated +
           QStringLiteral("        IF (O = '') THEN EXIT;\n"
                          "    END\n"
                          "    INSERT INTO CHANGELOG (ID, CHANGED, ACCOUNT, TABLENAME, RECORDID, ACTION, OLDVALUES, "
                          "NEWVALUES)\n"
                          "    VALUES (NEXT VALUE FOR CHANGELOG_IDS, CURRENT_TIMESTAMP,\n"
                          "        COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'BREVANTA_USER'), CURRENT_USER), '") +
           name +
           QStringLiteral(
               "',\n"
               "        IIF(:A = 'D', OLD.ID, NEW.ID), :A, IIF(:A = 'I', NULL, :O), IIF(:A = 'D', NULL, :N));\n"
               "END");
}

// Order matters: install keeps it, so the table and sequence exist before the indexes, grants and
// triggers that use them.
QStringList statements(const QString &charset)
{
    QStringList out{
        QStringLiteral("CREATE TABLE CHANGELOG (\n"
                       "    ID BIGINT NOT NULL PRIMARY KEY,\n"
                       "    CHANGED TIMESTAMP NOT NULL,\n"
                       "    ACCOUNT VARCHAR(100),\n"
                       "    TABLENAME VARCHAR(31) NOT NULL,\n"
                       "    RECORDID INTEGER NOT NULL,\n"
                       "    ACTION CHAR(1) NOT NULL,\n"
                       "    OLDVALUES BLOB SUB_TYPE TEXT,\n"
                       "    NEWVALUES BLOB SUB_TYPE TEXT\n"
                       ")"),
        QStringLiteral("CREATE SEQUENCE CHANGELOG_IDS"),
        QStringLiteral("CREATE INDEX CHANGELOG_RECORD ON CHANGELOG (TABLENAME, RECORDID)"),
        QStringLiteral("CREATE INDEX CHANGELOG_TIME ON CHANGELOG (CHANGED)"),
        QStringLiteral("CREATE INDEX CHANGELOG_ACTION ON CHANGELOG (ACTION, TABLENAME)"),
        // Every user's changes are logged through the triggers, which write
        // with the rights of whoever changes the row; administrators of the
        // program remove old history.
        QStringLiteral("GRANT SELECT, INSERT, DELETE ON CHANGELOG TO PUBLIC"),
        QStringLiteral("GRANT USAGE ON SEQUENCE CHANGELOG_IDS TO PUBLIC"),
    };
    for (const LoggedTable &t : loggedTables())
        out << triggerStatement(t, charset);
    return out;
}

void install(QSqlDatabase db)
{
    // Tables, sequences, triggers and indexes share one set; install only needs to know whether a
    // name is taken.
    QSet<QString> existing = names(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
    existing += names(db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS"));
    existing += names(db, QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS"));
    existing += names(db, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES"));
    // A new CHANGELOG table decides whether the grants run, since a grant has no name of its own
    // to look up.
    const bool newTable = !existing.contains(QStringLiteral("CHANGELOG"));
    // The triggers work in the database's character set (NONE when it has none).
    QString charset = QStringLiteral("NONE");
    {
        QSqlQuery q(db);
        // A failed query, or an empty name, leaves NONE.
        if (q.exec(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")) && q.next() &&
            !q.value(0).toString().trimmed().isEmpty())
            charset = q.value(0).toString().trimmed().toUpper();
    }
    QStringList missing;
    for (const QString &st : statements(charset)) {
        // simplified() folds the line breaks, so the third word is the object's name: CHANGELOG,
        // CHANGELOG_IDS, CHANGELOG_RECORD or STRAINS_HISTORY.
        const QStringList words = st.simplified().split(QLatin1Char(' '));
        if (words.value(0) == QLatin1String("GRANT")) {
            if (newTable)
                missing << st;
            continue;
        }
        // An object already present is skipped whatever its text, so an existing trigger keeps its
        // old body.
        if (!existing.contains(words.value(2).toUpper()))
            missing << st;
    }
    // A database that already has everything runs nothing.
    if (missing.isEmpty())
        return;
    // The missing statements go to runInOneTransaction together, in the order statements gave
    // them.
    runInOneTransaction(db, missing);
}

// The value lives in the connection's USER_SESSION context, which the triggers read for ACCOUNT.
// It must be set on each connection before the changes it should label.
void setAccount(QSqlDatabase db, const QString &account)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'BREVANTA_USER', ?) FROM RDB$DATABASE");
    q.prepare(sql);
    // An empty account binds null; setting a context variable to null removes it, so the triggers
    // fall back to CURRENT_USER.
    q.addBindValue(account.isEmpty() ? QVariant() : QVariant(account));
    // The function runs as the row is fetched.
    if (!q.exec() || !q.next())
        throw DbError(Connection::engineText(q.lastError()), sql);
    // Releases the one-row result once the value is set.
    q.finish();
}

} // namespace ChangeLogSchema
} // namespace brevanta
