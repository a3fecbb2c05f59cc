#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace brevanta
{

// Ends the program as "Exit" does when it is told to stop: SIGTERM (a desktop
// session ending, systemctl, timeout), SIGINT (Ctrl+C in a terminal) and
// SIGHUP (its terminal closed). The handler only writes the signal's number
// to a socket pair (the one thing a handler may safely do); the event loop
// reads it, closes every open dialog as Cancel would (nothing is saved) and
// ends the event loop with code 0, so the main window writes the settings and
// the database is released as after "Exit". At the log-in window the program
// ends at once.
//
// The database client library installs handlers of its own for these signals
// when it attaches: install() after the database is open (and again after
// it attached anew) puts ours back.
class SignalExit : public QObject
{
    Q_OBJECT

public:
    explicit SignalExit(QObject *parent = nullptr);
    ~SignalExit() override;

    // (Re)installs the handlers for SIGTERM, SIGINT and SIGHUP.
    void install();
    // Whether a signal arrived.
    bool received() const { return m_received; }

private:
    void readSignal();
    void endProgram();

    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_sweep = nullptr;
    bool m_received = false;
};

} // namespace brevanta
