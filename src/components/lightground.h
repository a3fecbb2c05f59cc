#pragma once

class QWidget;

namespace brevanta
{

// Gives a window or panel the light ground of the record, log-in and account
// windows: white behind dark text, set together in every colour group, so
// that a dark desktop palette (light text) never leaves white text on white.
// Fields, lists and buttons keep the desktop's colours, whose text and ground
// already go together.
void setLightGround(QWidget *widget);

} // namespace brevanta
