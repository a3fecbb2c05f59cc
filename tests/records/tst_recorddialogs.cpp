// Every record dialog: frame, controls at their places, tab order, focus on
// show, and the buttons' results.

#include "components/keyedcombobox.h"
#include "core/fieldtext.h"
#include "darkpalette.h"
#include "records/dialogplacement.h"
#include "records/dialogspecs.h"
#include "records/recorddialogs.h"
#include "recordtesting.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

using namespace brevanta;

namespace
{

// Checks every kind of record dialog, new and edit, against the layout tables that dialogSpec
// gives and DialogPlacement lays out. DialogCase rows give each dialog's class name, caption,
// design size, first focus and tab order, and addDialogRows turns them into data rows for most
// tests. The placement scales design rectangles to the dialog's font and moves fields right when a
// caption is too wide. For that reason the geometry checks compare with place.map, place.scaled or
// place.control rather than fixed pixels. Further tests cover values read by column, readability
// under a dark palette, keys and buttons, and the modal run through RecordWorkflow.
struct DialogCase {
    // Together with edit, picks which dialog createRecordDialog builds.
    Kind kind;
    bool edit;
    // The class name the dialog must report; it also labels the data row.
    const char *className;
    const char *caption;
    // Width, height and the y of the button panel in design units. designPlacement sees them
    // unchanged at scale 1.0, and the other tests pass them through scaled().
    int width, height, panelY;
    // Object name of the control that holds the focus right after showing; both Inventory dialogs
    // start on "Button22", the Cancel button.
    const char *focus;
    QStringList tabOrder; // after "Cancel" and "Save"
};

QStringList words(const char *text)
{
    // Splits on spaces and skips empty parts, so the lists may break across string pieces with any
    // spacing.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const QList<DialogCase> &dialogCases()
{
    // Built once, on the first call. New and edit dialogs of a kind share one tab order, except
    // Inventory, whose date control is "DOP" in the new dialog and "DateEdit" in the edit one.
    static const QStringList strain = words("SPECIESIDCB STRAINNO STRAINNAMEEDIT StrainPlasmidCB ALLPLASMIDS SELMARKER "
                                            "GENOTYPE PHENOTYPE COMMENT1 COMMENT2 KEYWORD ORGIN PROJECT OTHERMARKER "
                                            "REFERENCE LocationCB AddPlasmidButton strainposition");
    static const QStringList plasmid = words("NAME PLASMIDNO SELMARKER POLYLINKER LENGTHBP COMMENT1 COMMENT2 REFERENCE "
                                             "ORGIN KEYWORD OTHERMARKER LocationCB");
    static const QStringList oligo =
        words("NAME OLIGONO LENGTHBP RE SEQUENCE COMMENT1 COMMENT2 PROJECT REFERENCE KEYWORD LocationCB");
    static const QStringList antibody = words("abnumber Abname Clonenumber LocationCB keyword reference Absize isotype "
                                              "Specificity comment1 comment2 project Excite Emit Concentration");
    static const QStringList inventory =
        words("number name invposition LocationCB cost reference keyword comment1 comment2 company owner_");
    // Location's new dialog is TNewStorageForm while its edit dialog is TEditLocationForm, a pair
    // that frame() maps when it checks inheritance.
    static const QList<DialogCase> cases = {
        {Kind::Strain, false, "TNewStrainForm", "Add new strain", 607, 383, 340, "SPECIESIDCB", strain},
        {Kind::Strain, true, "TEditStrainForm", "Edit strain", 607, 383, 340, "SPECIESIDCB", strain},
        {Kind::Plasmid, false, "TNewPlasmidForm", "Add new plasmid", 601, 303, 260, "NAME", plasmid},
        {Kind::Plasmid, true, "TEditPlasmidForm", "Edit plasmid", 601, 303, 260, "NAME", plasmid},
        {Kind::Oligo, false, "TNewOligoForm", "Add new oligo", 599, 303, 260, "NAME", oligo},
        {Kind::Oligo, true, "TEditOligoForm", "Edit oligo", 599, 303, 260, "NAME", oligo},
        {Kind::Antibody, false, "TNewAntibodyForm", "Add new antibody", 585, 321, 278, "abnumber", antibody},
        {Kind::Antibody, true, "TEditAntibodyForm", "Edit antibody", 585, 321, 278, "abnumber", antibody},
        {Kind::Inventory, false, "TNewInventoryForm", "New inventory", 584, 272, 229, "Button22",
         inventory + QStringList{QStringLiteral("DOP")}},
        {Kind::Inventory, true, "TEditInventoryForm", "Edit inventory", 584, 272, 229, "Button22",
         inventory + QStringList{QStringLiteral("DateEdit")}},
        {Kind::Species, false, "TNewSpeciesForm", "Add new species", 331, 210, 167, "NAME",
         words("NAME COMMENT1 COMMENT2 REFERENCE")},
        {Kind::Species, true, "TEditSpeciesForm", "Edit species", 331, 210, 167, "NAME",
         words("NAME COMMENT1 COMMENT2 REFERENCE")},
        {Kind::Location, false, "TNewStorageForm", "Add new storage", 429, 188, 145, "TEXT",
         words("TEXT COMMENT1 COMMENT2")},
        {Kind::Location, true, "TEditLocationForm", "Edit location", 429, 188, 145, "TEXT",
         words("TEXT COMMENT1 COMMENT2")},
        {Kind::Antibiotic, false, "TNewAntibioticForm", "Add new antibiotic", 525, 249, 206, "TEXT",
         words("TEXT ABR CONC COMMENT1 COMMENT2")},
        {Kind::Antibiotic, true, "TEditAntibioticForm", "Edit antibiotic", 525, 249, 206, "TEXT",
         words("TEXT ABR CONC COMMENT1 COMMENT2")},
    };
    return cases;
}

void addDialogRows()
{
    QTest::addColumn<int>("index");
    // Each row is named by its dialog's class name.
    for (int i = 0; i < dialogCases().size(); ++i)
        QTest::newRow(dialogCases()[i].className) << i;
}

// The control that holds the focus, seen as the dialog's control (a date picker's inner box counts as the picker).
QString focusedControl(RecordDialog &d)
{
    QWidget *w = QApplication::focusWidget();
    // The walk also stops at a child of Panel6, so Cancel and Save on the panel report their own
    // names.
    while (w && w->parentWidget() && w->parentWidget() != &d &&
           w->parentWidget()->objectName() != QLatin1String("Panel6"))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// Where the dialog puts the rectangles of its design, in its own font.
DialogPlacement placementOf(const RecordDialog &d, Kind kind, bool edit)
{
    // The placement depends only on the kind, on new or edit, and on the font metrics.
    return DialogPlacement(dialogSpec(kind, edit), d.fontMetrics());
}

} // namespace

class TestRecordDialogs : public QObject
{
    Q_OBJECT

private slots:
    void frame_data() { addDialogRows(); }
    void frame()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases()[index];
        std::unique_ptr<RecordDialog> d(createRecordDialog(c.kind, c.edit));
        QCOMPARE(className(*d), QString::fromLatin1(c.className));
        QVERIFY(d->inherits("brevanta::RecordDialog"));
        // The name swap turns "TEditPlasmidForm" into "TNewPlasmidForm". It turns
        // "TEditLocationForm" into "TNewLocationForm" and then into "TNewStorageForm", the new
        // dialog of that kind.
        if (c.edit) // an edit dialog derives from its kind's new dialog
            QVERIFY(d->inherits(
                qPrintable(QStringLiteral("brevanta::") +
                           QString::fromLatin1(c.className)
                               .replace(QStringLiteral("TEdit"), QStringLiteral("TNew"))
                               .replace(QStringLiteral("TNewLocationForm"), QStringLiteral("TNewStorageForm")))));
        QCOMPARE(d->windowTitle(), QString::fromLatin1(c.caption));
        const DialogPlacement place = placementOf(*d, c.kind, c.edit);
        // The dialog takes the placement's size: the design height scaled, and the design width
        // scaled plus the shifts made for wide captions.
        QCOMPARE(d->size(), QSize(place.width(), place.height()));
        QCOMPARE(place.height(), place.scaled(c.height));
        QCOMPARE(place.width(), place.scaled(c.width) + place.leftShift() + place.rightShift());
        // Equal minimum and maximum sizes leave the user no way to resize the dialog.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QCOMPARE(d->font(), QApplication::font()); // the desktop's font, no family of its own
        // The dialog keeps a white ground whatever the desktop palette is.
        QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::white));

