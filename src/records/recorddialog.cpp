/*
 * Builds each record dialog from its spec. buildFrame lays out the fixed-size window, the top
 * strip and the bottom panel with "Cancel" and "Save". buildControls then creates one widget per
 * control spec at the place DialogPlacement scales to the font, with its label, its hidden state
 * and the tab order. Every later lookup goes by objectName through control(), so the typed
 * getters, the text access and the column methods all rely on the names taken from the spec. A
 * column maps to its first control spec not listed as hidden, so values() and setValue() use one
 * shown widget per column.
 */
#include "records/recorddialog.h"

#include "components/keyedcombobox.h"
#include "components/lightground.h"
#include "core/fieldtext.h"
#include "records/dialogplacement.h"
#include "records/dialogspecs.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brevanta
{

namespace
{

// The panel height of the table's layout; buildFrame scales it with the same factor as every other
// place.
constexpr int kPanelHeight = DialogPlacement::kPanelHeight;

// Every name, caption and text taken from a spec is read as Latin-1 through here.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// A frame without a spec: 400 by 200, the panel flush with the bottom edge at y = 200 -
// kPanelHeight, scale 1. m_spec stays null, so the column methods find nothing and values() is
// empty.
RecordDialog::RecordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewFm"));
    setWindowTitle(QStringLiteral("New"));
    buildFrame(400, 200, 200 - kPanelHeight, 1.0);
}

// buildFrame must run before buildControls, because the tab chain that buildControls builds starts
// from m_save, which buildFrame creates.
RecordDialog::RecordDialog(QWidget *parent, const DialogSpec &spec) : QDialog(parent), m_spec(&spec)
{
    QString name = s(spec.className);
    setObjectName(name.mid(1)); // TNewStrainForm -> NewStrainForm
    setWindowTitle(s(spec.caption));
    // Laid out in the application's font, the table's places scaled to it.
    const DialogPlacement place(spec, fontMetrics());
    buildFrame(place.width(), place.height(), place.panelY(), place.scale());
    buildControls(spec, place);
}

RecordDialog::~RecordDialog() = default;

// sc rounds each table pixel times the scale. At 1.25, for example, the 37-pixel button height
// becomes lround(46.25) = 46. At scale 1 "Save" starts at width - 113 and is 107 wide, so it ends
// 6 pixels short of the right edge.
void RecordDialog::buildFrame(int width, int height, int panelY, double scale)
{
    const auto sc = [scale](int v) { return int(std::lround(v * scale)); };
    const int panelHeight = sc(kPanelHeight);
    // CustomizeWindowHint drops the default title-bar buttons, so only the system menu and the
    // close button listed here remain.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setLightGround(this);
    setFixedSize(width, height);

    auto *strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("Image3"));
    strip->setGeometry(0, 0, width, sc(18));
    strip->setStyleSheet(QStringLiteral("background-color: #1c5a99;"));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel6"));
    panel->setGeometry(0, panelY, width, panelHeight);
    setLightGround(panel);

    // Created before the buttons, so the gradient picture stacks beneath them and fills the whole
    // panel.
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image8"));
    picture->setGeometry(0, 0, width, panelHeight);
    picture->setScaledContents(true);
    picture->setStyleSheet(QStringLiteral("background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 #ffffff, stop:1 #dde6f0);"));

    m_cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    m_cancel->setObjectName(QStringLiteral("Button22"));
    m_cancel->setGeometry(sc(8), sc(3), sc(99), sc(37));
    m_save = new QPushButton(QStringLiteral("Save"), panel);
    m_save->setObjectName(QStringLiteral("Button23"));
    m_save->setGeometry(width - sc(113), sc(3), sc(107), sc(37));
    // Neither button is default or auto-default, so Enter presses neither of them; keyPressEvent
    // swallows Enter as well.
    for (QPushButton *b : {m_cancel, m_save}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // "Cancel" rejects at once; "Save" goes through saveClicked, which may keep the dialog open.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &RecordDialog::saveClicked);
    // Starts the tab chain that buildControls continues from m_save through the fields.
    setTabOrder(m_cancel, m_save);

    // Centred on the desktop.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width / 2, height / 2));
}

namespace
{
// The width a button needs to show its whole caption: the text and the
// style's margins and frame (not the style's wider default button).
int captionWidth(const QPushButton &b)
{
    const QStyle *style = b.style();
    return b.fontMetrics().horizontalAdvance(b.text()) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
}
} // namespace

// Each Ctl value needs a case in the switch, because w is used right after it. Specs are processed
// in table order, and a label is only made for a spec with a caption.
void RecordDialog::buildControls(const DialogSpec &spec, const DialogPlacement &place)
{
    for (const ControlSpec &c : spec.controls) {
        QWidget *w = nullptr;
        switch (c.type) {
        case Ctl::Text:
        case Ctl::Number: {
            auto *e = new QLineEdit(this);
            if (c.text)
                e->setText(s(c.text));
            // Number boxes differ from text boxes only in their bold blue text.
            if (c.type == Ctl::Number) {
                QFont f = e->font();
                f.setBold(true);
                e->setFont(f);
                QPalette p = e->palette();
                p.setColor(QPalette::Text, Qt::blue);
                e->setPalette(p);
            }
            w = e;
            break;
        }
        case Ctl::Combo:
            w = new KeyedComboBox(this);
            break;
        case Ctl::Button: {
            auto *b = new QPushButton(s(c.text), this);
            b->setCursor(Qt::PointingHandCursor);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case Ctl::DatePicker: {
            // The picker starts at the date stored with the dialog, not at today.
            auto *d = new QDateEdit(QDate(2013, 3, 11), this);
            d->setCalendarPopup(true);
            // The shown format follows the system locale's short date format.
            d->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
            w = d;
            break;
        }
        }
        // This objectName is what control(), and every lookup built on it, finds later.
        w->setObjectName(s(c.name));
        QRect box = place.control(c);
        // A button's caption is never cut: a wider one grows to the left, its
        // right edge kept in line with the fields above it.
        if (c.type == Ctl::Button) {
            const int need = captionWidth(*static_cast<QPushButton *>(w));
            // Example: a box from x 200 to 279 (80 wide) whose caption needs 100 gets left = 279 +
            // 1 - 100 = 180, so its right edge stays at 279.
            if (need > box.width())
                box.setLeft(box.right() + 1 - need);
        }
        w->setGeometry(box);
        w->setEnabled(c.enabled);
        // The label is named after its control plus "Label", which fieldCaption relies on.
        // adjustSize comes first because place.label needs the label's height.
        if (c.caption) {
            auto *label = new QLabel(s(c.caption), this);
            label->setObjectName(s(c.name) + QStringLiteral("Label"));
            label->adjustSize();
            label->move(place.label(c, label->height()));
            label->setBuddy(w);
        }
    }
    // Hidden controls are still created and placed; columnSpec skips them, so their columns are
    // served by another control.
    for (const char *name : spec.hidden)
        if (QWidget *w = control(s(name)))
            w->setVisible(false);

    // The chain runs "Cancel", "Save", then the names in spec.tabSequence() order, each linked
    // after the previous one.
    QWidget *previous = m_save;
    for (const char *name : spec.tabSequence()) {
        QWidget *w = control(s(name));
        setTabOrder(previous, w);
        previous = w;
    }
}

// Two passes: an exact match wins over a match that differs only in case. The case-insensitive
// pass never returns a label. Only direct children are searched, so the panel's buttons and
// picture are never found here.
QWidget *RecordDialog::control(const QString &name) const
{
    const QList<QWidget *> all = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : all)
        if (w->objectName() == name)
            return w;
    for (QWidget *w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && !qobject_cast<QLabel *>(w))
            return w;
    return nullptr;
}

// Each typed lookup returns nullptr when the name is missing or the widget is of another type.
QLineEdit *RecordDialog::edit(const QString &name) const
{
    return qobject_cast<QLineEdit *>(control(name));
}

KeyedComboBox *RecordDialog::combo(const QString &name) const
{
    return qobject_cast<KeyedComboBox *>(control(name));
}

QDateEdit *RecordDialog::datePicker(const QString &name) const
{
    return qobject_cast<QDateEdit *>(control(name));
}

QList<KeyedComboBox *> RecordDialog::combos() const
{
    return findChildren<KeyedComboBox *>(QString(), Qt::FindDirectChildrenOnly);
}

// Reads a line edit's text, else a combo's current text. A date picker, a button or a missing name
// give an empty string, which is never null.
QString RecordDialog::text(const QString &name) const
{
    QString t;
    if (const QLineEdit *e = edit(name))
        t = e->text();
    else if (const QComboBox *c = combo(name))
        t = c->currentText();
    return t.isNull() ? QStringLiteral("") : t;
}

// Only line edits take text; a name that finds a combo, a picker or nothing changes nothing.
void RecordDialog::setText(const QString &name, const QString &text)
{
    if (QLineEdit *e = edit(name))
        e->setText(text);
}

// The label is looked up by the control's own objectName, so a name that matched
// case-insensitively still finds it. Failing that, another spec at exactly the same x and y with a
// caption gives the caption, minus its last character. Otherwise the name itself is returned.
QString RecordDialog::fieldCaption(const QString &name) const
{
    const QWidget *w = control(name);
    if (!w)
        return name;
    if (const auto *label =
            findChild<QLabel *>(w->objectName() + QStringLiteral("Label"), Qt::FindDirectChildrenOnly)) {
        QString caption = label->text();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption;
    }
    // A box without a label of its own stands in for the one beside it ("Purchased:").
    const ControlSpec *own = m_spec ? m_spec->control(w->objectName().toLatin1().constData()) : nullptr;
    if (own) {
        for (const ControlSpec &c : m_spec->controls)
            if (c.caption && c.x == own->x && c.y == own->y && &c != own) {
                QString caption = s(c.caption);
                caption.chop(1);
                return caption;
            }
    }
    return name;
}

// The first spec whose column matches without regard to case and whose name (compared exactly) is
// not in the hidden list. Returns nullptr without a spec.
const ControlSpec *RecordDialog::columnSpec(const QString &column) const
{
    if (!m_spec)
        return nullptr;
    for (const ControlSpec &c : m_spec->controls) {
        if (!c.column || column.compare(QLatin1String(c.column), Qt::CaseInsensitive) != 0)
            continue;
        if (std::find_if(m_spec->hidden.begin(), m_spec->hidden.end(),
                         [&c](const char *name) { return std::strcmp(name, c.name) == 0; }) == m_spec->hidden.end())
            return &c;
    }
    return nullptr;
}

QWidget *RecordDialog::columnControl(const QString &column) const
{
    const ControlSpec *c = columnSpec(column);
    return c ? control(s(c->name)) : nullptr;
}

// A spec is used only if columnSpec picks it for its own column, so each column appears once. For
// example, a hidden control and a shown one on LOCATION give one LOCATION entry, from the shown
// one. Keys are upper-cased. Combos give their key, pickers short-date text, and buttons nothing.
ColumnValues RecordDialog::values() const
{
    ColumnValues values;
    if (!m_spec)
        return values;
    for (const ControlSpec &c : m_spec->controls) {
        if (!c.column || columnSpec(s(c.column)) != &c)
            continue; // no column, or a hidden control whose column another shows
        const QString name = s(c.name);
        QVariant value;
        switch (c.type) {
        case Ctl::Text:
        case Ctl::Number:
            value = text(name);
            break;
        case Ctl::Combo:
            value = combo(name)->keyValue();
            break;
        case Ctl::DatePicker:
            value = shortDateText(datePicker(name)->date());
            break;
        case Ctl::Button:
            continue;
        }
        values.insert(s(c.column).toUpper(), value);
    }
    return values;
}

// A line edit takes the value as text and a combo takes it as an integer key. A date picker, or a
// column with no shown control, is left unchanged.
void RecordDialog::setValue(const QString &column, const QVariant &value)
{
    QWidget *w = columnControl(column);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value.toString());
    else if (auto *c = qobject_cast<KeyedComboBox *>(w))
        c->setKeyValue(value.toInt());
}

