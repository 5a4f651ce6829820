#pragma once
// The dialogs and prints name the Windows Japanese fonts "ＭＳ ゴシック", "ＭＳ Ｐゴシック" and
// "ＭＳ 明朝". They are not installed here; Qt's font substitution points each name at the
// matching IPA font (fixed-pitch Gothic, proportional Gothic, Mincho), so code keeps using the
// names as written and text keeps its intended look and width.
#include <QFont>
#include <QString>

namespace rbui {

inline constexpr char kFontGothic[] = "ＭＳ ゴシック";
inline constexpr char kFontPGothic[] = "ＭＳ Ｐゴシック";
inline constexpr char kFontMincho[] = "ＭＳ 明朝";

// Registers the substitutions (idempotent). Call after the QGuiApplication exists.
void InstallFontSubstitutions();

// A font of the given family name and point size, with the substitutions in place.
QFont SuiteFont(const char* family, int pointSize);

}  // namespace rbui
