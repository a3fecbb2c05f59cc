// With a larger desktop font, twice the pixels and a dark palette, the main
// window, a strain dialog and the account dialog show every text whole:
// each label lies inside its parent and covers no other control.
// Screenshots go to a temporary folder for a look by eye.

#include "shellfixture.h"

#include "darkpalette.h"
#include "records/recorddialogs.h"
#include "testworld.h"
#include "users/userdialogs.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>

using namespace brevanta;
using namespace brevanta::shelltest;

namespace
{

QString describe(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(w->objectName(), label ? label->text() : QString())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// Every visible label with a text under root: inside its parent, clear of
// the parent's other visible controls, and as wide as its text; every
// visible button as wide as its caption.
QStringList overlaps(QWidget *root)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->parentWidget())
            continue;
        const QWidget *parent = label->parentWidget();
        if (!parent->rect().contains(label->geometry()))
            out << QStringLiteral("%1 outside its parent %2 %3x%4")
                       .arg(describe(label), parent->objectName())
                       .arg(parent->width())
                       .arg(parent->height());
        if (!label->wordWrap() && label->width() < label->minimumSizeHint().width())
            out << describe(label) + QStringLiteral(" narrower than its text");
        for (QObject *o : parent->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            if (!other || other == label || !other->isVisible() || other->isWindow())
                continue;
            // A picture under the controls (an empty label) is ground, not a control.
            if (auto *l = qobject_cast<QLabel *>(other); l && l->text().isEmpty())
                continue;
            if (label->geometry().intersects(other->geometry()))
                out << describe(label) + QStringLiteral(" covers ") + describe(other);
        }
    }
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const QStyle *style = button->style();
        // The caption is drawn inside the frame: narrower than both, it is cut.
        const int need = button->fontMetrics().horizontalAdvance(button->text()) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (button->width() < need)
            out << QStringLiteral("button \"%1\" %2 wide, narrower than its caption (%3)")
                       .arg(button->text())
                       .arg(button->width())
                       .arg(need);
    }
    return out;
}

} // namespace

class TestLargeFont : public QObject
{
    Q_OBJECT

    QTemporaryDir m_shots{QDir::tempPath() + QStringLiteral("/brevanta-screens-XXXXXX")};

    void check(QWidget *w, const QString &name)
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        const QString shot = m_shots.filePath(name + QStringLiteral(".png"));
        QVERIFY(w->grab().save(shot));
        qInfo("screenshot: %s", qPrintable(shot));
        const QStringList bad = overlaps(w);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        useFastTempFolder();
        m_shots.setAutoRemove(false);
        QVERIFY(m_shots.isValid());
        QFont f = QApplication::font();
        f.setPointSize(14);
        QApplication::setFont(f);
    }

    void mainWindow()
    {
        DarkPalette dark;
        TestWorld world;
        DataModule &dmod = world.openData();
        dmod.loadData();
        std::unique_ptr<MainWindow> fm = startShell(dmod, QStringLiteral("admin"), QString());
        QVERIFY(fm);
        check(fm.get(), QStringLiteral("mainwindow"));
    }

    void strainDialog_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new") << false;
        QTest::newRow("edit") << true;
    }
    void strainDialog()
    {
        QFETCH(bool, edit);
        DarkPalette dark;
        std::unique_ptr<RecordDialog> d(createRecordDialog(Kind::Strain, edit));
        check(d.get(), edit ? QStringLiteral("editstrain") : QStringLiteral("newstrain"));
    }

    // Every record dialog, at the larger font.
    void everyRecordDialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("edit");
        for (Kind k : {Kind::Strain, Kind::Oligo, Kind::Plasmid, Kind::Antibody, Kind::Inventory, Kind::Species,
                       Kind::Location, Kind::Antibiotic})
            for (bool edit : {false, true})
                QTest::addRow("%d %s", int(k), edit ? "edit" : "new") << int(k) << edit;
    }
    void everyRecordDialog()
    {
        QFETCH(int, kind);
        QFETCH(bool, edit);
        std::unique_ptr<RecordDialog> d(createRecordDialog(Kind(kind), edit));
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QStringList bad = overlaps(d.get());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }

    void accountDialog()
    {
        DarkPalette dark;
        TestWorld world;
        DataModule &dmod = world.openData();
        NewUserDialog d(dmod);
        check(&d, QStringLiteral("account"));
    }
};

int main(int argc, char **argv)
{
    // Twice the pixels, where the window system takes the factor.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestLargeFont test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_largefont.moc"
