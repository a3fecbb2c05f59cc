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

// The text of a box. As printed: its laid-out lines joined by line breaks.
// Otherwise the text as it was before wrapping: lines joined where the
// text broke them, by a space where a line wrapped at a space, directly
// where a word was broken.
QString boxText(const PageText &text, bool asPrinted);

} // namespace brevanta
