/*
 * Turns the text of a dialog field into a number or a length check, and builds the message shown
 * on refusal. The parsers return nullopt for text they can't read. The check functions call them,
 * compare the result with inclusive bounds, and return a CFieldResult whose empty message means
 * accepted. An output pointer may be null and is written only on success, so a refused field
 * leaves the caller's value as it was.
 */
#include "common/ui/fieldcheck.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/platform/text.h"

namespace rbui {
namespace {

// The result is a view into the caller's text, valid only as long as that text. Only ASCII blanks
// are removed, not the full-width space.
std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Shortest form that reads back as the same value ("0.5", "100", "1e+10").
std::string NumberText(double value) {
  for (int precision = 1; precision <= 17; ++precision) {
    std::string text = rbtext::Format("%.*g", precision, value);
    if (std::strtod(text.c_str(), nullptr) == value) return text;
  }
  // Seventeen significant digits identify every finite double, so only a NaN, which equals
  // nothing, gets here.
  return rbtext::Format("%.17g", value);
}

}  // namespace

std::string IntRangeMessage(std::int64_t minimum, std::int64_t maximum) {
  return rbtext::Format("%lld から %lld までの整数を入力してください。",
                        static_cast<long long>(minimum), static_cast<long long>(maximum));
}

std::string RealRangeMessage(double minimum, double maximum) {
  return NumberText(minimum) + " から " + NumberText(maximum) + " までの数値を入力してください。";
}

std::string TooLongMessage(std::size_t maxBytes) {
  return rbtext::Format("%zu 文字（半角）以内で入力してください。", maxBytes);
}

std::optional<std::int32_t> ParseIntText(std::string_view text) {
  text = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Refuses empty text and a sign with no digits after it.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The limit is one past the 32-bit maximum so that "-2147483648" passes before its sign is
    // applied. Testing after each digit also keeps a long input from overflowing the 64-bit value.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseRealText(std::string_view text) {
  // The copy supplies the terminating NUL that strtod needs and a string_view lacks.
  std::string trimmed(Trim(text));
  if (trimmed.empty()) return std::nullopt;
  // strtod also reads "inf", "nan" and hexadecimal forms, none of which a user means as a length.
  for (char c : trimmed) {
    bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' ||
                   c == 'E';
    if (!allowed) return std::nullopt;
  }
  // strtod sets errno on a range error but doesn't clear it, so an older ERANGE would refuse a
  // good number.
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(trimmed.c_str(), &end);
  // The end test refuses text read only in part, such as "1-2", which passes the character filter
  // but stops after "1".
  if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE || !std::isfinite(value))
    return std::nullopt;
  return value;
}

CFieldResult CheckIntField(std::string_view text, std::int32_t minimum, std::int32_t maximum,
                           std::int32_t* value) {
  std::optional<std::int32_t> number = ParseIntText(text);
  if (!number) {
    // Digits past what a number holds are an integer out of a field's range: the range is told.
    const std::string_view t = Trim(text);
    const std::size_t sign = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    // With bounds 1 to 99, "99999999999" gets the range message, while "-" or "12a" gets the
    // not-an-integer message.
    const bool digits = t.size() > sign && t.find_first_not_of("0123456789", sign) == t.npos;
    const bool ranged = minimum != std::numeric_limits<std::int32_t>::min() ||
                        maximum != std::numeric_limits<std::int32_t>::max();
    return {digits && ranged ? IntRangeMessage(minimum, maximum) : std::string(kMsgNotInteger)};
  }
  if (*number < minimum || *number > maximum) return {IntRangeMessage(minimum, maximum)};
  if (value != nullptr) *value = *number;
  return {};
}

CFieldResult CheckIntField(std::string_view text, std::int32_t* value) {
  return CheckIntField(text, std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), value);
}

CFieldResult CheckRealField(std::string_view text, double minimum, double maximum,
                            double* value) {
  std::optional<double> number = ParseRealText(text);
  if (!number) return {kMsgNotNumber};
  if (*number < minimum || *number > maximum) return {RealRangeMessage(minimum, maximum)};
  if (value != nullptr) *value = *number;
  return {};
}

CFieldResult CheckTextField(std::string_view text, std::size_t maxBytes) {
  if (rbtext::Cp932ByteLength(text) > maxBytes) return {TooLongMessage(maxBytes)};
  return {};
}

CFieldResult CheckSectionFloorField(std::string_view text, int* floor) {
  std::string_view trimmed = Trim(text);
  if (trimmed == "*") {
    if (floor != nullptr) *floor = kSectionAllFloors;
    return {};
  }
  std::optional<std::int32_t> number = ParseIntText(trimmed);
  // A typed "-1" is refused here, so kSectionAllFloors is stored only for "*".
  if (!number || *number < 0 || *number > kSectionMaxFloor) return {kMsgSectionFloor};
  if (floor != nullptr) *floor = *number;
  return {};
}

}  // namespace rbui
