/*
 * Converts between what the tag settings dialogs show and the numbers they store.
 */
#include "output/tagsettings.h"

#include <cctype>

const char* const kTagColorNames[kTagColorChoices] = {"黒",   "赤",   "青",  "緑",
                                                      "水色", "桃色", "黄色"};

// The decimal digits hold the parts separately: form 2 with captions and ruled lines is 2 + 10 +
// 100 = 112.
std::int32_t ComposeTagType(int form, bool captions, bool ruledLines) {
  return form + (captions ? 10 : 0) + (ruledLines ? 100 : 0);
}

std::int32_t ParseMarginText(const std::string& text) {
  constexpr long kMax = 32767;  // the margin columns hold 16-bit integers
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  // Once past the limit, further digits are skipped without being added, so a long entry cannot
  // overflow: "999999" stops at 99999 and is then capped.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value <= kMax) value = value * 10 + (text[i] - '0');
  if (negative || value == 0) return 0;
  return static_cast<std::int32_t>(value > kMax ? kMax : value);
}

int ColorChoiceOfIndex(std::int32_t index) {
  return index >= 0 && index < kTagColorChoices ? static_cast<int>(index) : -1;
}

std::int32_t ColorIndexOfChoice(int choice) {
  return choice >= 0 && choice < kTagColorChoices ? choice : 0;
}
