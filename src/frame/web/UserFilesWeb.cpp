// A page hands a file to its user as a download: a Blob of the bytes behind
// an object address, and a hidden link with the download's name, clicked.
// The browser, not the page, decides where it goes and whether to ask.
//
// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include <emscripten.h>

#include "frame/UserFiles.h"

// A download never overwrites: the browser numbers names of its own, so the
// first name is the one.
SaveOutcome offerUserFile(const FileNamer& nameFor, std::span<const std::uint8_t> bytes) {
    const std::string name = nameFor(1);
    const std::string type = name.ends_with(".png") ? "image/png" : "application/octet-stream";
    // 0: offered; 1: no page (under node, say); 2: the browser refused. Inline
    // script rather than a script function of its own: the page's program,
    // linked to open the native module, keeps only inline script beside the
    // functions it lists.
    const int offered = EM_ASM_INT(
        {
            if (typeof document === "undefined" || !document.body) return 1;
            var name = UTF8ToString($0);
            try {
                var blob = new Blob([HEAPU8.slice($1, $1 + $2)], {type: UTF8ToString($3)});
                var url = URL.createObjectURL(blob);
                var link = document.createElement("a");
                link.href = url;
                link.download = name;
                link.style.display = "none";
                document.body.appendChild(link);
                link.click();
                link.remove();
                setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
                return 0;
            } catch (error) {
                console.warn("The download of " + name + " failed: " + error);
                return 2;
            }
        },
        name.c_str(), bytes.data(), bytes.size(), type.c_str());
    switch (offered) {
    case 0:
        return {true, name, {}};
    case 1:
        return {false, {}, "there is no page to offer the download of " + name + " on"};
    default:
        return {false, {}, "the browser refused the download of " + name};
    }
}

std::string userFilesPlace() { return "a download"; }
