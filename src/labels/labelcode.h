#pragma once

#include "core/kind.h"

#include <QString>

#include <optional>

namespace brevanta
{

// What a label's code names: a record of a main kind by its number (strains
// by their species' ID and their number within it).
struct LabelCode {
    Kind kind = Kind::Strain;
    int speciesId = 0; // strains only
    int number = 0;

    // "BRV:S:<species id>:<strain number>", "BRV:P:<plasmid number>",
    // "BRV:O:<oligo number>", "BRV:A:<antibody number>", "BRV:I:<inventory number>".
    QString text() const;
    // The code read back; nullopt for a text that is not one (any case,
    // blanks around it ignored).
    static std::optional<LabelCode> parse(const QString &text);
    // Whether text starts like a code ("BRV:", any case).
    static bool looksLikeCode(const QString &text);

    bool operator==(const LabelCode &o) const
    {
        return kind == o.kind && speciesId == o.speciesId && number == o.number;
    }
};

// The letter of a main kind in a code (S, P, O, A, I).
QChar labelCodeLetter(Kind kind);

} // namespace brevanta
