// What the running process is, as far as portable code needs to know: each
// platform's folder (src/frame/<platform>/) answers for its own.
#pragma once

#include <cstdint>

// The process's id; a web page, which has none of its own, draws one per load.
std::uint32_t processId();
// Real time since the process started, in milliseconds; 0 when it cannot be told.
std::uint32_t millisecondsSinceProcessStart();
