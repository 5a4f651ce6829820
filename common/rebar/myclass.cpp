/*
 * Looks up the letter for a keypad operator key in a table with one row per field kind and one
 * column per operator.
 */
#include "common/rebar/myclass.h"

int CMyClass::TranslateMarkKey(int keyCode, int fieldKind) {
  // Letters for keypad *, +, -, / per field kind 1001..1006; 0 leaves the key alone.
  static constexpr char kLetters[6][4] = {
      {0, 0, 0, 'F'},     {'F', 0, 'P', 'C'}, {'F', 'C', 'B', 'G'},
      {'F', 'C', 'V', 'S'}, {'E', 0, 'K', 'W'}, {'Y', 0, 0, 'X'},
  };
  if (fieldKind < 1001 || fieldKind > 1006) return keyCode;
  int column;
  switch (keyCode) {
    case kVkMultiply: column = 0; break;
    case kVkAdd: column = 1; break;
    case kVkSubtract: column = 2; break;
    case kVkDivide: column = 3; break;
    default: return keyCode;
  }
  // Kind 1002 with kVkSubtract reads row 1, column 2: 'P'.
  const char letter = kLetters[fieldKind - 1001][column];
  return letter ? letter : keyCode;
}
