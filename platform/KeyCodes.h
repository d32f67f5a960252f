// The engine's key codes, which scripts see as the KEY_* constants. One list
// gives every key its code (its place in the list, from KEY_ESCAPE = 1 to
// KEY_NUM_9 = 87), its name, and the host virtual-key code the window
// reports for it. Code 0 is a key without a code of its own; codes above
// KEY_NUM_9 are never produced.
#pragma once

// clang-format off
#define KESTAL_KEYS(X)                                                                            \
  X(KEY_ESCAPE, 0x1B)                                                                             \
  X(KEY_F1, 0x70) X(KEY_F2, 0x71) X(KEY_F3, 0x72) X(KEY_F4, 0x73)                                 \
  X(KEY_F5, 0x74) X(KEY_F6, 0x75) X(KEY_F7, 0x76) X(KEY_F8, 0x77)                                 \
  X(KEY_F9, 0x78) X(KEY_F10, 0x79) X(KEY_F11, 0x7A) X(KEY_F12, 0x7B)                              \
  X(KEY_TILDE, 0xC0)                                                                              \
  X(KEY_0, 0x30) X(KEY_1, 0x31) X(KEY_2, 0x32) X(KEY_3, 0x33) X(KEY_4, 0x34)                      \
  X(KEY_5, 0x35) X(KEY_6, 0x36) X(KEY_7, 0x37) X(KEY_8, 0x38) X(KEY_9, 0x39)                      \
  X(KEY_MINUS, 0xBD) X(KEY_EQUALS, 0xBB) X(KEY_BACKSPACE, 0x08) X(KEY_TAB, 0x09)                  \
  X(KEY_A, 0x41) X(KEY_B, 0x42) X(KEY_C, 0x43) X(KEY_D, 0x44) X(KEY_E, 0x45) X(KEY_F, 0x46)       \
  X(KEY_G, 0x47) X(KEY_H, 0x48) X(KEY_I, 0x49) X(KEY_J, 0x4A) X(KEY_K, 0x4B) X(KEY_L, 0x4C)       \
  X(KEY_M, 0x4D) X(KEY_N, 0x4E) X(KEY_O, 0x4F) X(KEY_P, 0x50) X(KEY_Q, 0x51) X(KEY_R, 0x52)       \
  X(KEY_S, 0x53) X(KEY_T, 0x54) X(KEY_U, 0x55) X(KEY_V, 0x56) X(KEY_W, 0x57) X(KEY_X, 0x58)       \
  X(KEY_Y, 0x59) X(KEY_Z, 0x5A)                                                                   \
  X(KEY_SHIFT, 0x10) X(KEY_CTRL, 0x11) X(KEY_ALT, 0x12) X(KEY_SPACE, 0x20)                        \
  X(KEY_OPENBRACE, 0xDB) X(KEY_CLOSEBRACE, 0xDD) X(KEY_SEMICOLON, 0xBA)                           \
  X(KEY_APOSTROPHE, 0xDE) X(KEY_COMMA, 0xBC) X(KEY_PERIOD, 0xBE) X(KEY_SLASH, 0xBF)               \
  X(KEY_BACKSLASH, 0xDC) X(KEY_ENTER, 0x0D)                                                       \
  X(KEY_INSERT, 0x2D) X(KEY_DELETE, 0x2E) X(KEY_HOME, 0x24) X(KEY_END, 0x23)                      \
  X(KEY_PAGEUP, 0x21) X(KEY_PAGEDOWN, 0x22)                                                       \
  X(KEY_UP, 0x26) X(KEY_RIGHT, 0x27) X(KEY_DOWN, 0x28) X(KEY_LEFT, 0x25)                          \
  X(KEY_NUM_0, 0x60) X(KEY_NUM_1, 0x61) X(KEY_NUM_2, 0x62) X(KEY_NUM_3, 0x63) X(KEY_NUM_4, 0x64)  \
  X(KEY_NUM_5, 0x65) X(KEY_NUM_6, 0x66) X(KEY_NUM_7, 0x67) X(KEY_NUM_8, 0x68) X(KEY_NUM_9, 0x69)
// clang-format on

namespace kestal {

enum KeyCode : int {
  kNoKey = 0,
#define KESTAL_KEY_CODE(name, host) name,
  KESTAL_KEYS(KESTAL_KEY_CODE)
#undef KESTAL_KEY_CODE
};

struct KeyInfo {
  KeyCode code;
  const char* name;
  int host_key;  // 0 to 255
};

// Every key in code order.
inline constexpr KeyInfo kKeys[] = {
#define KESTAL_KEY_INFO(name, host) {name, #name, host},
    KESTAL_KEYS(KESTAL_KEY_INFO)
#undef KESTAL_KEY_INFO
};

}  // namespace kestal
