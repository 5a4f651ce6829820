#pragma once
// Masters and settings of the slab line tests, built in memory.
#include "common/rebar/masterstore.h"
#include "members/slab/slablines.h"

namespace slabtest {

// Sizes D10..D25 (size index 0..5, codes 1001..1006), one grade (1001) for 10 mm and up;
// anchorage index 0 is 40 d, 1 35 d, 2 25 d, 3 max(30 d, 300); laps of 25 d.
inline CMasterStore SlabMasters() {
  CMasterStore m;
  const int diameters[] = {10, 13, 16, 19, 22, 25};
  for (int i = 0; i < 6; ++i) {
    m.m_Sizes[i].Code = 1001 + i;
    m.m_Sizes[i].Value = diameters[i];
  }
  m.m_nSizeCount = 6;
  m.m_Materials[0].Code = 1001;
  m.m_nMaterialCount = 1;
  m.m_MethodGeneral[kMethodGeneralSizeRange0] = 10;
  m.m_MethodGeneral[kMethodGeneralGradeIndex0] = 0;
  for (int r = 1; r < 4; ++r) m.m_MethodGeneral[kMethodGeneralGradeIndex0 + r] = -1;
  for (int c = 0; c < 4; ++c) {
    m.m_MethodAll[1 + c] = 40;
    m.m_MethodAll[5 + c] = 35;
    m.m_MethodAll[9 + c] = 25;
    m.m_MethodAll[13 + 2 * c] = 30;
    m.m_MethodAll[14 + 2 * c] = 300;
  }
  m.m_MethodAll[kMethodAllS100] = 25;
  return m;
}

// Upper bars anchored by index 0 (40 d), lower by index 2 (25 d); the limit max(10 d, 150);
// joints beyond 8,000 mm; margin 50, outer cover 30.
struct CSlabLineFixture {
  CMasterStore Masters = SlabMasters();
  std::int32_t Stock[30][30] = {};
  CSlabLineSettings Settings;

  CSlabLineFixture(const CSlabLineFixture&) = delete;
  CSlabLineFixture() {
    MakeSlabStockFlags(Masters, Stock);
    Settings.Masters = &Masters;
    Settings.StockFlags = Stock;
    Settings.Method[kSlabUpperEstIndex] = 0;
    Settings.Method[kSlabLowerEstIndex] = 2;
    Settings.Calc = {10, 150, 8000, 50, 30, 8000};
  }
};

}  // namespace slabtest
