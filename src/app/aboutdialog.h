#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace brevanta
{

// "About us": the maker's addresses, the running operating system and the
// start-up update check box, which opens unticked and writes its state at
// every click. A double-click on the "Contact us" heading (Label1) asks the
// main window to reveal its statement box.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // webAddress and mailAddress fill the two contact lines (empty: left out).
    AboutDialog(const QString &webAddress, const QString &mailAddress, QWidget *parent = nullptr);

    QCheckBox *checkForUpdateCheck() const { return m_checkForUpdate; }
    QLabel *osLabel() const { return m_osLabel; }

signals:
    void revealStatementBox();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *m_checkForUpdate;
    QLabel *m_osLabel;
};

} // namespace brevanta
