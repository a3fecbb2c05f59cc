#include "reports/pagerows.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brevanta
{

bool PageRow::isEmpty() const
{
    return std::all_of(values.begin(), values.end(), [](const QString &v) { return v.isEmpty(); });
}

QString boxText(const PageText &text)
{
    QStringList lines;
    for (const TextLine &l : text.lines)
        lines << l.text;
    return lines.join(QLatin1Char('\n'));
}

std::vector<PageRow> pageRows(const Page &page)
{
    // Level boxes share a row: tops rounded to a tenth of a millimetre.
    std::map<long, std::vector<const PageText *>> byTop;
    for (const PageText &t : page.texts)
        byTop[std::lround(t.box.top() * 10)].push_back(&t);
    std::vector<PageRow> rows;
    for (auto &[top, boxes] : byTop) {
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const PageText *a, const PageText *b) { return a->box.left() < b->box.left(); });
        PageRow row;
        row.band = boxes.front()->band;
        row.top = top / 10.0;
        for (const PageText *t : boxes) {
            row.values << boxText(*t);
            row.lefts.push_back(t->box.left());
            row.styles.push_back(t->style);
            row.fixed = row.fixed && t->fixed;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace brevanta
