#pragma once

#include <string>

struct ModuleOpening {
    void* module = nullptr;
    // Without a module: every path tried, each with the loader's reason.
    std::string failure;
};

// Opens a module by absolute path only: from the directory of the program's own
// executable, then from the system's library directories; never from the
// working directory, where a stray or planted file could be picked up.
ModuleOpening openNativeModule(const std::string& fileName);
void* findModuleExport(void* module, const char* name);
// The directory holding the running executable, without a trailing separator;
// empty when it cannot be told.
std::string executableDirectory();
