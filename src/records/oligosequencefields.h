#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

namespace brevanta
{

class RecordDialog;

// The sequence behaviour of the oligo dialogs, on the dialog's own boxes:
// - the figures of the sequence (length, GC content, melting temperature)
//   shown below the boxes as the user types;
// - "Length bp" follows the sequence while it is empty or holds the length
//   computed before; a different length typed by the user is kept;
// - spaces, line breaks and digits are taken out of the sequence when the
//   user leaves the box and on "Save", so the box shows what is stored;
// - "Save" refuses a sequence with a character that is not a nucleotide code;
// - "Reverse complement" puts the sequence's reverse complement on the clipboard.
class OligoSequenceFields : public QObject
{
    Q_OBJECT
public:
    explicit OligoSequenceFields(RecordDialog &dialog);

    // The figures as shown ("Length: 20 bases   GC: 50.0 %   Tm: 58.3 °C").
    QString figuresText() const;
    // Cleans the sequence box; false (with the message shown) when a character is not a code.
    bool checkBeforeSave();
    // The message for a sequence whose character at index is not a nucleotide code.
    static QString invalidMessage(const QString &fieldCaption, const QString &sequence, int index);
    void copyReverseComplement();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sequenceEdited();
    void clean();

    RecordDialog &m_dialog;
    QLineEdit *m_sequence = nullptr;
    QLineEdit *m_length = nullptr;
    QLabel *m_figures = nullptr;
    int m_computedLength = 0; // the length the sequence gave before the latest change
};

} // namespace brevanta
