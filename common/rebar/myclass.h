#pragma once
// Typing member marks with one hand on the numeric keypad: the four keypad operator keys stand
// for capital letters, chosen per kind of mark field (1001..1006).

// Virtual-key codes of the keypad operator keys.
inline constexpr int kVkMultiply = 106;
inline constexpr int kVkAdd = 107;
inline constexpr int kVkSubtract = 109;
inline constexpr int kVkDivide = 111;

class CMyClass {
 public:
  // The key code to use for `keyCode` typed in a mark field of `fieldKind`: a keypad operator
  // key becomes the capital letter of the table (its character code); every other key, and
  // every key of another field kind, is returned unchanged.
  static int TranslateMarkKey(int keyCode, int fieldKind);
};
