#include "Config.h"

#include <algorithm>
#include <charconv>

Config::Config(std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        set(field.first, field.second);
    }
}

void Config::set(std::string_view key, ConfigValue value) {
    for (Field& field : fields_) {
        if (field.first == key) {
            field.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(std::string(key), std::move(value));
}

void Config::erase(std::string_view key) {
    std::erase_if(fields_, [key](const Field& field) { return field.first == key; });
}

const ConfigValue* Config::find(std::string_view key) const {
    for (const Field& field : fields_) {
        if (field.first == key) {
            return &field.second;
        }
    }
    return nullptr;
}

int Config::getInt(std::string_view key) const {
    const ConfigValue* value = find(key);
    if (!value) {
        return 0;
    }
    if (const int* number = std::get_if<int>(value)) {
        return *number;
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag ? 1 : 0;
    }
    const std::string& text = std::get<std::string>(*value);
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return number;
}

bool Config::isSet(std::string_view key) const {
    const ConfigValue* value = find(key);
    const bool* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag && *flag;
}

std::optional<std::string> Config::getString(std::string_view key) const {
    const ConfigValue* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    if (!text) {
        return std::nullopt;
    }
    return *text;
}