// Falls back to the column name itself when no shown control serves the column.
QString RecordDialog::columnCaption(const QString &column) const
{
    const QWidget *w = columnControl(column);
    return w ? fieldCaption(w->objectName()) : column;
}

// Only a line edit has its text selected; other controls just take the focus.
void RecordDialog::focusColumn(const QString &column)
{
    QWidget *w = columnControl(column);
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
}

// The focus is set after the base show. It goes to the spec's focus control if that name is found,
// and otherwise to "Cancel", which is always the case for the bare frame.
void RecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QWidget *target = m_cancel;
    if (m_spec && m_spec->focus)
        if (QWidget *w = control(s(m_spec->focus)))
            target = w;
    target->setFocus(Qt::OtherFocusReason);
}

// Accepting these keys keeps QDialog from rejecting on Escape or pressing a button on Enter; every
// other key goes to QDialog.
void RecordDialog::keyPressEvent(QKeyEvent *event)
{
    // Neither button is the default or the cancel button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// The dialog's own check runs before the caller's check. Either one failing leaves the dialog open
// with its entries, and an unset save check counts as passing.
void RecordDialog::saveClicked()
{
    if (!checkOwnEntries())
        return;
    if (m_saveCheck && !m_saveCheck())
        return;
    accept();
}

} // namespace brevanta
