#pragma once
// Reading numbers and texts typed into dialog fields, and the standard messages shown when a
// field is rejected. Plain C++: the rules are the same for every dialog and are tested without
// windows; suitedialog.h applies them to line edits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rbui {

// Standard texts of a rejected field (caption "入力エラー").
inline constexpr char kMsgNotInteger[] = "整数を入力してください。";
inline constexpr char kMsgNotNumber[] = "数値を入力してください。";
// "1 から 99 までの整数を入力してください。"
std::string IntRangeMessage(std::int64_t minimum, std::int64_t maximum);
// "0.5 から 9.5 までの数値を入力してください。" (bounds printed without trailing zeros)
std::string RealRangeMessage(double minimum, double maximum);
// "20 文字（半角）以内で入力してください。" The limit counts CP932 bytes, so a full-width
// character counts twice, as the stored columns do.
std::string TooLongMessage(std::size_t maxBytes);

// A whole number as typed: blanks around it are allowed, then an optional sign and digits only.
// Empty text, anything else, or a value outside 32 bits gives nullopt.
std::optional<std::int32_t> ParseIntText(std::string_view text);
// A decimal number as typed ("12", "-0.5", "1.5e3"), blanks around it allowed; nullopt otherwise.
std::optional<double> ParseRealText(std::string_view text);

// The outcome of checking one field: an empty message means accepted.
struct CFieldResult {
  std::string message;
  bool Ok() const { return message.empty(); }
};

// Integer field with inclusive bounds. On success *value receives the number.
CFieldResult CheckIntField(std::string_view text, std::int32_t minimum, std::int32_t maximum,
                           std::int32_t* value);
// Integer field without bounds.
CFieldResult CheckIntField(std::string_view text, std::int32_t* value);
// Decimal field with inclusive bounds.
CFieldResult CheckRealField(std::string_view text, double minimum, double maximum,
                            double* value);
// Text field of at most maxBytes CP932 bytes.
CFieldResult CheckTextField(std::string_view text, std::size_t maxBytes);

// The floor field of every section editor: "*" (every floor, stored as -1) or a floor number
// 0..50. Anything else is refused with the standard range message, so "abc" or "51" is never
// stored as 0 or 51. Blanks around the text are allowed.
inline constexpr int kSectionAllFloors = -1;
inline constexpr int kSectionMaxFloor = 50;
inline constexpr char kMsgSectionFloor[] = "\"*\" または 0 から 50 までの整数を入力してください。";
CFieldResult CheckSectionFloorField(std::string_view text, int* floor);

}  // namespace rbui
