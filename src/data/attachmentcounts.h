#pragma once

#include <QString>

namespace brevanta
{

class ClientDataset;

// The calculated field "attachments" of a main kind's rows: how many files
// are kept with each record (null when none). The counts are read once per
// refresh, one grouped count over the table of attachments by its index; no
// file contents are read. A database without that table shows no counts.
inline constexpr const char *kAttachmentCountField = "attachments";
void addAttachmentCount(ClientDataset &rows, const QString &table);

} // namespace brevanta
