#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "frame/windows/WideText.h"
#include "startup/ApplicationMain.h"

namespace {

// WinMain's own command line is in the system's code page; the arguments are
// taken again in UTF-16 and held as UTF-8, as every other string of the program.
std::vector<std::string> arguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; words != nullptr && i < count; ++i) {
        result.push_back(utf8FromWide(words[i]));
    }
    LocalFree(words);
    return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runProgram(arguments()); }
