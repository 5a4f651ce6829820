#include "members/beam/girdercalcinput.h"

#include <cctype>

int CGirderCalcInput::CountSpans() const {
  int n = 0;
  for (int i = 0; i < kSpanSlots; ++i) {
    if (!Spans[i].GirderMark.empty() && ColumnLines[i].SpanLength > 0) ++n;
  }
  return n;
}

namespace {

// Direction of a grid reference: 1 for X, 0 for Y, -1 for no reference. A reference needs a
// letter and at least one more character.
int ReferenceDirection(const std::string& text) {
  if (text.size() < 2) return -1;
  switch (text[0]) {
    case 'X': case 'x': return 1;
    case 'Y': case 'y': return 0;
    default: return -1;
  }
}

// The decimal number at the start of the text after the direction letter, 0 when there is none.
// Large numbers saturate instead of overflowing.
long ReferenceNumber(const std::string& text) {
  long n = 0;
  for (std::size_t i = 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > 100000) return 100000;
  }
  return n;
}

}  // namespace

std::string ResolveSpanName(const std::string& text, const GridNameLookup& names) {
  const int xy = ReferenceDirection(text);
  if (xy < 0 || !names) return text;
  const long n = ReferenceNumber(text);
  if (n >= 1 && n - 1 <= 50) {
    std::string name = names(xy, static_cast<int>(n - 1));
    if (!name.empty()) return name;
  }
  return text;
}

std::optional<std::int32_t> ComputeSpanLength(const std::string& left, const std::string& right,
                                              const GridLengthLookup& lengths) {
  if (left.empty() || right.empty() || !lengths) return std::nullopt;
  const int xy = ReferenceDirection(left);
  if (xy < 0) return std::nullopt;
  const long a = ReferenceNumber(left) - 1;
  long b = -1;
  const int rightXy = ReferenceDirection(right);
  if (rightXy >= 0 && rightXy != xy) return std::nullopt;
  if (rightXy == xy) b = ReferenceNumber(right) - 1;
  if (b <= a) return 0;
  std::int64_t sum = 0;
  for (long i = a + 1; i <= b; ++i) {
    if (i < 0 || i > 50) continue;  // entries beyond the table are left out
    sum += lengths(xy, static_cast<int>(i));
  }
  return static_cast<std::int32_t>(sum);
}
