// Assembles and runs the game: data folder, preferences, audio, the window or
// the headless host, the game scene, the automation script and the run
// statistics. main() is one call to Run; integration benchmarks use it too.
#pragma once

#include <vector>
#include <string>

#include "app/CommandLine.h"

namespace Frostrun {

class GameApp {
public:
    // Exit status: 0 success; 1 a failed expectation or an unexpected error in a
    // scripted run; 2 bad flags or a malformed script; 3 the window could not open.
    static int Run(const CommandLine& options);
    static int Main(int argc, char** argv);
};

} // namespace Frostrun
