#pragma once

#include "core/workprogress.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace brevanta
{

// Every message box, question, text prompt, file dialog, web address and
// program start goes through this interface. The widget implementation shows
// real dialogs; tests answer from a script and read back every text shown.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // An information box with an OK button.
    virtual void message(const QString &text) = 0;
    // The general error box: the error's own text.
    virtual void error(const QString &text) = 0;
    // A question with Yes and No; true only for Yes.
    virtual bool question(const QString &text) = 0;
    // A question with its own buttons, the first one the default; returns the
    // index of the button pressed, -1 when the box is closed without one.
    virtual int choice(const QString &text, const QStringList &buttons) = 0;
    // A one-line text prompt; nullopt when cancelled.
    virtual std::optional<QString> textPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                              bool password) = 0;

    // A password prompt with a "Remember" box, unticked as it opens; nullopt
    // when cancelled. The base asks through textPrompt and remembers nothing.
    struct Secret {
        QString text;
        bool remember = false;
    };
    virtual std::optional<Secret> passwordPrompt(const QString &caption, const QString &prompt);

    struct FileDialog {
        QString title;
        QString folder;               // starting folder, empty for the current one
        QString filter;               // in the "Description|*.ext" form of the design
        QString defaultSuffix;        // without the dot
        QString fileName;             // proposed file name
        bool confirmOverwrite = true; // a save dialog asks before an existing file is replaced
    };
    // Nullopt when cancelled; an accepted dialog may return an empty name.
    virtual std::optional<QString> saveFile(const FileDialog &dialog) = 0;
    virtual std::optional<QString> openFile(const FileDialog &dialog) = 0;
    // An open dialog that takes several files; the base asks openFile for one.
    virtual std::optional<QStringList> openFiles(const FileDialog &dialog);

    // The options of an export: which pages (all, the current one, or those
    // listed as "1-3, 5"), and whether to open the file afterwards (off
    // unless the user ticks it).
    struct ExportOptions {
        enum class Pages { All, Current, Listed };
        Pages pages = Pages::All;
        QString listed;
        bool openAfterwards = false;
    };
    // The options dialog of an export to a format ("PDF", "HTML", ...);
    // nullopt when cancelled.
    virtual std::optional<ExportOptions> exportOptions(const QString &format) = 0;

    // Opens a web address or a file with its default handler; false on failure.
    virtual bool openUrl(const QString &url) = 0;
    // Starts a program; false on failure.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;

    // The progress of long work with a Cancel, titled ("Exporting to PDF");
    // it shows once the work takes more than a second and goes when the
    // object ends. The default never cancels and shows nothing.
    virtual std::unique_ptr<WorkProgress> progress(const QString &title);
};

// The prompter the running program uses: the application installs the widget
// one at start-up, tests install a scripted one. Using it before one is
// installed is a programming error and stops the program with a message.
Prompter &prompter();
// Installs p; returns the one installed before.
Prompter *setPrompter(Prompter *p);

} // namespace brevanta
