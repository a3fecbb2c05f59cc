/*
 * Sets up one test's environment by switching the program's global folder, settings file name and
 * prompter, and puts back the previous folder and prompter at the end. Statements and queries run
 * on Connection::database().
 */
#include "testworld.h"

#include "core/apppaths.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/dbcreate.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace brevanta
{

TestWorld::TestWorld(bool createDb, bool demo)
{
    // The previous folder is read before it is replaced, so the destructor can restore it.
    m_previousFolder = AppPaths::programFolder();
    AppPaths::setProgramFolder(m_dir.path());
    AppPaths::setSettingsFileName(QStringLiteral("brevanta.ini"));
    m_previousPrompter = setPrompter(&prompter);
    if (createDb) {
        createDatabase(dbPath(), demo);
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), dbPath());
    }
}

TestWorld::~TestWorld()
{
    // The data module ends while this world's folder and prompter are still in force.
    closeData();
    setPrompter(m_previousPrompter);
    AppPaths::setProgramFolder(m_previousFolder);
}

QString TestWorld::folder() const
{
    return AppPaths::programFolder();
}
QString TestWorld::dbPath() const
{
    return m_dir.path() + QStringLiteral("/db.fdb");
}
QString TestWorld::iniPath() const
{
    return m_dir.path() + QStringLiteral("/brevanta.ini");
}

DataModule &TestWorld::openData()
{
    closeData();
    m_dmod = std::make_unique<DataModule>();
    // On failure, the last text the prompter recorded is given as the reason.
    if (!m_dmod->openAtStart(prompter))
        qFatal("the test database did not open: %s", qPrintable(prompter.last()));
    m_dmod->loadData();
    return *m_dmod;
}

void TestWorld::closeData()
{
    m_dmod.reset();
}

void TestWorld::exec(const QString &sql) const
{
    QSqlQuery q(Connection::database());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QVariant TestWorld::scalar(const QString &sql) const
{
    QSqlQuery q(Connection::database());
    // A query that returns no row also fails the test.
    if (!q.exec(sql) || !q.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0);
}

} // namespace brevanta
