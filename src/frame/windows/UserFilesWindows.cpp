// Windows keeps pictures in the user's Pictures known folder, wherever the
// user has moved it. Paths are UTF-8 in the program and UTF-16 at the system.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "frame/desktop/DesktopFiles.h"
#include "frame/windows/WideText.h"

namespace desktopFiles {

std::string picturesFolder(std::string& why) {
    PWSTR path = nullptr;
    // KF_FLAG_CREATE: a profile whose Pictures folder was deleted gets it back.
    HRESULT result = SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path);
    std::string folder = SUCCEEDED(result) && path != nullptr ? utf8FromWide(path) : std::string();
    CoTaskMemFree(path);
    if (folder.empty()) {
        why = "the Pictures folder cannot be found: " + systemMessage(static_cast<DWORD>(result));
    }
    return folder;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.ends_with('\\') || folder.ends_with('/') ? folder + name : folder + "\\" + name;
}

Creation createNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why) {
    const std::wstring widePath = wideFromUtf8(path);
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return Creation::TAKEN;
        }
        why = systemMessage(error);
        return Creation::FAILED;
    }
    DWORD error = ERROR_SUCCESS;
    std::size_t written = 0;
    while (written < bytes.size() && error == ERROR_SUCCESS) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD count = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &count, nullptr)) {
            error = GetLastError();
        } else if (count == 0) {
            error = ERROR_WRITE_FAULT;
        }
        written += count;
    }
    if (!CloseHandle(file) && error == ERROR_SUCCESS) {
        error = GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        // A half-written picture is worse than none.
        DeleteFileW(widePath.c_str());
        why = systemMessage(error);
        return Creation::FAILED;
    }
    return Creation::CREATED;
}

}  // namespace desktopFiles

std::string userFilesPlace() { return "the Pictures folder"; }
