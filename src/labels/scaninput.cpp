/*
 * Pulls barcode-scanner codes out of the typing in one window. Each character press that may still
 * belong to a code is swallowed and kept, with its receiver, in m_held, while its text grows
 * m_run. A slow key, a character that breaks the pattern, or the single-shot m_flush timer runs
 * replay(), which resends the kept keys to their widgets in order. An Enter after a long enough
 * run drops the kept keys and reports the run instead, through a queued scanned signal.
 */
#include "labels/scaninput.h"

#include "labels/labelcode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace brevanta
{

namespace
{

const QString kPrefix = QStringLiteral("BRV:");
// A run longer than this, prefix included, is no longer taken for a code.
constexpr int kLongestCode = 64;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ScanInput::ScanInput(QWidget *window, QLineEdit *searchBox, QObject *parent)
    : QObject(parent), m_window(window), m_searchBox(searchBox)
{
    setObjectName(QStringLiteral("ScanInput"));
    m_flush.setSingleShot(true);
    connect(&m_flush, &QTimer::timeout, this, &ScanInput::replay);
    // Filtering the whole application lets the filter see a key before any widget of the window
    // does; watches() narrows it to that window.
    qApp->installEventFilter(this);
}

ScanInput::~ScanInput()
{
    // The filter can outlive the application object, and then there is nothing to remove it from.
    if (qApp)
        qApp->removeEventFilter(this);
}

void ScanInput::setMaxGap(int ms)
{
    // Zero or a negative gap falls back to the default of 50 ms.
    m_maxGap = ms > 0 ? ms : kDefaultGap;
}

bool ScanInput::watches(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    // A null window pointer, a focused widget in another top-level window, or any open modal
    // dialog or popup lets the key through untouched.
    return w && m_window && w->window() == m_window && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

bool ScanInput::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Keys that replay() resends come through this filter again; m_replaying lets them reach their
    // widget.
    if (m_replaying || (type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watches(watched))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyPress)
        return keyPressed(watched, key);
    // Releases: the Enter that ended a scan, and the keys held back for one.
    if (isEnter(key->key()) && m_eatEnterRelease) {
        m_eatEnterRelease = false;
        return true;
    }
    // While presses are held, releases of character keys are swallowed, because replay() sends its
    // own release after each press.
    return !m_held.empty() && !key->text().isEmpty();
}

bool ScanInput::keyPressed(QObject *receiver, QKeyEvent *key)
{
    const QString text = key->text();
    // Shift and the other modifiers come between the characters of a scan: they pass.
    if (text.isEmpty() && !isEnter(key->key()))
        return false;
    // The first key since construction has an invalid timer and so never counts as fast.
    const bool fast = m_lastKey.isValid() && m_lastKey.elapsed() <= m_maxGap;
    m_lastKey.restart();
    // A slow key ends the run first, so the held keys reach their widgets before this one.
    if (!m_run.isEmpty() && !fast)
        replay();

    if (isEnter(key->key())) {
        // "BRV:" alone followed by Enter is not reported; "BRV:12" (6 characters against 4) is.
        if (m_run.size() > kPrefix.size()) {
            const QString code = m_run;
            m_held.clear();
            m_run.clear();
            m_flush.stop();
            // The press of Enter is swallowed here, and its release later in eventFilter.
            m_eatEnterRelease = true;
            report(code);
            return true;
        }
        // A run shorter than a code, such as "BR", reaches its widget before the Enter does.
        replay();
        // Enter in the search box holding a code finds the record instead of searching.
        if (receiver == m_searchBox && LabelCode::looksLikeCode(m_searchBox->text())) {
            m_eatEnterRelease = true;
            report(m_searchBox->text().trimmed());
            m_searchBox->selectAll();
            return true;
        }
        return false;
    }

    const QString candidate = m_run + text;
    // Up to the prefix's length, the run must begin "BRV:" in any case, so "br" continues and "bx"
    // does not. Past it, each key must add one printable, non-space character, and the run must
    // stay within 64.
    const bool continues = candidate.size() <= kPrefix.size() ? kPrefix.startsWith(candidate, Qt::CaseInsensitive)
                                                              : candidate.size() <= kLongestCode && text.size() == 1 &&
                                                                    text.at(0).isPrint() && !text.at(0).isSpace();
    if (!continues) {
        replay();
        // After the replay the key may start a new run: for "b" followed by "B", the "b" is
        // replayed and "B" is held.
        if (!kPrefix.startsWith(text, Qt::CaseInsensitive))
            return false;
    }
    m_run += text;
    m_held.push_back({receiver, key->key(), key->modifiers(), text});
    // When no further key comes within the gap, the timer replays the run, so a hand-typed "B"
    // reaches its box about 50 ms late.
    m_flush.start(m_maxGap);
    return true;
}

void ScanInput::replay()
{
    m_flush.stop();
    std::vector<Held> held;
    // m_held and m_run are empty before any widget gets a key.
    held.swap(m_held);
    m_run.clear();
    m_replaying = true;
    for (const Held &h : held) {
        // A receiver that was destroyed, possibly by the press just sent, is skipped.
        if (!h.receiver)
            continue;
        QKeyEvent press(QEvent::KeyPress, h.key, h.modifiers, h.text);
        QCoreApplication::sendEvent(h.receiver, &press);
        if (!h.receiver)
            continue;
        QKeyEvent release(QEvent::KeyRelease, h.key, h.modifiers, h.text);
        QCoreApplication::sendEvent(h.receiver, &release);
    }
    m_replaying = false;
}

void ScanInput::report(const QString &code)
{
    // After the key event has been dealt with: the record's page and dialog
    // do not open inside the keyboard's delivery.
    QMetaObject::invokeMethod(
        this, [this, code] { emit scanned(code); }, Qt::QueuedConnection);
}

} // namespace brevanta
