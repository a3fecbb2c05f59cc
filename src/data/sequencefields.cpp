/*
 * Adds three calculated fields to an oligo dataset, each computed from the row's SEQUENCE column
 * through sequenceOf, which gives a null text for an empty or invalid sequence. The melting
 * temperature uses a shared set of conditions that is reloaded from the settings each time the
 * dataset is about to refresh.
 */
#include "data/sequencefields.h"

#include "data/clientdataset.h"
#include "sequence/meltingtemperature.h"
#include "sequence/nucleotides.h"

#include <memory>

namespace brevanta
{

namespace
{

// The row's cleaned sequence, or a null text when it is empty or not a nucleotide sequence.
QString sequenceOf(const ClientDataset &d, int row)
{
    const QString sequence = nucleotides::cleaned(d.text(row, d.fieldIndex(QStringLiteral("SEQUENCE"))));
    if (sequence.isEmpty() || nucleotides::firstInvalid(sequence) >= 0)
        return QString();
    return sequence;
}

} // namespace

void addSequenceFields(ClientDataset &oligos)
{
    // Shared between the refresh handler and the seqtm function, so a reload changes the
    // conditions that seqtm reads.
    auto conditions = std::make_shared<TmConditions>(TmConditions::fromSettings());
    // Using the dataset as the receiver ties the connection's lifetime to the dataset.
    QObject::connect(&oligos, &ClientDataset::aboutToRefresh, &oligos,
                     [conditions] { *conditions = TmConditions::fromSettings(); });
    oligos.addCalculatedField(QStringLiteral("seqlength"), 10, [](const ClientDataset &d, int row) {
        const QString sequence = sequenceOf(d, row);
        // A null QVariant leaves the field empty for that row.
        return sequence.isNull() ? QVariant() : QVariant(nucleotides::length(sequence));
    });
    oligos.addCalculatedField(QStringLiteral("seqgc"), 10, [](const ClientDataset &d, int row) {
        const QString sequence = sequenceOf(d, row);
        return sequence.isNull() ? QVariant() : QVariant(QString::number(nucleotides::gcPercent(sequence), 'f', 1));
    });
    oligos.addCalculatedField(QStringLiteral("seqtm"), 10, [conditions](const ClientDataset &d, int row) {
        // The field stays empty whenever meltingTemperature gives no value.
        const std::optional<double> tm = meltingTemperature(sequenceOf(d, row), *conditions);
        return tm ? QVariant(QString::number(*tm, 'f', 1)) : QVariant();
    });
}

} // namespace brevanta
