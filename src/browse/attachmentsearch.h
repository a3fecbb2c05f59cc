#pragma once

#include "core/kind.h"

#include <QStringList>

namespace brevanta
{

// The search column choices of a main kind: the titles of the grid's shown
// columns without the count of files (a figure, not a text to search), then
// "Attachment name", which finds the records that keep a file whose name
// holds the text.
namespace AttachmentSearch
{

inline constexpr const char *kChoice = "Attachment name";

QStringList searchChoices(Kind kind, const QStringList &titles);

} // namespace AttachmentSearch
} // namespace brevanta
