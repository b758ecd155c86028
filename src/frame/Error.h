#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

// The one error value of the system: every raised failure carries its text here,
// and the top-level handler shows that text. what() is the first line; the
// detail, when there is one, is what follows it (a compiler's log, say).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The detail goes below the text: what the user can look at or change.
    Error(const std::string& text, std::string detail) : std::runtime_error(text), detail_(std::move(detail)) {}

    // Empty when the text says all there is.
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// What the user is told of an error: its text, then its detail on a line of its own.
inline std::string errorText(const std::exception& error) {
    std::string text = error.what();
    if (const auto* own = dynamic_cast<const Error*>(&error); own && !own->detail().empty()) {
        text += '\n' + own->detail();
    }
    return text;
}
