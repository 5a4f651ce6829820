#pragma once
// Masters of the footing bar tests, dumps and benchmark, built in memory.
#include "common/rebar/masterstore.h"

namespace footingtest {

// Sizes D10..D25 (size index 0..5, codes 1001..1006), one grade (1001) for every diameter,
// hook allowances 180° 4 d / 135° 6 d / 90° 8 d up to D16 and 5 / 7 / 9 d above, stock lengths
// 3500..`longest` in steps of 500 available for every size.
inline CMasterStore Masters(int longest = 7500) {
  CMasterStore m;
  const int diameters[] = {10, 13, 16, 19, 22, 25};
  for (int i = 0; i < 6; ++i) {
    m.m_Sizes[i].Code = 1001 + i;
    m.m_Sizes[i].Value = diameters[i];
  }
  m.m_nSizeCount = 6;
  m.m_Materials[0].Code = 1001;
  m.m_nMaterialCount = 1;
  m.m_MethodGeneral[kMethodGeneralSizeRange0] = 0;
  m.m_MethodGeneral[kMethodGeneralSizeRange0 + 1] = 0;
  m.m_MethodGeneral[kMethodGeneralGradeIndex0] = 0;
  for (int r = 1; r < 4; ++r) m.m_MethodGeneral[kMethodGeneralGradeIndex0 + r] = -1;
  m.m_MethodAll[kMethodAllRem1600] = 4;
  m.m_MethodAll[kMethodAllRem1600 + 1] = 6;
  m.m_MethodAll[kMethodAllRem1600 + 2] = 8;
  m.m_MethodAll[kMethodAllRem1900] = 5;
  m.m_MethodAll[kMethodAllRem1900 + 1] = 7;
  m.m_MethodAll[kMethodAllRem1900 + 2] = 9;
  m.m_nStockLengthCount = 0;
  for (int l = 3500; l <= longest; l += 500) m.m_StockLengths[m.m_nStockLengthCount++] = l;
  for (int s = 0; s < 6; ++s)
    for (int k = 0; k < m.m_nStockLengthCount; ++k) m.m_StockTable[0][s].Flags[k] = 1;
  return m;
}

}  // namespace footingtest
