#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace brevanta
{

// A USB barcode scanner is a keyboard that types a label's code and Enter
// within a few milliseconds. Installed on the application, this filter
// watches the keys of one window while no dialog is open: a fast run of keys
// that begins with "BRV:" and ends with Enter is taken out of the typing and
// reported as scanned; keys that turn out not to be one reach their widget
// unchanged, a little later. Enter in the search box whose text is a code
// (typed by hand or by the scanner) is reported too, instead of searching.
class ScanInput : public QObject
{
    Q_OBJECT
public:
    ScanInput(QWidget *window, QLineEdit *searchBox, QObject *parent = nullptr);
    ~ScanInput() override;

    // The longest pause between two keys of a scan, in milliseconds
    // ([Scanner] KeyGap in the settings file, 50 unless set).
    int maxGap() const { return m_maxGap; }
    void setMaxGap(int ms);
    static constexpr int kDefaultGap = 50;

signals:
    // A code was scanned (delivered after the key event that ended it).
    void scanned(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    bool watches(QObject *watched) const;
    bool keyPressed(QObject *receiver, QKeyEvent *key);
    // Hands the held keys to their widgets and starts afresh.
    void replay();
    void report(const QString &code);

    QPointer<QWidget> m_window;
    QPointer<QLineEdit> m_searchBox;
    int m_maxGap = kDefaultGap;
    QString m_run;
    std::vector<Held> m_held;
    QElapsedTimer m_lastKey;
    QTimer m_flush;
    bool m_replaying = false;
    bool m_eatEnterRelease = false;
};

} // namespace brevanta
