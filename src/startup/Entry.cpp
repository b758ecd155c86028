#include "ApplicationMain.h"

#if defined(_WIN32)
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runProgram(); }
#elif defined(__EMSCRIPTEN__)
#include <cstdlib>

// The page's main returns for the first time when its loop first waits for a
// frame, so its value is lost; the status is handed to exit instead.
int main() { std::exit(runProgram()); }
#else
int main() { return runProgram(); }
#endif
