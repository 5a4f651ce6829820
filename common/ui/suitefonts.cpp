#include "common/ui/suitefonts.h"

#include <QStringList>

namespace rbui {

void InstallFontSubstitutions() {
  static bool done = false;
  if (done) return;
  done = true;
  // Fallbacks after the IPA fonts keep Japanese readable on machines that have Noto CJK only.
  QFont::insertSubstitutions(QString::fromUtf8(kFontGothic),
                             {"IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "monospace"});
  QFont::insertSubstitutions(QString::fromUtf8(kFontPGothic),
                             {"IPAPGothic", "IPAPゴシック", "Noto Sans CJK JP", "sans-serif"});
  QFont::insertSubstitutions(QString::fromUtf8(kFontMincho),
                             {"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "serif"});
}

QFont SuiteFont(const char* family, int pointSize) {
  InstallFontSubstitutions();
  QFont font(QString::fromUtf8(family), pointSize);
  return font;
}

}  // namespace rbui
