#pragma once

class QJsonObject;
class QTextStream;

namespace brevanta
{
class DataModule;
}

namespace brevanta::bench
{
// Reports: the strain overview as a PDF file of 1,000 strains and of all
// ("report_pdf_1000_ms", "report_pdf_100k_ms"), its preview, labels and the
// export formats; prints each.
void reportFigures(DataModule &dmod, QJsonObject &figures, QTextStream &out);
} // namespace brevanta::bench