        auto *strip = d->findChild<QWidget *>(QStringLiteral("Image3"));
        QVERIFY(strip);
        // The strip runs across the top, 18 design units high.
        QCOMPARE(strip->geometry(), QRect(0, 0, place.width(), place.scaled(18)));
        auto *panel = d->findChild<QWidget *>(QStringLiteral("Panel6"));
        QVERIFY(panel);
        // The button panel spans the full width at panelY and is 43 design units high.
        QCOMPARE(panel->geometry(), QRect(0, place.scaled(c.panelY), place.width(), place.scaled(43)));
        QVERIFY(d->findChild<QWidget *>(QStringLiteral("Image8")));
        QCOMPARE(d->cancelButton()->objectName(), QStringLiteral("Button22"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(d->cancelButton()->size(), QSize(place.scaled(99), place.scaled(37)));
        QCOMPARE(d->saveButton()->objectName(), QStringLiteral("Button23"));
        QCOMPARE(d->saveButton()->text(), QStringLiteral("Save"));
        // Save is wider than Cancel, 107 against 99 design units, and stands to its right.
        QCOMPARE(d->saveButton()->size(), QSize(place.scaled(107), place.scaled(37)));
        QVERIFY(d->cancelButton()->x() < d->saveButton()->x());
        if (c.kind == Kind::Strain)
            QCOMPARE(d->saveButton()->x(), place.width() - place.scaled(113)); // 494 at the design font
        // Neither button is default or auto-default, so Return or Enter in a box does not press
        // Save; buttonsAndKeys checks this from the keyboard.
        for (QPushButton *b : {d->cancelButton(), d->saveButton()}) {
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
    }

    // Every control of the dialog's table stands where the table puts it, with its label beside it.
    void controls_data() { addDialogRows(); }
    void controls()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases()[index];
        std::unique_ptr<RecordDialog> d(createRecordDialog(c.kind, c.edit));
        const DialogSpec &spec = dialogSpec(c.kind, c.edit);
        const DialogPlacement place(spec, d->fontMetrics());
        for (const ControlSpec &ctl : spec.controls) {
            const QString name = QString::fromLatin1(ctl.name);
            // Each control of the table must exist under its own object name.
            QWidget *w = d->control(name);
            QVERIFY2(w, ctl.name);
            QCOMPARE(w->objectName(), name);
            if (ctl.type == Ctl::Button) {
                // A button may grow to the left to show its caption whole.
                const QRect box = place.control(ctl);
                QCOMPARE(w->geometry().topRight(), box.topRight());
                QCOMPARE(w->height(), box.height());
                QVERIFY(w->width() >= box.width());
            } else {
                QCOMPARE(w->geometry(), place.control(ctl));
            }
            switch (ctl.type) {
            case Ctl::Text:
            case Ctl::Number:
                QVERIFY(qobject_cast<QLineEdit *>(w));
                QCOMPARE(qobject_cast<QLineEdit *>(w)->maxLength(), 32767); // no limit of the dialog's own
                // Number boxes stand out by bold text and blue ink; text boxes are neither bold
                // nor blue.
                QCOMPARE(w->font().bold(), ctl.type == Ctl::Number);
                if (ctl.type == Ctl::Number)
                    QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::blue));
                break;
            case Ctl::Combo:
                QVERIFY(qobject_cast<KeyedComboBox *>(w));
                // Lists are not editable, so only their entries can be chosen.
                QVERIFY(!qobject_cast<KeyedComboBox *>(w)->isEditable());
                break;
            case Ctl::Button:
                QVERIFY(qobject_cast<QPushButton *>(w));
                break;
            case Ctl::DatePicker:
                QVERIFY(qobject_cast<QDateEdit *>(w));
                break;
            }
            if (ctl.caption) {
                // A caption's label is named after its control plus "Label", such as
                // "strainpositionLabel".
                auto *label = d->findChild<QLabel *>(name + QStringLiteral("Label"));
                QVERIFY2(label, ctl.caption);
                QCOMPARE(label->text(), QString::fromLatin1(ctl.caption));
                // The placement gives the label's position from its own height, so it stays lined
                // up with the field in any font.
                QCOMPARE(label->pos(), place.label(ctl, label->height()));
                // The caption fits before its field, and inside the dialog.
                QVERIFY2(label->geometry().right() < w->x(), ctl.caption);
                // Being at least as wide as its size hint, the label shows its caption whole.
                QVERIFY2(label->width() >= label->sizeHint().width(), ctl.caption);
                QVERIFY2(d->rect().contains(label->geometry()), ctl.caption);
            }
        }
    }

    // At the design font, with captions that fit, the dialog is the table itself.
    void designPlacement_data() { addDialogRows(); }
    void designPlacement()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases()[index];
        const DialogSpec &spec = dialogSpec(c.kind, c.edit);
        // At the design font height, with each caption measuring 20, nothing needs scaling or
        // shifting.
        const DialogPlacement place(spec, DialogPlacement::kDesignFontHeight, [](const char *) { return 20; });
        QCOMPARE(place.scale(), 1.0);
        QCOMPARE(QSize(place.width(), place.height()), QSize(c.width, c.height));
        QCOMPARE(place.panelY(), c.panelY);
        for (const ControlSpec &ctl : spec.controls) {
            // A control without a height of its own (h of 0 or less) gets 21.
            QCOMPARE(place.control(ctl), QRect(ctl.x, ctl.y, ctl.w, ctl.h > 0 ? ctl.h : 21));
            if (ctl.caption)
                QCOMPARE(place.label(ctl, 15), QPoint(spec.labelX(ctl), ctl.y + 3));
        }
        // A caption too wide for its column moves the fields, never the labels.
        const DialogPlacement wide(spec, 28, [](const char *caption) { return int(std::strlen(caption)) * 30; });
        QCOMPARE(wide.scale(), 2.0);
        QVERIFY(wide.leftShift() > 0);
        // Each label still ends before its field, because the fields moved right by leftShift.
        for (const ControlSpec &ctl : spec.controls)
            if (ctl.caption)
                QVERIFY2(wide.label(ctl, 30).x() + int(std::strlen(ctl.caption)) * 30 < wide.control(ctl).x(),
                         ctl.caption);
    }

    void tableFacts()
    {
        // A few places checked against the design directly, as the dialog
        // lays the design out in its font.
        std::unique_ptr<RecordDialog> strain(createRecordDialog(Kind::Strain, false));
        const DialogPlacement sp = placementOf(*strain, Kind::Strain, false);
        QCOMPARE(strain->control(QStringLiteral("StrainPlasmidCB"))->geometry(), sp.map(QRect(88, 131, 121, 21)));
        QCOMPARE(strain->control(QStringLiteral("AddPlasmidButton"))->geometry(), sp.map(QRect(215, 129, 58, 25)));
        QCOMPARE(qobject_cast<QPushButton *>(strain->control(QStringLiteral("AddPlasmidButton")))->text(),
                 QStringLiteral("Add"));
        // "Add" starts disabled, which is why tabOrderAndFocus enables every control before
        // walking the tab order.
        QVERIFY(!strain->control(QStringLiteral("AddPlasmidButton"))->isEnabled());
        QCOMPARE(strain->control(QStringLiteral("COMMENT2"))->geometry(), sp.map(QRect(88, 297, 505, 21)));
        QCOMPARE(strain->findChild<QLabel *>(QStringLiteral("strainpositionLabel"))->x(),
                 sp.scaled(312) + sp.leftShift());

        std::unique_ptr<RecordDialog> plasmid(createRecordDialog(Kind::Plasmid, false));
        std::unique_ptr<RecordDialog> plasmidEdit(createRecordDialog(Kind::Plasmid, true));
        const DialogPlacement pp = placementOf(*plasmid, Kind::Plasmid, false);
        const DialogPlacement pe = placementOf(*plasmidEdit, Kind::Plasmid, true);
        for (const char *name : {"REFERENCE", "OTHERMARKER"}) {
            // The new and edit plasmid tables place these two boxes one design unit apart, at 392
            // and 391.
            QCOMPARE(plasmid->control(QString::fromLatin1(name))->x(), pp.map(QRect(392, 0, 1, 1)).x());
            QCOMPARE(plasmidEdit->control(QString::fromLatin1(name))->x(), pe.map(QRect(391, 0, 1, 1)).x());
        }

        std::unique_ptr<RecordDialog> inventory(createRecordDialog(Kind::Inventory, false));
        std::unique_ptr<RecordDialog> inventoryEdit(createRecordDialog(Kind::Inventory, true));
        // Both dialogs are shown so that isVisible reports which date control each one offers.
        inventory->show();
        inventoryEdit->show();
        QDateEdit *picker = inventory->datePicker(QStringLiteral("DOP"));
        // The new dialog's picker starts at a fixed date and opens a calendar.
        QCOMPARE(picker->date(), QDate(2013, 3, 11));
        QVERIFY(picker->calendarPopup());
        const DialogPlacement ip = placementOf(*inventory, Kind::Inventory, false);
        const DialogPlacement ie = placementOf(*inventoryEdit, Kind::Inventory, true);
        QCOMPARE(picker->geometry(), ip.map(QRect(376, 180, 81, 21)));
        QVERIFY(picker->isVisible());
        // The new dialog has no "DateEdit" box, while the edit dialog hides its picker and shows a
        // text box in the same spot, 65 wide instead of 81.
        QVERIFY(!inventory->control(QStringLiteral("DateEdit")));
        QVERIFY(!inventoryEdit->datePicker(QStringLiteral("DOP"))->isVisible());
        QLineEdit *dateEdit = inventoryEdit->edit(QStringLiteral("DateEdit"));
        QVERIFY(dateEdit && dateEdit->isVisible());
        QCOMPARE(dateEdit->geometry(), ie.map(QRect(376, 180, 65, 21)));
        QCOMPARE(dateEdit->text(), QStringLiteral("2000-00-00"));
        QCOMPARE(inventoryEdit->findChild<QLabel *>(QStringLiteral("DOPLabel"))->text(), QStringLiteral("Purchased:"));
        const QLabel *dop = inventoryEdit->findChild<QLabel *>(QStringLiteral("DOPLabel"));
        // The label is centred on the 21-high box: its top is the box top plus half of the height
        // difference.
        QCOMPARE(dop->y(),
                 ie.map(QRect(376, 180, 65, 21)).y() + (ie.scaled(21) - dop->height()) / 2); // 183 at the design font
        QVERIFY(inventoryEdit->findChild<QLabel *>(QStringLiteral("DOPLabel"))->isVisible());
    }

    // A dialog hands back its entries by column: texts as typed (empty, not
    // null), keys of lists, dates as short-date text; nothing for controls
    // without a column or hidden behind another control of the same column.
    void valuesByColumn()
    {
        std::unique_ptr<RecordDialog> strain(createRecordDialog(Kind::Strain, false));
        // The name box STRAINNAMEEDIT answers for the column NAME, and its leading and trailing
        // spaces are kept.
        strain->setText(QStringLiteral("STRAINNAMEEDIT"), QStringLiteral(" yeast 1 "));
        // Column names match without regard to case, so "strainno" sets STRAINNO.
        strain->setValue(QStringLiteral("strainno"), QStringLiteral("12"));
        // The list must hold key 7 before it can be chosen; the column value is that key, not the
        // text "Shelf".
        strain->combo(QStringLiteral("LocationCB"))->codedItems()->add(7, QStringLiteral("Shelf"));
        strain->setValue(QStringLiteral("LOCATION"), 7);
        const ColumnValues values = strain->values();
        QCOMPARE(values.value(QStringLiteral("NAME")), QVariant(QStringLiteral(" yeast 1 ")));
        QCOMPARE(values.value(QStringLiteral("STRAINNO")), QVariant(QStringLiteral("12")));
        QCOMPARE(values.value(QStringLiteral("LOCATION")), QVariant(7));
        QCOMPARE(values.value(QStringLiteral("SPECIESID")), QVariant(-1)); // nothing chosen
        // An empty box gives an empty, non-null string.
        QVERIFY(!values.value(QStringLiteral("COMMENT1")).toString().isNull());
        QCOMPARE(values.value(QStringLiteral("COMMENT1")).toString(), QString());
        QCOMPARE(values.size(), 16); // not the plasmid picker nor "Add"
        QCOMPARE(strain->columnCaption(QStringLiteral("strainposition")), QStringLiteral("Strain position"));

        std::unique_ptr<RecordDialog> inventory(createRecordDialog(Kind::Inventory, false));
        inventory->datePicker(QStringLiteral("DOP"))->setDate(QDate(2020, 2, 29));
        // A picker's date comes back as shortDateText of that date.
        QCOMPARE(inventory->values().value(QStringLiteral("DOP")), QVariant(shortDateText(QDate(2020, 2, 29))));
        QCOMPARE(inventory->columnControl(QStringLiteral("dop"))->objectName(), QStringLiteral("DOP"));

        std::unique_ptr<RecordDialog> inventoryEdit(createRecordDialog(Kind::Inventory, true));
        // In the edit dialog the DOP column belongs to the DateEdit text box, so its text comes
        // back exactly as typed.
        inventoryEdit->setText(QStringLiteral("DateEdit"), QStringLiteral("2019-05-01"));
        QCOMPARE(inventoryEdit->values().value(QStringLiteral("DOP")), QVariant(QStringLiteral("2019-05-01")));
        QCOMPARE(inventoryEdit->columnControl(QStringLiteral("DOP"))->objectName(), QStringLiteral("DateEdit"));
        // The column caption drops the colon of the label "Purchased:".
        QCOMPARE(inventoryEdit->columnCaption(QStringLiteral("DOP")), QStringLiteral("Purchased"));
        // The dialog must be shown before focusColumn can give a box the focus.
        inventoryEdit->show();
        inventoryEdit->setText(QStringLiteral("cost"), QStringLiteral("abc"));
        // Focusing a column selects all its text, here "abc" in the cost box.
        inventoryEdit->focusColumn(QStringLiteral("COST"));
        QCOMPARE(inventoryEdit->edit(QStringLiteral("cost"))->selectedText(), QStringLiteral("abc"));
    }

    // Under a dark desktop palette every text stands out from its white ground.
    void readableInADarkPalette_data() { addDialogRows(); }
    void readableInADarkPalette()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases()[index];
        // The dark palette is in place before the dialog is built, and the dialog still keeps its
        // white ground.
        DarkPalette dark;
        std::unique_ptr<RecordDialog> d(createRecordDialog(c.kind, c.edit));
        QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(unreadableTexts(d.get()), QStringList());
        // At least three labels exist, so the readability check had texts to judge.
        QVERIFY(d->findChildren<QLabel *>().size() >= 3);
    }

    void tabOrderAndFocus_data() { addDialogRows(); }
    void tabOrderAndFocus()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases()[index];
        std::unique_ptr<RecordDialog> d(createRecordDialog(c.kind, c.edit));
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // Shows which control has the focus on first show, before any key is pressed.
        QCOMPARE(focusedControl(*d), QString::fromLatin1(c.focus));

        // The walk starts at Cancel, which already counts as the first name, so the loop presses
        // Tab one time fewer than there are expected names.
        d->cancelButton()->setFocus();
        // Disabled controls ("Add" at the start) are passed by; enable them to see their place.
        for (QWidget *w : d->findChildren<QWidget *>())
            w->setEnabled(true);
        QStringList seen{focusedControl(*d)};
        const QStringList expected = QStringList{QStringLiteral("Button22"), QStringLiteral("Button23")} + c.tabOrder;
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << focusedControl(*d);
        }
        QCOMPARE(seen, expected);
    }

    void buttonsAndKeys()
    {
        std::unique_ptr<RecordDialog> d(createRecordDialog(Kind::Oligo, false));
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // Escape, Return and Enter pressed in a box all leave the dialog open, so only the buttons
        // or the close box end it.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(d->edit(QStringLiteral("NAME")), key);
            QVERIFY(d->isVisible());
        }
        clickSave(*d);
        QVERIFY(!d->isVisible());
        // Save hides the dialog with an accepted result.
        QCOMPARE(d->result(), int(QDialog::Accepted));

        d->show();
        clickCancel(*d);
        QCOMPARE(d->result(), int(QDialog::Rejected));

        // Forcing Accepted first shows that the close box itself sets Rejected.
        d->setResult(QDialog::Accepted);
        d->show();
        d->close(); // the close box
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    // The program shows its dialogs modally: the save step runs after exec() returns.
    void modalDialog()
    {
        struct PlainContext : RecordContext {
            // A context reporting rights level 3, under which the new location is saved.
            int rightsLevel() const override { return 3; }
        } context;
        RecordWorld r;
        RecordWorkflow workflow(r.dmod, context);
        bool wasModal = false;
        // The zero-delay timer fires once create() has entered the dialog's own event loop, so the
        // active modal widget is the dialog it opened.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            wasModal = d->isModal();
            typeInto(*d, QStringLiteral("TEXT"), QStringLiteral("Freezer B"));
            clickSave(*d);
        });
        // Returns only after the script's click on "Save" has ended the dialog and the save step
        // has run.
        workflow.create(Kind::Location);
        QVERIFY(wasModal);
        // The new location is stored as id 1 with the typed text.
        QCOMPARE(r.value(QStringLiteral("LOCATIONS"), 1, QStringLiteral("TEXT")).toString(),
                 QStringLiteral("Freezer B"));
        // Every dialog is destroyed after its operation.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<RecordDialog *>(w));
    }
};

QTEST_MAIN(TestRecordDialogs)
#include "tst_recorddialogs.moc"
