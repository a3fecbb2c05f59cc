/*
 * Groups a page's text boxes into printed rows by the level of their tops, and gives a box's text
 * either as laid out or whole.
 */
#include "reports/pagerows.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brevanta
{

bool PageRow::isEmpty() const
{
    // Also true for a row with no boxes.
    return std::all_of(boxes.begin(), boxes.end(), [](const PageText *t) { return t->lines.empty(); });
}

QString boxText(const PageText &text, bool asPrinted)
{
    // A box cut in print still gives its whole text.
    if (!asPrinted || text.cut)
        return text.text;
    QString out;
    for (const TextLine &l : text.lines) {
        if (&l != &text.lines.front())
            out += QLatin1Char('\n');
        out += l.text;
    }
    return out;
}

std::vector<PageRow> pageRows(const Page &page)
{
    // Level boxes share a row: tops rounded to a tenth of a millimetre.
    std::map<long, std::vector<const PageText *>> byTop;
    // Tops of 12.31 and 12.34 mm both key to 123 and share a row at 12.3 mm, while 12.36 keys to
    // 124 and starts another; the map yields rows top to bottom.
    for (const PageText &t : page.texts)
        byTop[std::lround(t.box.top() * 10)].push_back(&t);
    std::vector<PageRow> rows;
    rows.reserve(byTop.size());
    for (auto &[top, boxes] : byTop) {
        // Stable, so boxes at the same left keep page order; the leftmost box gives the row its
        // band.
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const PageText *a, const PageText *b) { return a->box.left() < b->box.left(); });
        PageRow row;
        row.band = boxes.front()->band;
        row.top = static_cast<double>(top) / 10.0;
        for (const PageText *t : boxes)
            row.fixed = row.fixed && t->fixed;
        row.boxes = std::move(boxes);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace brevanta
