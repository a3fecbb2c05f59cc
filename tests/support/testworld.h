#pragma once

#include "data/datamodule.h"
#include "scriptedprompter.h"

#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace brevanta
{

// A world for one test: a temporary program folder holding a fresh database
// ("db.fdb", the schema and the account admin) and the settings file
// "brevanta.ini" pointing at it; the scripted prompter installed. When the
// world ends, the program folder and prompter in force before it come back.
class TestWorld
{
public:
    // createDb false leaves the folder without a database.
    explicit TestWorld(bool createDb = true, bool demo = false);
    ~TestWorld();

    QString folder() const;  // with a trailing separator
    QString dbPath() const;  // the database file
    QString iniPath() const; // the settings file

    // Creates the data module, opens the database through the start-up path
    // and loads every dataset. Fails the test on any message.
    DataModule &openData();
    void closeData();
    DataModule *dmod() const { return m_dmod.get(); }

    // Runs one statement on the open connection (fails the test on an error).
    void exec(const QString &sql) const;
    // The first column of the first row of a query.
    QVariant scalar(const QString &sql) const;

    ScriptedPrompter prompter;

private:
    QTemporaryDir m_dir;
    // What this world replaced, put back when it ends (worlds may nest).
    Prompter *m_previousPrompter = nullptr;
    QString m_previousFolder;
    std::unique_ptr<DataModule> m_dmod;
};

} // namespace brevanta
