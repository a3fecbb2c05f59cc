#pragma once

namespace brevanta
{

// The entry point of the program: creates the application and runs it.
int runApplication(int argc, char **argv);

// The program on an existing QApplication: the data module, the main window,
// the modal log-in (cancel ends the program with 0), then the main window
// with its start-up sequence and the message loop until it closes. Returns
// 1 when the database cannot be opened.
int runProgram();

} // namespace brevanta
