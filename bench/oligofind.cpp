#include "oligofind.h"

#include "sequence/nucleotides.h"
#include "sequence/oligofinder.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cmath>

using namespace brevanta;

// Finding oligos by sequence: 10,000 oligos of 18 to 30 bases and a query of
// 10,000 bases holding 20 of them on either strand; the index built and the
// query searched, as the search choice "sequence" does. The best of five.
void oligoFindFigures(QJsonObject &figures, QTextStream &out)
{
    QRandomGenerator random(29);
    auto bases = [&random](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s.append(QLatin1Char("ACGT"[random.bounded(4)]));
        return s;
    };
    QStringList oligos;
    for (int i = 0; i < 10000; ++i)
        oligos << bases(18 + random.bounded(13));
    QString query = bases(10000);
    for (int i = 0; i < 20; ++i) {
        const QString &oligo = oligos.at(i * 500);
        const QString site = i % 2 ? nucleotides::reverseComplement(oligo) : oligo;
        query.replace(i * 500, site.size(), site);
    }
    double best = 1e9;
    qsizetype hits = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const OligoFinder finder(oligos);
        hits = finder.find(query).size();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("%1 %2 ms (%3 found)")
               .arg(QStringLiteral("oligos by sequence"), -28)
               .arg(best, 9, 'f', 1)
               .arg(hits)
        << Qt::endl;
    figures[QStringLiteral("oligo_find_ms")] = std::round(best * 100.0) / 100.0;
    figures[QStringLiteral("oligo_find_hits")] = double(hits);
}
