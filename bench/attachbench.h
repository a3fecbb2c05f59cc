#pragma once

class QJsonObject;
class QTextStream;

namespace brevanta
{
class DataModule;
}

// The figures after the database's: finding oligos by sequence, and a file
// of 20 MB attached and read back ("attach_20mb_ms", "attach_peak_rss_growth_mb").
void moreFigures(brevanta::DataModule &dmod, QJsonObject &figures, QTextStream &out);
