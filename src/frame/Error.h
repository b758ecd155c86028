#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// The one error value of the system: every raised failure carries its text here,
// and the top-level handler shows that text. what() is the first line; the
// detail, when there is one, is what follows it (a compiler's log, say).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    Error(std::string message, std::string detail)
        : std::runtime_error(std::move(message)), detail_(std::move(detail)) {}

    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};
