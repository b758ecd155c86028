#include "ModuleLoader.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

namespace {

std::wstring toWide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string toUtf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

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

// The system's text for an error code, without its closing stop and line end.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    text.erase(text.find_last_not_of(L" .\r\n") + 1);
    return text.empty() ? "error " + std::to_string(code) : toUtf8(text);
}

// Dependencies of a module loaded by full path come from its own directory and
// the system's, never from the working directory. Systems without these search
// flags (Windows 7 before its 2011 loader update) refuse them as invalid.
// Without a module, failures gets the path and the loader's reason.
HMODULE loadFromPath(const std::wstring& path, std::string& failures) {
    HMODULE module =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (module == nullptr) {
        failures += (failures.empty() ? "" : "; ") + toUtf8(path) + ": " + systemMessage(GetLastError());
    }
    return module;
}

std::wstring systemDirectory() {
    wchar_t directory[MAX_PATH];
    UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(directory, length) : std::wstring();
}

}  // namespace

std::string executableDirectory() { return toUtf8(executableDirectoryWide()); }

ModuleOpening openNativeModule(const std::string& fileName) {
    std::wstring name = toWide(fileName);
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
