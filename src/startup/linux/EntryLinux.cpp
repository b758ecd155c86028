#include <string>
#include <vector>

#include "startup/ApplicationMain.h"

int main(int argc, char** argv) {
    return runProgram(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
}
