#pragma once

#include <string>

// Opens a module from the directory of the program's own executable, then
// through the system's library search; never from the working directory,
// where a stray or planted file could be picked up. nullptr when found nowhere.
void* openNativeModule(const std::string& fileName);
void* findModuleExport(void* module, const char* name);
// The directory holding the running executable, without a trailing separator;
// empty when it cannot be told.
std::string executableDirectory();
