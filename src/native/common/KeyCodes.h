// The key codes and modifier bits of the key records, for backends whose
// platform speaks another language of keys. A key that types a character
// gives that character (unshifted, lower case); any other key gives its USB
// HID usage id with bit 30 set, the same numbers SDL2 reports.
#pragma once

namespace nativelayer::keys {

// USB HID keyboard usage ids of the keys that type no character.
enum Usage : int {
    CAPS_LOCK = 57,
    F1 = 58,
    PRINT_SCREEN = 70,
    SCROLL_LOCK = 71,
    PAUSE = 72,
    INSERT = 73,
    HOME = 74,
    PAGE_UP = 75,
    END = 77,
    PAGE_DOWN = 78,
    RIGHT = 79,
    LEFT = 80,
    DOWN = 81,
    UP = 82,
    NUM_LOCK = 83,
    KEYPAD_DIVIDE = 84,
    KEYPAD_MULTIPLY = 85,
    KEYPAD_MINUS = 86,
    KEYPAD_PLUS = 87,
    KEYPAD_ENTER = 88,
    KEYPAD_1 = 89,
    KEYPAD_2 = 90,
    KEYPAD_3 = 91,
    KEYPAD_4 = 92,
    KEYPAD_5 = 93,
    KEYPAD_6 = 94,
    KEYPAD_7 = 95,
    KEYPAD_8 = 96,
    KEYPAD_9 = 97,
    KEYPAD_0 = 98,
    KEYPAD_PERIOD = 99,
    APPLICATION = 101,
    F13 = 104,
    LEFT_CTRL = 224,
    LEFT_SHIFT = 225,
    LEFT_ALT = 226,
    LEFT_GUI = 227,
    RIGHT_CTRL = 228,
    RIGHT_SHIFT = 229,
    RIGHT_ALT = 230,
    RIGHT_GUI = 231,
};

constexpr int fromUsage(int usage) { return usage | 1 << 30; }

// Characters that name keys.
enum Character : int {
    CHAR_BACKSPACE = '\b',
    CHAR_TAB = '\t',
    CHAR_RETURN = '\r',
    CHAR_ESCAPE = 27,
    CHAR_SPACE = ' ',
    CHAR_DELETE = 127,
};

// The modifier word: a bit per held modifier key, and one per lock that is on.
enum Modifier : int {
    MOD_LEFT_SHIFT = 0x0001,
    MOD_RIGHT_SHIFT = 0x0002,
    MOD_LEFT_CTRL = 0x0040,
    MOD_RIGHT_CTRL = 0x0080,
    MOD_LEFT_ALT = 0x0100,
    MOD_RIGHT_ALT = 0x0200,
    MOD_LEFT_GUI = 0x0400,
    MOD_RIGHT_GUI = 0x0800,
    MOD_NUM_LOCK = 0x1000,
    MOD_CAPS_LOCK = 0x2000,
    MOD_SCROLL_LOCK = 0x8000,
};

}  // namespace nativelayer::keys
