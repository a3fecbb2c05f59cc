#pragma once

#include <QDialog>
#include <QMap>
#include <QVariant>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace brevanta
{

class KeyedComboBox;
struct ControlSpec;

// The property of a new record's dialog holding the number proposed into its
// number box, so a save tells an untouched proposal from a number typed.
inline constexpr const char *kProposedNumber = "proposedNumber";
struct DialogSpec;
class DialogPlacement;

// A record dialog's entries keyed by column name in capitals.
using ColumnValues = QMap<QString, QVariant>;

// The frame of every record dialog: a picture strip on top, at the bottom a
// white panel with "Cancel" (closes with Cancel) and "Save" (closes with OK).
// Enter and Escape do not close it. The record dialogs are built from their
// table of controls: every control at its place, its label beside it, the
// tab order ("Cancel", "Save", then the fields) and the focus on show.
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    // The bare frame, caption "New".
    explicit RecordDialog(QWidget *parent = nullptr);
    ~RecordDialog() override;

    const DialogSpec *spec() const { return m_spec; }

    // A control by objectName (exact, else without regard to case); nullptr if none.
    QWidget *control(const QString &name) const;
    QLineEdit *edit(const QString &name) const;
    KeyedComboBox *combo(const QString &name) const;
    QDateEdit *datePicker(const QString &name) const;
    QList<KeyedComboBox *> combos() const;

    // A box's text exactly as typed; an empty box gives an empty (not null) text.
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text);
    // The caption of a control's label without its colon (the name when it has none).
    QString fieldCaption(const QString &name) const;

    // The entries by column: every shown control that names a column gives
    // its text exactly as typed, its key, or its date as short-date text.
    ColumnValues values() const;
    // Puts a text, or a key, into the control of a column.
    void setValue(const QString &column, const QVariant &value);
    // The shown control of a column (without regard to case), or nullptr.
    QWidget *columnControl(const QString &column) const;
    // The caption of a column's field, for messages.
    QString columnCaption(const QString &column) const;
    // Gives a column's control the focus, its text selected.
    void focusColumn(const QString &column);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    // Asked when "Save" is pressed; false keeps the dialog open with every entry.
    void setSaveCheck(std::function<bool()> check) { m_saveCheck = std::move(check); }

    // The key of the row an edit dialog was filled from.
    int recordId() const { return m_recordId; }
    void setRecordId(int id) { m_recordId = id; }

protected:
    RecordDialog(QWidget *parent, const DialogSpec &spec);

    // The dialog's own check of its entries on "Save", before the save check;
    // false keeps the dialog open (the dialog has said why).
    virtual bool checkOwnEntries() { return true; }

    // On show the focus goes to the dialog's first field, or to "Cancel".
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFrame(int width, int height, int panelY, double scale);
    void buildControls(const DialogSpec &spec, const DialogPlacement &place);
    void saveClicked();
    const ControlSpec *columnSpec(const QString &column) const;

    const DialogSpec *m_spec = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    std::function<bool()> m_saveCheck;
    int m_recordId = -1;
};

} // namespace brevanta
