#pragma once

#include <QString>

namespace brevanta
{

// "The program folder": where the default database lives, and the settings
// folder, where the settings file lives. A copy run from a build folder keeps
// both next to its executable. An installed program (its executable beside a
// share/brevanta folder) or one whose folder is not writable keeps its settings
// in the user's XDG config folder (~/.config/Brevanta) and its default
// database in the XDG data folder (~/.local/share/Brevanta). A test points the
// program folder elsewhere, and the settings follow it.
class AppPaths
{
public:
    // The folder, with a trailing separator.
    static QString programFolder();
    // Points the program folder at dir (tests, and the XDG fallback).
    static void setProgramFolder(const QString &dir);
    // The folder of the settings file, with a trailing separator.
    static QString settingsFolder();
    // True for a program installed by the package manager (or by cmake --install):
    // it never replaces itself.
    static bool isInstalled();
    // The settings file: the executable's base name with ".ini" in the settings folder.
    static QString settingsFile();
    static void setSettingsFileName(const QString &fileName);
    // The default database file: "db.fdb" in the program folder.
    static QString defaultDatabase();
};

} // namespace brevanta
