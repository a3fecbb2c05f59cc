// Every record dialog: frame, controls at their places, tab order, focus on
// show, and the buttons' results.

#include "components/keyedcombobox.h"
#include "core/fieldtext.h"
#include "darkpalette.h"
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

#include <memory>

using namespace brevanta;

namespace
{

struct DialogCase {
    Kind kind;
    bool edit;
    const char *className;
    const char *caption;
    int width, height, panelY;
    const char *focus;
    QStringList tabOrder; // after "Cancel" and "Save"
};

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const QList<DialogCase> &dialogCases()
{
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
    for (int i = 0; i < dialogCases().size(); ++i)
        QTest::newRow(dialogCases()[i].className) << i;
}

// The control that holds the focus, seen as the dialog's control (a date picker's inner box counts as the picker).
QString focusedControl(RecordDialog &d)
{
    QWidget *w = QApplication::focusWidget();
    while (w && w->parentWidget() && w->parentWidget() != &d &&
           w->parentWidget()->objectName() != QLatin1String("Panel6"))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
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
        if (c.edit) // an edit dialog derives from its kind's new dialog
            QVERIFY(d->inherits(
                qPrintable(QStringLiteral("brevanta::") +
                           QString::fromLatin1(c.className)
                               .replace(QStringLiteral("TEdit"), QStringLiteral("TNew"))
                               .replace(QStringLiteral("TNewLocationForm"), QStringLiteral("TNewStorageForm")))));
        QCOMPARE(d->windowTitle(), QString::fromLatin1(c.caption));
        QCOMPARE(d->size(), QSize(c.width, c.height));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QCOMPARE(d->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(d->font().pixelSize(), 11);
        QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::white));

