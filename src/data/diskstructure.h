#pragma once

#include <QString>

namespace brevanta
{

// A database file written by another version of the engine has another
// on-disk structure, which this engine refuses to open ("unsupported on-disk
// structure"). These name the structure and the version that wrote it.
namespace DiskStructure
{

// The structure version "major.minor" that the engine's refusal names, or,
// failing that, read from the file's header ("11" when only the major is
// known); empty when neither tells.
QString foundVersion(const QString &path, const QString &engineText);
// The engine version that writes a structure version ("Firebird 2.5").
QString engineVersion(const QString &structure);
// The plain explanation of a refusal, naming the file, the version that
// wrote it and how to convert it; empty when engineText is no such refusal.
QString explain(const QString &path, const QString &engineText);

} // namespace DiskStructure

} // namespace brevanta
