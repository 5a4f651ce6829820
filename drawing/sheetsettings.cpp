/*
 * Turns stored codes into dialog labels, typed text into a rounding step, and the program object's
 * special options into an editable copy and back. The name functions answer an unknown code with
 * an empty string. SpecialSettingsOf and StoreSpecialSettings mirror each other field by field, so
 * a setting added to one needs its line in the other to survive an edit.
 */
#include "drawing/sheetsettings.h"

#include <cctype>
#include <climits>

std::string SegmentKindName(int kind) {
  static const char* const kNames[] = {"上筋",     "上中吊筋", "上補強筋", "下補強筋",
                                       "下中吊筋", "下筋",     "腹筋"};
  // The range test comes first, so a kind outside the table never indexes it.
  return kind >= 0 && kind < 7 ? kNames[kind] : "";
}

std::string PlacementZoneName(int zone) {
  switch (zone) {
    case -1: return "前方パネルゾーン";
    case 0:
    case 2: return "端部";
    case 1: return "中央";
    case 3: return "後方パネルゾーン";
    default: return "";
  }
}

std::string ChainPositionName(int chainPosition) {
  switch (chainPosition) {
    case -1: return "連続";
    case 0: return "開始線分";
    case 1: return "終了線分";
    default: return "";
  }
}

// Reading stops at the first non-digit: " +12.5" gives 12, while "-5" and "+" give 0.
int ParseRoundingText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  bool digits = false;
  // The cast keeps isdigit defined for bytes of multi-byte characters, which may be negative as
  // char.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    digits = true;
    // A step beyond the int range is held at its end rather than wrapped.
    if (value < INT_MAX) value = value * 10 + (text[i] - '0');
  }
  if (!digits || negative) return 0;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

CSpecialSettings SpecialSettingsOf(const CBarSheetsApp& app) {
  const CGirderCalcOptions& o = app.m_SpecialOptions;
  CSpecialSettings s;
  s.CalcScope = app.m_nCalcScope;
  s.MainBarJointMode = o.MainJointMode;
  s.MainBarJointMinDiameter = o.ButtSize;
  s.EndAnchorMode = o.AnchorMode;
  s.EndAnchorMinDiameter = o.AnchorSize;
  s.AnchorExceptFoundationGirders = o.AnchorExceptFoundation;
  s.AnchorExceptTopFloor = o.AnchorExceptTopFloor;
  s.AnchorExceptInnerEnds = o.AnchorExceptInner;
  return s;
}

void StoreSpecialSettings(CBarSheetsApp& app, const CSpecialSettings& s) {
  // A reference, so the assignments below write straight into the program object; values are
  // stored unchecked.
  CGirderCalcOptions& o = app.m_SpecialOptions;
  app.m_nCalcScope = s.CalcScope;
  o.MainJointMode = s.MainBarJointMode;
  o.ButtSize = s.MainBarJointMinDiameter;
  o.AnchorMode = s.EndAnchorMode;
  o.AnchorSize = s.EndAnchorMinDiameter;
  o.AnchorExceptFoundation = s.AnchorExceptFoundationGirders;
  o.AnchorExceptTopFloor = s.AnchorExceptTopFloor;
  o.AnchorExceptInner = s.AnchorExceptInnerEnds;
}