        auto *strip = d->findChild<QWidget *>(QStringLiteral("Image3"));
        QVERIFY(strip);
        QCOMPARE(strip->geometry(), QRect(0, 0, c.width, 18));
        auto *panel = d->findChild<QWidget *>(QStringLiteral("Panel6"));
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(0, c.panelY, c.width, 43));
        QVERIFY(d->findChild<QWidget *>(QStringLiteral("Image8")));
        QCOMPARE(d->cancelButton()->objectName(), QStringLiteral("Button22"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(d->cancelButton()->size(), QSize(99, 37));
        QCOMPARE(d->saveButton()->objectName(), QStringLiteral("Button23"));
        QCOMPARE(d->saveButton()->text(), QStringLiteral("Save"));
        QCOMPARE(d->saveButton()->size(), QSize(107, 37));
        QVERIFY(d->cancelButton()->x() < d->saveButton()->x());
        if (c.kind == Kind::Strain)
            QCOMPARE(d->saveButton()->x(), 494);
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
        for (const ControlSpec &ctl : spec.controls) {
            const QString name = QString::fromLatin1(ctl.name);
            QWidget *w = d->control(name);
            QVERIFY2(w, ctl.name);
            QCOMPARE(w->objectName(), name);
            QCOMPARE(w->pos(), QPoint(ctl.x, ctl.y));
            QCOMPARE(w->width(), ctl.w);
            switch (ctl.type) {
            case Ctl::Text:
            case Ctl::Number:
                QVERIFY(qobject_cast<QLineEdit *>(w));
                QCOMPARE(qobject_cast<QLineEdit *>(w)->maxLength(), 32767); // no limit of the dialog's own
                QCOMPARE(w->font().bold(), ctl.type == Ctl::Number);
                if (ctl.type == Ctl::Number)
                    QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::blue));
                break;
            case Ctl::Combo:
                QVERIFY(qobject_cast<KeyedComboBox *>(w));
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
                auto *label = d->findChild<QLabel *>(name + QStringLiteral("Label"));
                QVERIFY2(label, ctl.caption);
                QCOMPARE(label->text(), QString::fromLatin1(ctl.caption));
                QCOMPARE(label->x(), spec.labelX(ctl));
                QCOMPARE(label->y(), ctl.y + 3);
            }
        }
    }

    void tableFacts()
    {
        // A few places checked against the design directly.
        std::unique_ptr<RecordDialog> strain(createRecordDialog(Kind::Strain, false));
        QCOMPARE(strain->control(QStringLiteral("StrainPlasmidCB"))->geometry().topLeft(), QPoint(88, 131));
        QCOMPARE(strain->control(QStringLiteral("StrainPlasmidCB"))->width(), 121);
        QCOMPARE(strain->control(QStringLiteral("AddPlasmidButton"))->geometry(), QRect(215, 129, 58, 25));
        QCOMPARE(qobject_cast<QPushButton *>(strain->control(QStringLiteral("AddPlasmidButton")))->text(),
                 QStringLiteral("Add"));
        QVERIFY(!strain->control(QStringLiteral("AddPlasmidButton"))->isEnabled());
        QCOMPARE(strain->control(QStringLiteral("COMMENT2"))->geometry().topLeft(), QPoint(88, 297));
        QCOMPARE(strain->control(QStringLiteral("COMMENT2"))->width(), 505);
        QCOMPARE(strain->findChild<QLabel *>(QStringLiteral("strainpositionLabel"))->x(), 312);

        std::unique_ptr<RecordDialog> plasmid(createRecordDialog(Kind::Plasmid, false));
        std::unique_ptr<RecordDialog> plasmidEdit(createRecordDialog(Kind::Plasmid, true));
        for (const char *name : {"REFERENCE", "OTHERMARKER"}) {
            QCOMPARE(plasmid->control(QString::fromLatin1(name))->x(), 392);
            QCOMPARE(plasmidEdit->control(QString::fromLatin1(name))->x(), 391);
        }

        std::unique_ptr<RecordDialog> inventory(createRecordDialog(Kind::Inventory, false));
        std::unique_ptr<RecordDialog> inventoryEdit(createRecordDialog(Kind::Inventory, true));
        inventory->show();
        inventoryEdit->show();
        QDateEdit *picker = inventory->datePicker(QStringLiteral("DOP"));
        QCOMPARE(picker->date(), QDate(2013, 3, 11));
        QVERIFY(picker->calendarPopup());
        QCOMPARE(picker->geometry().topLeft(), QPoint(376, 180));
        QCOMPARE(picker->width(), 81);
        QVERIFY(picker->isVisible());
        QVERIFY(!inventory->control(QStringLiteral("DateEdit")));
        QVERIFY(!inventoryEdit->datePicker(QStringLiteral("DOP"))->isVisible());
        QLineEdit *dateEdit = inventoryEdit->edit(QStringLiteral("DateEdit"));
        QVERIFY(dateEdit && dateEdit->isVisible());
        QCOMPARE(dateEdit->geometry(), QRect(376, 180, 65, 21));
        QCOMPARE(dateEdit->text(), QStringLiteral("2000-00-00"));
        QCOMPARE(inventoryEdit->findChild<QLabel *>(QStringLiteral("DOPLabel"))->text(), QStringLiteral("Purchased:"));
        QCOMPARE(inventoryEdit->findChild<QLabel *>(QStringLiteral("DOPLabel"))->y(), 183);
        QVERIFY(inventoryEdit->findChild<QLabel *>(QStringLiteral("DOPLabel"))->isVisible());
    }

    // A dialog hands back its entries by column: texts as typed (empty, not
    // null), keys of lists, dates as short-date text; nothing for controls
    // without a column or hidden behind another control of the same column.
    void valuesByColumn()
    {
        std::unique_ptr<RecordDialog> strain(createRecordDialog(Kind::Strain, false));
        strain->setText(QStringLiteral("STRAINNAMEEDIT"), QStringLiteral(" yeast 1 "));
        strain->setValue(QStringLiteral("strainno"), QStringLiteral("12"));
        strain->combo(QStringLiteral("LocationCB"))->codedItems()->add(7, QStringLiteral("Shelf"));
        strain->setValue(QStringLiteral("LOCATION"), 7);
        const ColumnValues values = strain->values();
        QCOMPARE(values.value(QStringLiteral("NAME")), QVariant(QStringLiteral(" yeast 1 ")));
        QCOMPARE(values.value(QStringLiteral("STRAINNO")), QVariant(QStringLiteral("12")));
        QCOMPARE(values.value(QStringLiteral("LOCATION")), QVariant(7));
        QCOMPARE(values.value(QStringLiteral("SPECIESID")), QVariant(-1)); // nothing chosen
        QVERIFY(!values.value(QStringLiteral("COMMENT1")).toString().isNull());
        QCOMPARE(values.value(QStringLiteral("COMMENT1")).toString(), QString());
        QCOMPARE(values.size(), 16); // not the plasmid picker nor "Add"
        QCOMPARE(strain->columnCaption(QStringLiteral("strainposition")), QStringLiteral("Strain position"));

        std::unique_ptr<RecordDialog> inventory(createRecordDialog(Kind::Inventory, false));
        inventory->datePicker(QStringLiteral("DOP"))->setDate(QDate(2020, 2, 29));
        QCOMPARE(inventory->values().value(QStringLiteral("DOP")), QVariant(shortDateText(QDate(2020, 2, 29))));
        QCOMPARE(inventory->columnControl(QStringLiteral("dop"))->objectName(), QStringLiteral("DOP"));

        std::unique_ptr<RecordDialog> inventoryEdit(createRecordDialog(Kind::Inventory, true));
        inventoryEdit->setText(QStringLiteral("DateEdit"), QStringLiteral("2019-05-01"));
        QCOMPARE(inventoryEdit->values().value(QStringLiteral("DOP")), QVariant(QStringLiteral("2019-05-01")));
        QCOMPARE(inventoryEdit->columnControl(QStringLiteral("DOP"))->objectName(), QStringLiteral("DateEdit"));
        QCOMPARE(inventoryEdit->columnCaption(QStringLiteral("DOP")), QStringLiteral("Purchased"));
        inventoryEdit->show();
        inventoryEdit->setText(QStringLiteral("cost"), QStringLiteral("abc"));
        inventoryEdit->focusColumn(QStringLiteral("COST"));
        QCOMPARE(inventoryEdit->edit(QStringLiteral("cost"))->selectedText(), QStringLiteral("abc"));
    }

    // Under a dark desktop palette every text stands out from its white ground.
    void readableInADarkPalette_data() { addDialogRows(); }
    void readableInADarkPalette()
    {
        QFETCH(int, index);
        const DialogCase &c = dialogCases()[index];
        DarkPalette dark;
        std::unique_ptr<RecordDialog> d(createRecordDialog(c.kind, c.edit));
        QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(unreadableTexts(d.get()), QStringList());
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
        QCOMPARE(focusedControl(*d), QString::fromLatin1(c.focus));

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
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(d->edit(QStringLiteral("NAME")), key);
            QVERIFY(d->isVisible());
        }
        clickSave(*d);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));

        d->show();
        clickCancel(*d);
        QCOMPARE(d->result(), int(QDialog::Rejected));

        d->setResult(QDialog::Accepted);
        d->show();
        d->close(); // the close box
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    // The program shows its dialogs modally: the save step runs after exec() returns.
    void modalDialog()
    {
        struct PlainContext : RecordContext {
            int rightsLevel() const override { return 3; }
        } context;
        RecordWorld r;
        RecordWorkflow workflow(r.dmod, context);
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<RecordDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            wasModal = d->isModal();
            typeInto(*d, QStringLiteral("TEXT"), QStringLiteral("Freezer B"));
            clickSave(*d);
        });
        workflow.create(Kind::Location);
        QVERIFY(wasModal);
        QCOMPARE(r.value(QStringLiteral("LOCATIONS"), 1, QStringLiteral("TEXT")).toString(),
                 QStringLiteral("Freezer B"));
        // Every dialog is destroyed after its operation.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<RecordDialog *>(w));
    }
};

QTEST_MAIN(TestRecordDialogs)
#include "tst_recorddialogs.moc"
