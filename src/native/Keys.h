// The names of the key records' codes, KEY_DOWN's keyCode and modifier
// (NativeApi.h): a key that types a character gives that character, unshifted
// and in lower case; any other key its USB HID usage id with bit 30 set, as
// SDL2 numbers them. The program compares with these names; the backends map
// their platform's keys onto them (common/KeyCodes.h).
#pragma once

namespace keys {

// The code of a key that types no character, from its USB HID usage id.
constexpr int fromUsage(int usage) { return usage | 1 << 30; }

enum Key : int {
    A = 'a', B = 'b', C = 'c', D = 'd', E = 'e', F = 'f', G = 'g', H = 'h', I = 'i', J = 'j', K = 'k', L = 'l',
    M = 'm', N = 'n', O = 'o', P = 'p', Q = 'q', R = 'r', S = 's', T = 't', U = 'u', V = 'v', W = 'w', X = 'x',
    Y = 'y', Z = 'z',

    DIGIT_0 = '0', DIGIT_1 = '1', DIGIT_2 = '2', DIGIT_3 = '3', DIGIT_4 = '4',
    DIGIT_5 = '5', DIGIT_6 = '6', DIGIT_7 = '7', DIGIT_8 = '8', DIGIT_9 = '9',

    ENTER = '\r',
    ESCAPE = '\x1B',
    BACKSPACE = '\b',
    TAB = '\t',
    SPACE = ' ',
    // Not DELETE: Windows' headers take that name for a macro.
    DEL = '\x7F',

    // The punctuation keys of a US layout, by the character each types unshifted.
    MINUS = '-',
    EQUALS = '=',
    LEFT_BRACKET = '[',
    RIGHT_BRACKET = ']',
    BACKSLASH = '\\',
    SEMICOLON = ';',
    QUOTE = '\'',
    BACKQUOTE = '`',
    COMMA = ',',
    PERIOD = '.',
    SLASH = '/',

    CAPS_LOCK = fromUsage(57),
    F1 = fromUsage(58), F2 = fromUsage(59), F3 = fromUsage(60), F4 = fromUsage(61),
    F5 = fromUsage(62), F6 = fromUsage(63), F7 = fromUsage(64), F8 = fromUsage(65),
    F9 = fromUsage(66), F10 = fromUsage(67), F11 = fromUsage(68), F12 = fromUsage(69),
    PRINT_SCREEN = fromUsage(70),
    SCROLL_LOCK = fromUsage(71),
    PAUSE = fromUsage(72),
    INSERT = fromUsage(73),
    HOME = fromUsage(74),
    PAGE_UP = fromUsage(75),
    END = fromUsage(77),
    PAGE_DOWN = fromUsage(78),
    RIGHT = fromUsage(79),
    LEFT = fromUsage(80),
    DOWN = fromUsage(81),
    UP = fromUsage(82),

    NUM_LOCK = fromUsage(83),
    KEYPAD_DIVIDE = fromUsage(84),
    KEYPAD_MULTIPLY = fromUsage(85),
    KEYPAD_MINUS = fromUsage(86),
    KEYPAD_PLUS = fromUsage(87),
    KEYPAD_ENTER = fromUsage(88),
    KEYPAD_1 = fromUsage(89), KEYPAD_2 = fromUsage(90), KEYPAD_3 = fromUsage(91),
    KEYPAD_4 = fromUsage(92), KEYPAD_5 = fromUsage(93), KEYPAD_6 = fromUsage(94),
    KEYPAD_7 = fromUsage(95), KEYPAD_8 = fromUsage(96), KEYPAD_9 = fromUsage(97),
    KEYPAD_0 = fromUsage(98),
    KEYPAD_PERIOD = fromUsage(99),
    // The context-menu key.
    APPLICATION = fromUsage(101),
    KEYPAD_EQUALS = fromUsage(103),

    F13 = fromUsage(104), F14 = fromUsage(105), F15 = fromUsage(106), F16 = fromUsage(107),
    F17 = fromUsage(108), F18 = fromUsage(109), F19 = fromUsage(110), F20 = fromUsage(111),
    F21 = fromUsage(112), F22 = fromUsage(113), F23 = fromUsage(114), F24 = fromUsage(115),

    LEFT_CTRL = fromUsage(224),
    LEFT_SHIFT = fromUsage(225),
    LEFT_ALT = fromUsage(226),
    LEFT_GUI = fromUsage(227),
    RIGHT_CTRL = fromUsage(228),
    RIGHT_SHIFT = fromUsage(229),
    RIGHT_ALT = fromUsage(230),
    RIGHT_GUI = fromUsage(231),
};

// The modifier word: a bit per held modifier key and one per lock that is on.
// Not MOD_SHIFT and the like: Windows' headers take those names for macros.
namespace mod {

enum Modifier : int {
    LEFT_SHIFT = 0x0001,
    RIGHT_SHIFT = 0x0002,
    LEFT_CTRL = 0x0040,
    RIGHT_CTRL = 0x0080,
    LEFT_ALT = 0x0100,
    RIGHT_ALT = 0x0200,
    LEFT_GUI = 0x0400,
    RIGHT_GUI = 0x0800,
    NUM_LOCK = 0x1000,
    CAPS_LOCK = 0x2000,
    // AltGr, where the platform tells it from Alt (X11 through SDL2).
    ALT_GR = 0x4000,
    SCROLL_LOCK = 0x8000,

    // Either side.
    SHIFT = LEFT_SHIFT | RIGHT_SHIFT,
    CTRL = LEFT_CTRL | RIGHT_CTRL,
    ALT = LEFT_ALT | RIGHT_ALT,
    GUI = LEFT_GUI | RIGHT_GUI,
};

}  // namespace mod
}  // namespace keys
