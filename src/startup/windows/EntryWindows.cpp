#include <windows.h>

#include "startup/ApplicationMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runProgram(); }
