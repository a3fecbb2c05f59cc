/*
 * Lays out a record dialog's table for a given font. The scale is the line height over 14, never
 * below 1. The constructor measures each caption against its field and keeps the largest overrun
 * of each column as that column's shift. map then moves and widens every design rectangle by those
 * shifts.
 */
#include "records/dialogplacement.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>

namespace brevanta
{

DialogPlacement::DialogPlacement(const DialogSpec &spec, int lineHeight,
                                 const std::function<int(const char *)> &captionWidth)
    : m_spec(spec), m_scale(std::max(1.0, double(lineHeight) / kDesignFontHeight))
{
    // How far each column's widest caption reaches past its fields.
    for (const ControlSpec &c : spec.controls) {
        if (!c.caption)
            continue;
        const int labelX = rightColumn(c) ? spec.rightLabelX : spec.leftLabelX;
        // Example at scale 1: a label at x 20 with a 70-pixel caption, the 4-pixel gap and a field
        // at x 88 give a need of 6. A negative need leaves the shift at its starting 0.
        const int need = scaled(labelX) + captionWidth(c.caption) + kLabelGap - scaled(c.x);
        int &shift = rightColumn(c) ? m_rightShift : m_leftShift;
        shift = std::max(shift, need);
    }
}

DialogPlacement::DialogPlacement(const DialogSpec &spec, const QFontMetrics &metrics)
    : DialogPlacement(spec, metrics.height(),
                      [&metrics](const char *caption) { return metrics.horizontalAdvance(QString::fromUtf8(caption)); })
{
}

int DialogPlacement::scaled(int v) const
{
    return int(std::lround(v * m_scale));
}

int DialogPlacement::width() const
{
    return scaled(m_spec.width) + m_leftShift + m_rightShift;
}

int DialogPlacement::height() const
{
    return scaled(m_spec.height);
}

int DialogPlacement::panelY() const
{
    return scaled(m_spec.panelY);
}

QRect DialogPlacement::map(const QRect &design) const
{
    const bool right = rightColumn(design.x());
    // The right column moves by both shifts, since a wider left column pushes it along.
    const int x = scaled(design.x()) + m_leftShift + (right ? m_rightShift : 0);
    int w = scaled(design.width());
    // A left field that reaches into the right column grows with it.
    if (!right && design.x() + design.width() > m_spec.rightLabelX)
        w += m_rightShift;
    return QRect(x, scaled(design.y()), w, scaled(design.height()));
}

QRect DialogPlacement::control(const ControlSpec &c) const
{
    // A height of 0, buttons included, takes the edit-box height of 21.
    return map(QRect(c.x, c.y, c.w, c.h > 0 ? c.h : kEditHeight));
}

QPoint DialogPlacement::label(const ControlSpec &c, int labelHeight) const
{
    // The right column's labels move only by the left shift; the right shift moves their fields.
    const int x = rightColumn(c) ? scaled(m_spec.rightLabelX) + m_leftShift : scaled(m_spec.leftLabelX);
    const QRect field = control(c);
    // The label is centred on its field: a 21-pixel field and a 15-pixel label give field.y() + 3.
    return QPoint(x, field.y() + (field.height() - labelHeight) / 2);
}

} // namespace brevanta
