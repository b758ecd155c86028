#include "frame/ModuleLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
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

// Why the file must not reach the dynamic loader; empty when it may. The loader
// maps the segments its program headers describe, and touching a page past the
// end of the file raises SIGBUS instead of failing the load.
std::string elfImageProblem(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header{};
    ssize_t got = pread(descriptor, &header, sizeof header, 0);
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return "not an ELF file";
    }
    const std::string truncated = "damaged or truncated ELF file of " + std::to_string(size) + " bytes: ";
    if (static_cast<std::size_t>(got) < sizeof header) {
        return truncated + "its header is cut short";
    }
    constexpr unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char ownData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_ident[EI_DATA] != ownData) {
        return "an ELF file for another kind of machine";
    }
    if (header.e_phentsize != sizeof(ElfW(Phdr))) {
        return truncated + "its program headers are of an unknown size";
    }
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || tableSize > size - header.e_phoff) {
        return truncated + "its program headers lie past its end";
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (pread(descriptor, segments.data(), tableSize, static_cast<off_t>(header.e_phoff)) !=
        static_cast<ssize_t>(tableSize)) {
        return truncated + "its program headers cannot be read";
    }
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) {
            return truncated + "a segment lies past its end";
        }
    }
    return {};
}

struct Attempt {
    void* module = nullptr;
    bool found = true;
    // Without a module: the path and the reason it was refused.
    std::string failure;
};

// The module at an absolute path, checked before the loader sees it.
Attempt openChecked(const std::string& path) {
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {nullptr, errno != ENOENT && errno != ENOTDIR, path + ": " + std::strerror(errno)};
    }
    std::string problem = elfImageProblem(descriptor);
    close(descriptor);
    if (!problem.empty()) {
        return {nullptr, true, path + ": " + problem};
    }
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        return {module, true, {}};
    }
    const char* reason = dlerror();
    return {nullptr, true, reason ? reason : path + ": not loaded"};
}

}  // namespace

ModuleOpening openNativeModule(const std::string& fileName) {
    std::vector<std::string> tried;
    std::vector<std::string> failures;
    std::string notFoundIn;
    auto openIn = [&](const std::string& directory) -> void* {
        tried.push_back(directory);
        Attempt attempt = openChecked(directory == "/" ? "/" + fileName : directory + "/" + fileName);
        if (!attempt.module && attempt.found) {
            failures.push_back(std::move(attempt.failure));
        } else if (!attempt.module) {
            notFoundIn += (notFoundIn.empty() ? "not found in " : ", ") + directory;
        }
        return attempt.module;
    };
    std::string directory = executableDirectory();
    if (directory.empty()) {
        failures.push_back("the program's own directory is unknown");
    } else if (void* module = openIn(directory)) {
        return {module, {}};
    }
    // A name with a slash is looked for beside the program only; the system's
    // directories are worked out only when the program's own has no module.
    if (fileName.find('/') == std::string::npos) {
        for (const std::string& library : libraryDirectories()) {
            // Absent directories are not worth naming, and links (/lib -> usr/lib) would name one twice.
            std::unique_ptr<char, decltype(&std::free)> real(realpath(library.c_str(), nullptr), &std::free);
            if (!real || std::find(tried.begin(), tried.end(), real.get()) != tried.end()) {
                continue;
            }
            if (void* module = openIn(real.get())) {
                return {module, {}};
            }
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
