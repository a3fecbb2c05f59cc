#pragma once

#include <QString>

namespace brevanta
{

// "The program folder": where the settings file and the default database live.
// It is the executable's folder unless a test (or the fallback for a read-only
// installation) points it elsewhere. Every path of the program starts here.
class AppPaths
{
public:
    // The folder, with a trailing separator.
    static QString programFolder();
    // Points the program folder at dir (tests, and the XDG fallback).
    static void setProgramFolder(const QString &dir);
    // The settings file: the executable's base name with ".ini" in the program folder.
    static QString settingsFile();
    static void setSettingsFileName(const QString &fileName);
    // The default database file: "db.fdb" in the program folder.
    static QString defaultDatabase();
};

} // namespace brevanta
