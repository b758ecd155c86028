#include "frame/ModuleLoader.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "frame/windows/WideText.h"

namespace {

std::wstring executableDirectoryWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// The machine this program runs as; a module must be built for the same one.
#if defined(__x86_64__) || defined(_M_X64)
constexpr WORD ownMachine = IMAGE_FILE_MACHINE_AMD64;
#elif defined(__i386__) || defined(_M_IX86)
constexpr WORD ownMachine = IMAGE_FILE_MACHINE_I386;
#else
constexpr WORD ownMachine = IMAGE_FILE_MACHINE_UNKNOWN;
#endif

std::string machineName(WORD machine) {
    switch (machine) {
    case IMAGE_FILE_MACHINE_I386:
        return "32-bit x86";
    case IMAGE_FILE_MACHINE_AMD64:
        return "64-bit x86-64";
    case IMAGE_FILE_MACHINE_ARM64:
        return "64-bit ARM";
    default:
        char text[32];
        std::snprintf(text, sizeof text, "machine 0x%04X", static_cast<unsigned>(machine));
        return text;
    }
}

// The machine a PE image at path is built for; IMAGE_FILE_MACHINE_UNKNOWN when
// the file cannot be read or is no PE image, which the loader then reports.
WORD imageMachine(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return IMAGE_FILE_MACHINE_UNKNOWN;
    }
    auto readAt = [file](LONG offset, void* buffer, DWORD size) {
        DWORD got = 0;
        return SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
               ReadFile(file, buffer, size, &got, nullptr) && got == size;
    };
    IMAGE_DOS_HEADER dos{};
    DWORD signature = 0;
    IMAGE_FILE_HEADER header{};
    bool image = readAt(0, &dos, sizeof dos) && dos.e_magic == IMAGE_DOS_SIGNATURE && dos.e_lfanew > 0 &&
                 readAt(dos.e_lfanew, &signature, sizeof signature) && signature == IMAGE_NT_SIGNATURE &&
                 readAt(dos.e_lfanew + static_cast<LONG>(sizeof signature), &header, sizeof header);
    CloseHandle(file);
    return image ? header.Machine : IMAGE_FILE_MACHINE_UNKNOWN;
}

// Dependencies of a module loaded by full path come from its own directory and
// the system's, never from the working directory. Systems without these search
// flags (Windows 7 before its 2011 loader update) refuse them as invalid.
// Without a module, failures gets the path and the loader's reason.
// A module for another machine (a 32-bit one beside a 64-bit program, or the
// reverse) is refused by name before the loader's own words, "not a valid
// Win32 application", which say neither what it is nor what was wanted.
HMODULE loadFromPath(const std::wstring& path, std::string& failures) {
    WORD machine = imageMachine(path);
    if (ownMachine != IMAGE_FILE_MACHINE_UNKNOWN && machine != IMAGE_FILE_MACHINE_UNKNOWN && machine != ownMachine) {
        failures += (failures.empty() ? "" : "; ") + utf8FromWide(path) + ": a module for " + machineName(machine) +
                    ", and this program is " + machineName(ownMachine);
        return nullptr;
    }
    HMODULE module =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (module == nullptr) {
        failures += (failures.empty() ? "" : "; ") + utf8FromWide(path) + ": " + systemMessage(GetLastError());
    }
    return module;
}

std::wstring systemDirectory() {
    wchar_t directory[MAX_PATH];
    UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(directory, length) : std::wstring();
}

}  // namespace

std::string executableDirectory() { return utf8FromWide(executableDirectoryWide()); }

ModuleOpening openNativeModule(const std::string& fileName) {
    std::wstring name = wideFromUtf8(fileName);
    std::wstring directory = executableDirectoryWide();
    ModuleOpening opening;
    if (directory.empty()) {
        opening.failure = "the program's own directory is unknown";
    } else if ((opening.module = loadFromPath(directory + L"\\" + name, opening.failure))) {
        return opening;
    }
    // A bare name is looked for in the system directory only.
    if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos) {
        return opening;
    }
    std::wstring system = systemDirectory();
    if (system.empty()) {
        opening.failure += "; the system directory is unknown";
    } else {
        opening.module = loadFromPath(system + L"\\" + name, opening.failure);
    }
    return opening;
}

void* findModuleExport(void* module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    FARPROC address = GetProcAddress(static_cast<HMODULE>(module), name);
    void* result = nullptr;
    static_assert(sizeof result == sizeof address);
    std::memcpy(&result, &address, sizeof address);
    return result;
}
