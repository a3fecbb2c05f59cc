#pragma once

namespace brevanta
{

// The entry point of the program: data module, windows, log-in, message loop.
int runApplication(int argc, char **argv);

} // namespace brevanta
