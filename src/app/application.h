#pragma once

#include <QStringList>

#include <optional>

class QIcon;
class QTextStream;

namespace brevanta
{

// The entry point of the program: answers --help and --version, or creates
// the application and runs it.
int runApplication(int argc, char **argv);

// The command line, read before any window or database exists: --help (-h)
// and --version (-v) write their text to out and give the exit code (0);
// any other command line gives nothing and the program starts. Options of
// the window toolkit (-platform, -style, -reverse, ...) are left to it.
std::optional<int> handleCommandLine(const QStringList &arguments, QTextStream &out);

// The program on an existing QApplication: the data module, the main window,
// the modal log-in (cancel ends the program with 0), then the main window
// with its start-up sequence and the message loop until it closes. Returns
// 1 when the database cannot be opened.
int runProgram();

// The program's icon in every size it is drawn in; every window shows it.
QIcon applicationIcon();

} // namespace brevanta
