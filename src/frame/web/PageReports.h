// What the page says on its console about how it draws.
#pragma once

#include <string>

namespace webpage {

// Says that the address asked for a render context the page cannot make by
// that name, and that it draws with WebGL.
void reportUnknownContext(const std::string& name);

// Says once that WebGL could not be had and a 2D canvas is drawn instead.
void reportNoWebGL(const std::string& reason);

}  // namespace webpage
