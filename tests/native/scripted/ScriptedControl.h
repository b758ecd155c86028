// The control side of the scripted native module: tests script what the module
// returns and which events it plays, and read back every call it received.
//
// Each call is one line: the operation's name and its arguments, e.g.
//   window_create(application1, 800, 600, 4, "carveLabyrinth")
//   gl.viewport(0, 0, 800, 600)
//   gl.bufferData(34962, 80, [0, 0, 0, 1, ...], 35044)
// Handles the module gave out appear by name (application1, window1,
// renderer1, device1, context1), callbacks as "callback", records as "record",
// strings quoted with \n and \" escaped, floats in their shortest exact form.
// Data behind pointers: float and int arrays as [..] with as many elements as
// the call implies; pixel and compressed data as "bytes(N, fnv1a 0xXXXXXXXX)".
// Callbacks the module plays appear as lines starting with "event ".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(SCRIPTED_BUILDING_MODULE)
#define SCRIPTED_API extern "C" __declspec(dllexport)
#else
#define SCRIPTED_API extern "C"
#endif

// Forgets calls, queued events and scripted results; keeps registered callbacks.
SCRIPTED_API void scripted_reset();
SCRIPTED_API const char* scripted_calls();
SCRIPTED_API void scripted_clear_calls();
// Adds a line of the test's own to the call log, to check interleaving.
SCRIPTED_API void scripted_note(const char* text);

// Events played by the next native_application_update calls, in queue order.
// Each update call plays the queued events up to and including the next frame,
// a frame being the update callback followed by the render callback (RENDER).
// An update call that finds the queue empty returns 0, which ends the loop.
SCRIPTED_API void scripted_push_window_event(int type, int x, int y, int width, int height);
SCRIPTED_API void scripted_push_render_event(int type);
SCRIPTED_API void scripted_push_key_event(int type, int keyCode, int modifier);
SCRIPTED_API void scripted_push_mouse_event(int type, double x, double y, int button);
SCRIPTED_API void scripted_push_touch_event(int type, double x, double y, int id);
SCRIPTED_API void scripted_queue_frame(int deltaTime);
SCRIPTED_API int scripted_queued();

// Fixes the result of an operation for all later calls, by its export name
// without "native_" (e.g. "application_quit", "gl_get_shader_parameter").
// For operations giving a handle, 0 gives none and anything else a handle.
SCRIPTED_API void scripted_set_result(const char* name, long long value);
// Fixes the text an operation writes out, by its export name without
// "native_" (e.g. "gl_get_shader_info_log"); by default it writes none.
SCRIPTED_API void scripted_set_text(const char* name, const char* text);
// Applies a script: items separated by ';': "frames=N" queues N frames of
// 16 ms, "fail=NAME" sets NAME's result to 0, "text:NAME=TEXT" sets the text
// NAME gives back (as scripted_set_text), "NAME=VALUE" sets its result to VALUE.
// The module applies $SCRIPTED_NATIVE_SCRIPT when it is loaded, and writes
// its call log to $SCRIPTED_NATIVE_LOG when it is unloaded.
SCRIPTED_API void scripted_run_script(const char* script);

// FNV-1a over the bytes, as in the "bytes(...)" entries of the log.
SCRIPTED_API unsigned scripted_checksum(const void* data, std::size_t size);

inline std::vector<std::string> scriptedCalls() {
    std::vector<std::string> lines;
    std::string all = scripted_calls();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines that start with the prefix, e.g. "gl." for the GL calls alone.
inline std::vector<std::string> scriptedCalls(const std::string& prefix) {
    std::vector<std::string> lines;
    for (std::string& line : scriptedCalls()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}
