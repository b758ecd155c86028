#pragma once

#include <stdexcept>
#include <string>

// The one error value of the system: every raised failure carries its text here,
// and the top-level handler shows that text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
