#pragma once

class QJsonObject;
class QTextStream;

namespace brevanta
{
class DataModule;
}

// The main window's start on the open database: prints the times and sets
// "first_rows_ms" (log-in accepted to the strain grid painted with its first
// rows), "start_all_rows_ms" (to every row of every list read while the
// window is in use) and "start_longest_wait_ms" (the longest the window went
// without looking at the user's input meanwhile).
void startFigures(brevanta::DataModule &dmod, QJsonObject &figures, QTextStream &out);
