#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using ConfigValue = std::variant<int, bool, std::string>;

// A keyed record of named fields, in the order they were set. Readers look
// fields up by name; the helpers give the meaning of an absent field.
class Config {
public:
    using Field = std::pair<std::string, ConfigValue>;

    Config() = default;
    Config(std::initializer_list<Field> fields);

    // Replaces the value of an existing key in place, or appends a new one.
    void set(std::string_view key, ConfigValue value);
    void erase(std::string_view key);

    const ConfigValue* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // An integer: absent, empty or non-numeric gives 0; a boolean gives 0 or 1;
    // a string holding a whole decimal number gives that number.
    int getInt(std::string_view key) const;
    // Set only when present and the boolean true.
    bool isSet(std::string_view key) const;
    // The string value, or nothing when absent or not a string.
    std::optional<std::string> getString(std::string_view key) const;

private:
    std::vector<Field> fields_;
};
