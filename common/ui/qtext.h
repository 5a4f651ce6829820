#pragma once
// The windows keep their texts as UTF-8 std::string; Qt widgets take QString.
#include <QString>

#include <string>

namespace rbui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace rbui
