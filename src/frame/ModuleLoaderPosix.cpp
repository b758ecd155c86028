#include "ModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

std::string executableDirectory() {
    std::vector<char> path(4096);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < path.size()) {
            std::string file(path.data(), static_cast<std::size_t>(length));
            std::size_t slash = file.rfind('/');
            return slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
        }
        path.resize(path.size() * 2);
    }
}

void* openNativeModule(const std::string& fileName) {
    std::string directory = executableDirectory();
    if (!directory.empty()) {
        std::string path = directory == "/" ? "/" + fileName : directory + "/" + fileName;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
    }
    // A bare name (no slash) goes through the system's library search only.
    if (fileName.find('/') != std::string::npos) {
        return nullptr;
    }
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findModuleExport(void* module, const char* name) {
    return module ? dlsym(module, name) : nullptr;
}
