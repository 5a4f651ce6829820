#pragma once
// The windows keep their texts as UTF-8 std::string; Qt widgets take QString.
#include <QString>

#include <cstdint>
#include <string>

namespace rbui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// A whole number as a field shows it.
inline QString NumberText(std::int32_t value) { return QString::number(value); }

}  // namespace rbui
