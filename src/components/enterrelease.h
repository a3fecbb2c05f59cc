#pragma once

#include <QObject>

class QWidget;

namespace brevanta
{

// Makes a box act when Enter (Return or the keypad's Enter) is released, as
// the password edit, the search box and the import boxes do. The press is
// swallowed (no beep, no default button). A release counts only when this
// box received the press before it: the Enter that closes a message box on
// its press lets go over the box the message came from, and that release
// must not start the command again.
class EnterRelease : public QObject
{
    Q_OBJECT
public:
    // Watches box and lives as long as it does.
    explicit EnterRelease(QWidget *box);

signals:
    // Enter was pressed and released in the box.
    void released();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace brevanta
