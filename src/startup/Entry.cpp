#include "ApplicationMain.h"

#ifdef _WIN32
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runProgram(); }
#else
int main() { return runProgram(); }
#endif
