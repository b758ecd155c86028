#include "startup/ApplicationMain.h"

int main() { return runProgram(); }
