#pragma once

class QJsonObject;
class QTextStream;

// Finding oligos by sequence: prints the time and sets "oligo_find_ms" and "oligo_find_hits".
void oligoFindFigures(QJsonObject &figures, QTextStream &out);
