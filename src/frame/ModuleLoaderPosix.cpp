#include "ModuleLoader.h"

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

namespace {

#ifndef CARVE_LIBRARY_ARCHITECTURE
#define CARVE_LIBRARY_ARCHITECTURE ""
#endif

// Where a bare module name is looked for after the program's own directory:
// the absolute entries of LD_LIBRARY_PATH, then the system's standard library
// directories (with the multiarch ones, as Debian's /etc/ld.so.conf.d lists them).
// Empty and relative entries name the working directory, so they are skipped;
// the loader's cache and other /etc/ld.so.conf entries are not consulted.
std::vector<std::string> libraryDirectories() {
    std::vector<std::string> directories;
    const char* searchPath = getauxval(AT_SECURE) ? nullptr : std::getenv("LD_LIBRARY_PATH");
    for (std::string rest = searchPath ? searchPath : ""; !rest.empty();) {
        // The dynamic loader splits on semicolons as well.
        std::size_t end = rest.find_first_of(":;");
        std::string entry = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        if (!entry.empty() && entry.front() == '/') {
            directories.push_back(entry);
        }
    }
    constexpr const char* roots[] = {"/usr/local/lib", "/lib", "/usr/lib"};
    std::string architecture = CARVE_LIBRARY_ARCHITECTURE;
    for (const char* root : roots) {
        if (!architecture.empty()) {
            directories.push_back(std::string(root) + "/" + architecture);
        }
    }
    directories.insert(directories.end(), std::begin(roots), std::end(roots));
    return directories;
}

struct Attempt {
    void* module = nullptr;
    bool found = true;
    // Without a module: the path and the reason it was refused.
    std::string failure;
};

// The module at an absolute path.
Attempt openChecked(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return {nullptr, false, {}};
    }
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        return {module, true, {}};
    }
    const char* reason = dlerror();
    return {nullptr, true, reason ? reason : path + ": not loaded"};
}

}  // namespace

ModuleOpening openNativeModule(const std::string& fileName) {
    std::vector<std::string> directories;
    std::string directory = executableDirectory();
    std::vector<std::string> failures;
    if (directory.empty()) {
        failures.push_back("the program's own directory is unknown");
    } else {
        directories.push_back(directory);
    }
    // A name with a slash is looked for beside the program only.
    if (fileName.find('/') == std::string::npos) {
        for (std::string& library : libraryDirectories()) {
            if (std::find(directories.begin(), directories.end(), library) == directories.end()) {
                directories.push_back(std::move(library));
            }
        }
    }
    std::string notFoundIn;
    for (const std::string& candidate : directories) {
        Attempt attempt = openChecked(candidate == "/" ? "/" + fileName : candidate + "/" + fileName);
        if (attempt.module) {
            return {attempt.module, {}};
        }
        if (attempt.found) {
            failures.push_back(std::move(attempt.failure));
        } else {
            notFoundIn += (notFoundIn.empty() ? "not found in " : ", ") + candidate;
        }
    }
    if (!notFoundIn.empty()) {
        failures.push_back(std::move(notFoundIn));
    }
    std::string text;
    for (const std::string& failure : failures) {
        text += (text.empty() ? "" : "; ") + failure;
    }
    return {nullptr, text};
}

void* findModuleExport(void* module, const char* name) {
    return module ? dlsym(module, name) : nullptr;
}
