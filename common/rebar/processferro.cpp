#include "common/rebar/processferro.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Leading blanks, an optional sign, digits up to the first non-digit; 0 for anything else.
int TextValue(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

int Deduct5(int value, int flag) { return value > 0 && flag != 0 ? value - 5 : value; }

}  // namespace

CProcessFerro::CProcessFerro() : m_nCategoryFlag(1), m_strLimitText("19"), m_bDeduct5(1) {
  std::fill(std::begin(m_nSwitch), std::end(m_nSwitch), 1);
  std::fill(std::begin(m_nReserve), std::end(m_nReserve), 0);
  static const char* const kRatio[6] = {"8", "6", "4", "8", "6", "4"};
  for (int i = 0; i < 6; ++i) m_strRatio[i] = kRatio[i];
  for (auto& text : m_strMain) text = "40";
  static const char* const kItem[5] = {"40", "35", "25", "10", "150"};
  for (int k = 0; k < 5; ++k)
    for (int c = 0; c < 4; ++c) m_strItem[k][c] = kItem[k];
  std::fill(std::begin(m_nMode), std::end(m_nMode), 1);
}

int CProcessFerro::GetCategory(int matrialCode, int mode) {
  const bool special = matrialCode == 1000 || matrialCode == 1004 || matrialCode == 1005 ||
                       matrialCode == 1006;
  if (special) return mode == 0 ? 3 : mode == 1 ? 2 : 5;
  return mode == 0 ? 1 : mode == 1 ? 0 : 4;
}

int CProcessFerro::GetMode(int index, int kind) const {
  switch (kind) {
    case 0: case 1: case 2: case 4: case 5: return m_nMode[0];
    case 6: case 7: case 8: index -= 1; break;
    default: break;
  }
  // The table has 51 entries; an index past it is read as the last one.
  index = std::clamp(index, 0, 50);
  return m_nMode[index];
}

int CProcessFerro::GetMainValue(int category) const {
  if (category >= 0 && category <= 3) return TextValue(m_strMain[category]);
  return Deduct5(TextValue(m_strMain[0]), m_bDeduct5);
}

int CProcessFerro::GetMainValueStrict(int category) const {
  if (category >= 0 && category <= 3) return TextValue(m_strMain[category]);
  if (category == 4) return Deduct5(TextValue(m_strMain[0]), m_bDeduct5);
  return 0;
}

int CProcessFerro::GetItemValue(int category, int item) const {
  if (item < 0 || item > 4) return 0;
  if (category >= 0 && category <= 3) return TextValue(m_strItem[item][category]);
  if (category != 4 && category != 5) return 0;
  const int v = TextValue(m_strItem[item][category == 4 ? 0 : 2]);
  return item <= 3 ? Deduct5(v, m_bDeduct5) : v;
}
