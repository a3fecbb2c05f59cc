#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace brevanta
{

// A question about one record, followed by what names that record (a blank
// line, then one "Caption: value" line each), so the user sees which record
// the answer acts on: "Do you want to delete this strain permanently?\n\n
// Number: 12\nName: DH5alpha". An empty value reads "(empty)".
QString recordQuestion(const QString &question, const QList<std::pair<QString, QString>> &naming);

} // namespace brevanta
