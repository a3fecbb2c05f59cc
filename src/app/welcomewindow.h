#pragma once

#include <QWidget>

class QCheckBox;

namespace brevanta
{

class ClickLabel;

// "Welcome to Brevanta": shown at start without blocking the main window,
// kept above other windows. Its check boxes write their settings at every
// click; the buttons and the link ask the main window to act and then close.
class WelcomeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindow(QWidget *parent = nullptr);

    QCheckBox *checkForUpdateCheck() const { return m_checkForUpdate; }
    QCheckBox *hideWelcomeFormCheck() const { return m_hideWelcome; }

signals:
    // "Start video tutorial": the "Getting started" tutorial, with its question.
    void startTutorial();
    // "click here to get started.": the choice of what to import.
    void startImport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void beginTutorial();
    void beginImport();

    QCheckBox *m_checkForUpdate;
    QCheckBox *m_hideWelcome;
};

} // namespace brevanta
