#pragma once

#include "reports/reportpage.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brevanta
{

// A printed line of a band: the boxes whose tops are level, left to right,
// each box's text with its own line breaks.
struct PageRow {
    Band band = Band::Data;
    double top = 0; // mm
    QStringList values;
    std::vector<double> lefts; // mm, one per value
    std::vector<TextStyle> styles;
    bool fixed = true; // every box holds a template's own text (no field)
    bool isEmpty() const;
};

// The rows of a page from top to bottom (boxes without text included as
// empty values, so columns keep their places).
std::vector<PageRow> pageRows(const Page &page);

// The text of a box: its laid-out lines joined by line breaks.
QString boxText(const PageText &text);

} // namespace brevanta
