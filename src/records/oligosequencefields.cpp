/*
 * Attaches oligo sequence behaviour to a RecordDialog's SEQUENCE and LENGTHBP boxes and adds a
 * label for the sequence figures. Each change to the sequence runs sequenceEdited, which updates
 * the length box and the figures. Leaving the box, and checkBeforeSave, strip non-nucleotide
 * filler from it through clean(). The object is the dialog's child, so it is deleted with the
 * dialog.
 */
#include "records/oligosequencefields.h"

#include "core/prompter.h"
#include "records/recorddialog.h"
#include "sequence/meltingtemperature.h"
#include "sequence/nucleotides.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brevanta
{

namespace
{

const QString kSequence = QStringLiteral("SEQUENCE");
const QString kLength = QStringLiteral("LENGTHBP");

} // namespace

OligoSequenceFields::OligoSequenceFields(RecordDialog &dialog) : QObject(&dialog), m_dialog(dialog)
{
    m_sequence = dialog.edit(kSequence);
    m_length = dialog.edit(kLength);
    m_figures = new QLabel(&dialog);
    m_figures->setObjectName(QStringLiteral("SequenceFigures"));
    // Fixed, unscaled pixels under the comment boxes. It ends at x 449, left of the
    // reverse-complement button at 458.
    m_figures->setGeometry(119, 241, 330, 16);
    connect(m_sequence, &QLineEdit::textChanged, this, &OligoSequenceFields::sequenceEdited);
    m_sequence->installEventFilter(this);
    // When the dialog has no such button, or the control is not a push button, nothing is
    // connected.
    if (auto *button = qobject_cast<QPushButton *>(dialog.control(QStringLiteral("ReverseComplementButton"))))
        connect(button, &QPushButton::clicked, this, &OligoSequenceFields::copyReverseComplement);
    // Sets the length and figures for whatever the box holds when this is built.
    sequenceEdited();
}

QString OligoSequenceFields::figuresText() const
{
    const QString sequence = nucleotides::cleaned(m_sequence->text());
    if (sequence.isEmpty())
        return QString();
    const int bad = nucleotides::firstInvalid(sequence);
    if (bad >= 0)
        return QStringLiteral("\"%1\" is not a nucleotide code").arg(sequence.at(bad));
    // A missing temperature is shown as "-".
    const std::optional<double> tm = meltingTemperature(sequence, TmConditions::fromSettings());
    return QStringLiteral("Length: %1 bases   GC: %2 %   Tm: %3")
        .arg(nucleotides::length(sequence))
        .arg(nucleotides::gcPercent(sequence), 0, 'f', 1)
        .arg(tm ? QString::number(*tm, 'f', 1) + QStringLiteral(" \u00b0C") : QStringLiteral("-"));
}

void OligoSequenceFields::sequenceEdited()
{
    const int computed = nucleotides::length(nucleotides::cleaned(m_sequence->text()));
    if (m_length) {
        const QString typed = m_length->text().trimmed();
        // Example: the box shows "20", which was computed before, and one base is added, so it
        // becomes "21". A typed "25" is kept. An empty sequence clears the box.
        if (typed.isEmpty() || typed == QString::number(m_computedLength))
            m_length->setText(computed > 0 ? QString::number(computed) : QString());
    }
    // Updated after the comparison, which needs the previous value.
    m_computedLength = computed;
    m_figures->setText(figuresText());
}

bool OligoSequenceFields::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed, so the box still handles its focus loss.
    if (watched == m_sequence && event->type() == QEvent::FocusOut)
        clean();
    return QObject::eventFilter(watched, event);
}

void OligoSequenceFields::clean()
{
    const QString cleaned = nucleotides::cleaned(m_sequence->text());
    // The text is set only when cleaning changed it, so an unchanged box keeps its cursor.
    if (cleaned != m_sequence->text())
        m_sequence->setText(cleaned);
}

QString OligoSequenceFields::invalidMessage(const QString &fieldCaption, const QString &sequence, int index)
{
    return QStringLiteral("The field \"%1\" holds \"%2\" at position %3, which is not a nucleotide code. A sequence "
                          "may hold only the letters A, C, G, T, U, N, R, Y, S, W, K, M, B, D, H and V.")
        .arg(fieldCaption, sequence.at(index))
        .arg(index + 1);
}

bool OligoSequenceFields::checkBeforeSave()
{
    // Cleaning first makes bad an index into the box's own text, so the selection marks that
    // character.
    clean();
    const QString sequence = m_sequence->text();
    const int bad = nucleotides::firstInvalid(sequence);
    if (bad < 0)
        return true;
    prompter().error(invalidMessage(m_dialog.fieldCaption(kSequence), sequence, bad));
    m_sequence->setFocus(Qt::OtherFocusReason);
    m_sequence->setSelection(bad, 1);
    return false;
}

void OligoSequenceFields::copyReverseComplement()
{
    // The reverse complement is taken from a cleaned copy; the box itself is left as typed.
    const QString sequence = nucleotides::cleaned(m_sequence->text());
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(nucleotides::reverseComplement(sequence));
}

} // namespace brevanta
