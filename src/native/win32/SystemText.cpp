// The system's own words for a failure, and its wide texts.
#include "Win32Platform.h"

namespace nativelayer::win32 {

Failure failSystem(const char* what) {
    DWORD code = GetLastError();
    char* message = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text;
    if (length > 0 && message != nullptr) {
        text.assign(message, length);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
            text.pop_back();
        }
    }
    LocalFree(message);
    if (text.empty()) {
        return fail("%s: system error %lu", what, static_cast<unsigned long>(code));
    }
    return fail("%s: %s", what, text.c_str());
}

std::wstring widen(const char* text) {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    // Text that is not UTF-8 is taken in the system's code page rather than lost.
    UINT codePage = CP_UTF8;
    DWORD check = MB_ERR_INVALID_CHARS;
    int length = MultiByteToWideChar(codePage, check, text, -1, nullptr, 0);
    if (length <= 0) {
        codePage = CP_ACP;
        check = 0;
        length = MultiByteToWideChar(codePage, check, text, -1, nullptr, 0);
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, check, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

}  // namespace nativelayer::win32
