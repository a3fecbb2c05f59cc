/*
 * Drives a QLineEdit that has an EnterRelease attached, using synthetic key and focus events, and
 * counts the released signal. Each data row encodes its case as a string of step letters, which
 * releases replays in order on a fresh box, so no press state carries from one row to the next. A
 * second test checks that Return and keypad Enter never reach the box's returnPressed signal,
 * while ordinary typing still edits the text.
 */
#include "components/enterrelease.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace brevanta;

// The piece behind every box that acts when Enter is released.
class TestEnterRelease : public QObject
{
    Q_OBJECT

private slots:
    // Steps: P press, A auto-repeated press, R release, O focus leaves the
    // box, K keypad Enter pressed and released, X another key pressed and released.
    void releases_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("acts");
        QTest::newRow("press and release") << "PR" << 1;
        QTest::newRow("release alone") << "R" << 0;
        QTest::newRow("releases of a press elsewhere") << "RRR" << 0;
        QTest::newRow("held down") << "PAAAR" << 1;
        QTest::newRow("one press, two releases") << "PRR" << 1;
        QTest::newRow("focus left between") << "POR" << 0;
        QTest::newRow("twice") << "PRPR" << 2;
        QTest::newRow("keypad Enter") << "K" << 1;
        QTest::newRow("another key") << "X" << 0;
    }
    void releases()
    {
        QFETCH(QString, steps);
        QFETCH(int, acts);
        QLineEdit box;
        auto *enter = new EnterRelease(&box);
        QSignalSpy spy(enter, &EnterRelease::released);
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'P':
                QTest::keyPress(&box, Qt::Key_Return);
                break;
            case 'A': {
                // The final argument marks the press as auto-repeated. The "held down" row expects
                // such repeats to add no extra acts.
                QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                QCoreApplication::sendEvent(&box, &repeat);
                break;
            }
            case 'R':
                QTest::keyRelease(&box, Qt::Key_Return);
                break;
            case 'O': {
                // The focus-out is sent straight to the box. The "focus left between" row expects
                // a press made before it to be forgotten, so the later release does not act.
                QFocusEvent out(QEvent::FocusOut);
                QCoreApplication::sendEvent(&box, &out);
                break;
            }
            case 'K':
                // The keypad Enter is pressed and released together, with KeypadModifier set, and
                // counts as one act on its own.
                QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case 'X':
                QTest::keyClick(&box, Qt::Key_A);
                break;
            }
        }
        QCOMPARE(spy.count(), acts);
    }

    void pressIsSwallowedOtherKeysAreNot()
    {
        QLineEdit box;
        new EnterRelease(&box);
        QSignalSpy returnPressed(&box, &QLineEdit::returnPressed);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
        // Neither Enter key raised returnPressed, yet typing "ab" still reaches the box, so only
        // Enter is held back.
        QCOMPARE(returnPressed.count(), 0);
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QCOMPARE(box.text(), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TestEnterRelease)
#include "tst_enterrelease.moc"
