#pragma once

#include "records/dialogspecs.h"

#include <QPoint>
#include <QRect>

#include <functional>

class QFontMetrics;

namespace brevanta
{

// Where a record dialog's controls go for the font it is shown in. The
// tables give places for the design font (a line of kDesignFontHeight
// pixels); every place and size is scaled by the font's line height over
// that, never below 1. A label column whose widest caption would reach its
// fields moves those fields right (the right-hand column with them), and the
// dialog and the fields that span both columns grow by as much, so the
// arrangement stays that of the table and no label covers a field.
class DialogPlacement
{
public:
    static constexpr int kDesignFontHeight = 14;
    static constexpr int kPanelHeight = 43;
    static constexpr int kEditHeight = 21;
    static constexpr int kLabelGap = 4; // between a label's end and its field

    // lineHeight: the font's line height; captionWidth: a caption's width in it.
    DialogPlacement(const DialogSpec &spec, int lineHeight, const std::function<int(const char *)> &captionWidth);
    DialogPlacement(const DialogSpec &spec, const QFontMetrics &metrics);

    double scale() const { return m_scale; }
    int leftShift() const { return m_leftShift; }
    int rightShift() const { return m_rightShift; }
    int width() const;
    int height() const;
    int panelY() const;
    // A length of the design scaled.
    int scaled(int v) const;

    // A rectangle of the design, in the dialog as laid out.
    QRect map(const QRect &design) const;
    QRect control(const ControlSpec &c) const;
    // The top left corner of a control's label of the given height.
    QPoint label(const ControlSpec &c, int labelHeight) const;

private:
    bool rightColumn(int x) const { return x >= m_spec.width / 2; }
    bool rightColumn(const ControlSpec &c) const { return rightColumn(c.x); }

    const DialogSpec &m_spec;
    double m_scale = 1;
    int m_leftShift = 0;
    int m_rightShift = 0;
};

} // namespace brevanta
