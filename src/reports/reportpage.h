#pragma once

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace brevanta
{

// The parts of a page, top to bottom.
enum class Band { Header, Data, Footer };

// How a text box's text looks: Arial (a metric-compatible face), black.
struct TextStyle {
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

// One laid-out line of a text box, in millimetres from the page's top left.
struct TextLine {
    QString text;
    double x = 0;        // left end of the line
    double baseline = 0; // baseline
    double width = 0;    // advance of the text
    // What ended the line before: a line break of the text ('\n'), a space
    // where the text wrapped (' '), or nothing for the first line and a
    // word broken inside (0). Text formats join the lines of a box with it.
    char16_t joinBefore = 0;
    int start = 0; // where the line begins in its box's whole text
};

// A text box as laid out: its box, the lines that fit inside it, and where it
// came from (the band, the record printed in it and its place in the band),
// which the text formats use to rebuild rows and columns.
struct PageText {
    QRectF box; // mm
    TextStyle style;
    std::vector<TextLine> lines;
    // The whole text (line breaks as '\n'), and whether the lines hold less
    // of it than there is: the box cannot grow, so its last line then ends
    // with "…". The data exports take the whole text.
    QString text;
    bool cut = false;
    Band band = Band::Data;
    int record = -1;    // the band's record on this page (0, 1, ...), -1 outside data bands
    int column = 0;     // the box's place among the boxes of its band
    bool fixed = false; // the template's own text (title, heading, label), not a field
};

struct PageLine {
    QLineF line;        // mm
    double width = 0.3; // mm
};

// One laid-out page: everything at its place in millimetres.
struct Page {
    int index = 0;   // from 0
    int records = 0; // records printed on it
    QSizeF size;     // mm
    std::vector<PageText> texts;
    std::vector<PageLine> lines;
    // Filled black rectangles (the modules of a label's code), drawn crisp
    // without smoothing so that adjacent modules meet edge to edge.
    std::vector<QRectF> fills; // mm
};

} // namespace brevanta
