// A page hands a file to its user as a download: a Blob of the bytes behind
// an object address, and a hidden link with the download's name, clicked.
// The browser, not the page, decides where it goes and whether to ask.
//
// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include <emscripten.h>

#include "frame/UserFiles.h"

namespace {

// 0: offered; 1: no page (under node, say); 2: the browser refused.
EM_JS(int, jsOfferDownload, (const char* name, const std::uint8_t* bytes, std::size_t size, const char* type), {
    if (typeof document === "undefined" || !document.body) return 1;
    try {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: UTF8ToString(type)});
        var url = URL.createObjectURL(blob);
        var link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name);
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return 0;
    } catch (error) {
        console.warn("The download of " + UTF8ToString(name) + " failed: " + error);
        return 2;
    }
});

}  // namespace

// A download never overwrites: the browser numbers names of its own, so the
// first name is the one.
SaveOutcome offerUserFile(const FileNamer& nameFor, std::span<const std::uint8_t> bytes) {
    const std::string name = nameFor(1);
    const std::string type = name.ends_with(".png") ? "image/png" : "application/octet-stream";
    switch (jsOfferDownload(name.c_str(), bytes.data(), bytes.size(), type.c_str())) {
    case 0:
        return {true, name, {}};
    case 1:
        return {false, {}, "there is no page to offer the download of " + name + " on"};
    default:
        return {false, {}, "the browser refused the download of " + name};
    }
}

std::string userFilesPlace() { return "a download"; }
