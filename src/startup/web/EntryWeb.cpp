#include <cstdlib>

#include "startup/ApplicationMain.h"

// The page's main returns for the first time when its loop first waits for a
// frame, so its value is lost; the status is handed to exit instead.
int main() { std::exit(runProgram()); }
