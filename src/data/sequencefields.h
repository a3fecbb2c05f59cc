#pragma once

namespace brevanta
{

class ClientDataset;

// The figures of an oligo's sequence as calculated fields, computed when read
// and never stored: "seqlength" (bases), "seqgc" (GC content in %, one
// decimal) and "seqtm" (melting temperature in °C, one decimal, at the
// conditions of the settings file as they were at the latest refresh). A
// sequence with a character that is not a nucleotide code has none of them;
// one with degenerate codes other than N has no melting temperature.
void addSequenceFields(ClientDataset &oligos);

} // namespace brevanta
