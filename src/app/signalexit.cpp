/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly quit through a socket pair. The handler writes
 * one byte to one end, a QSocketNotifier on the other end wakes the event loop, and readSignal
 * then rejects the open dialogs and quits. The pair lives at file scope and is created once, so
 * later SignalExit objects reuse it. Both ends are non-blocking, so neither the handler's write
 * nor the drain loop can stall.
 */
#include "app/signalexit.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brevanta
{

namespace
{

// Index 0 is written by the handler and index 1 is read by the notifier; both stay -1 until
// socketpair succeeds.
int g_pair[2] = {-1, -1};

extern "C" void onStopSignal(int signal)
{
    // write may change errno, and the code the signal interrupted may be about to read it.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &number, 1);
    errno = saved;
}

} // namespace

SignalExit::SignalExit(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, m_notifier stays null and install() does nothing, so the signals
    // keep their previous handlers.
    if (g_pair[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    for (int fd : g_pair)
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalExit::readSignal);
    m_sweep = new QTimer(this);
    m_sweep->setInterval(50);
    connect(m_sweep, &QTimer::timeout, this, &SignalExit::endProgram);
    install();
}

SignalExit::~SignalExit()
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &standard, nullptr);
}

void SignalExit::install()
{
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupted resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

void SignalExit::readSignal()
{
    char number = 0;
    // Drains every queued byte, so one notification consumes all pending signals; the non-blocking
    // read stops returning 1 once the socket is empty.
    while (::read(g_pair[1], &number, 1) == 1) {
    }
    m_received = true;
    endProgram();
    // A dialog that a closed one opens in turn is closed as well.
    m_sweep->start();
}

void SignalExit::endProgram()
{
    // Every dialog, the innermost first, ends as Cancel would; none saves.
    for (int guard = 0; guard < 50; ++guard) {
        // At most 50 rejections, so a dialog that stays active after reject() cannot keep this
        // loop running.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        dialog->reject();
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
    QCoreApplication::quit();
}

} // namespace brevanta
