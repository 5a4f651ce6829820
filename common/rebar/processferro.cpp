#include "common/rebar/processferro.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Leading blanks, an optional sign, digits up to the first non-digit; 0 for anything else.
int TextValue(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// The value of a source read from the texts of its row of category columns.
int ReadSource(const CProcessFerro::CValueSource& source, const std::string* columns,
               int deduct5) {
  return source.Column < 0 ? 0 : source.Apply(TextValue(columns[source.Column]), deduct5);
}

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

int CProcessFerro::ModeEntry(int index, int kind) {
  switch (kind) {
    case 0: case 1: case 2: case 4: case 5: return 0;
    case 6: case 7: case 8: index -= 1; break;
    default: break;
  }
  // The table has 51 entries; an index past it is read as the last one.
  return std::clamp(index, 0, 50);
}

int CProcessFerro::CValueSource::Apply(int value, int deduct5) const {
  return Deduct && value > 0 && deduct5 != 0 ? value - 5 : value;
}

CProcessFerro::CValueSource CProcessFerro::MainSource(int category) {
  if (category >= 0 && category <= 3) return {category, false};
  return {0, true};
}

CProcessFerro::CValueSource CProcessFerro::MainSourceStrict(int category) {
  // As MainSource, but no value past the category 4.
  return category >= 0 && category <= 4 ? MainSource(category) : CValueSource{};
}

CProcessFerro::CValueSource CProcessFerro::ItemSource(int category, int item) {
  if (item < 0 || item > 4) return {};
  if (category >= 0 && category <= 3) return {category, false};
  if (category != 4 && category != 5) return {};
  // Categories 4 and 5 read the columns of 0 and 2; the item 4 is never reduced.
  return {category == 4 ? 0 : 2, item <= 3};
}

int CProcessFerro::GetMode(int index, int kind) const { return m_nMode[ModeEntry(index, kind)]; }

int CProcessFerro::GetMainValue(int category) const {
  return ReadSource(MainSource(category), m_strMain, m_bDeduct5);
}

int CProcessFerro::GetMainValueStrict(int category) const {
  return ReadSource(MainSourceStrict(category), m_strMain, m_bDeduct5);
}

int CProcessFerro::GetItemValue(int category, int item) const {
  const CValueSource source = ItemSource(category, item);
  return source.Column < 0 ? 0 : ReadSource(source, m_strItem[item], m_bDeduct5);
}
