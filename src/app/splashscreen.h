#pragma once

#include <QWidget>

class QLabel;

namespace brevanta
{

// "Loading..": a borderless black window centred on the desktop, with the
// hourglass cursor, shown around long operations. Create it, call showNow()
// before the work and delete it afterwards.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;

    // Shows the window and paints it at once.
    void showNow();
    QLabel *statusLabel() const { return m_status; }

private:
    QLabel *m_status;
};

} // namespace brevanta
