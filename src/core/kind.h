#pragma once

namespace brevanta
{

// The kinds of rows the program keeps. The first five are the main kinds
// with pages, numbers and custom lists.
enum class Kind { Strain, Plasmid, Oligo, Antibody, Inventory, Species, Location, Antibiotic, User };
inline constexpr int kKindCount = 9;
inline constexpr int kMainKindCount = 5;
inline bool isMainKind(Kind k)
{
    return static_cast<int>(k) < kMainKindCount;
}

} // namespace brevanta
