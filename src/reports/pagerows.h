#pragma once

#include "reports/reportpage.h"

#include <QString>

#include <vector>

namespace brevanta
{

// A printed line of a band: the boxes whose tops are level, left to right.
// It points into its page, which must outlive it.
struct PageRow {
    Band band = Band::Data;
    double top = 0;                      // mm
    std::vector<const PageText *> boxes; // boxes without text included, so columns keep their places
    bool fixed = true;                   // every box holds a template's own text (no field)
    bool isEmpty() const;
};

// The rows of a page from top to bottom.
std::vector<PageRow> pageRows(const Page &page);

// The text of a box. As printed: its laid-out lines joined by line breaks,
// or, where the box cut its text, the whole text. Otherwise the whole text
// as it was before wrapping.
QString boxText(const PageText &text, bool asPrinted);

} // namespace brevanta
