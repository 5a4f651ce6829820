#pragma once
// Walls, sections and settings shared by the wall engine's tests and benchmarks.
#include <memory>

#include "common/rebar/masterstore.h"
#include "members/wall/wallengine.h"

namespace walltest {

// A wall 3,000 long with a clear height of 2,800 (storey 3,000 under a 200 member), every end
// stopped so that only the layout shows, no openings.
inline CWallInput Wall(int span = 3000, int height = 3000, int upperThickness = 200) {
  CWallInput w;
  w.RcdNo = 1;
  w.Floor = 1;
  w.Mark = "W1";
  w.Multiple = 1;
  w.Height = height;
  w.SpanLength = span;
  w.UpperThickness = upperThickness;
  w.LowerThickness = 200;
  w.UpperEstTypeIndex = 2;
  w.LowerEstTypeIndex = 2;
  w.LeftEstTypeIndex = 1;
  w.RightEstTypeIndex = 1;
  for (CWallDetailInput& d : w.Detail) d.MatrialIndex = -1;
  return w;
}

inline void AddOpening(CWallInput& w, int x, int y, int width, int height, int type = 0) {
  if (w.OpenCount >= kWallOpenings) return;
  w.Openings[w.OpenCount++] = CWallOpeningEntry{width, height, x, y, type};
}

// Four layers of D10 at `pitch`, no top bars, opening bars, caps or width stops.
inline CWallSectionInput Section(int pitch = 200, int size = 10) {
  CWallSectionInput s;
  s.RcdNo = 1;
  s.Mark = "W1";
  s.Thickness = 180;
  for (int g = 0; g < 4; ++g) s.Layer(g) = CWallLayerInput{pitch, size, size};
  return s;
}

// An engine whose every anchorage multiplier is 40 (est(0..3) = 40 on both concrete flags).
inline void Configure(CWallCalcEngine& e, int verticalPosition = 100,
                      int horizontalPosition = 100) {
  e.Method = CMethodWallBlock{};
  e.All = CMethodAllBlock{};
  for (int p : {1, 2, 5, 6, 9, 10, int{kMethodAllS100}, kMethodAllS100 + 1}) e.All[p] = 40;
  e.VerticalPosition = verticalPosition;
  e.HorizontalPosition = horizontalPosition;
}

inline std::unique_ptr<CWallBarTables> Tables() {
  auto t = std::make_unique<CWallBarTables>();
  CWallCalcEngine::ClearTables(t.get());
  return t;
}

// Sizes D10..D25 (codes 1001..1006); grade 1001 (SD295A) up to D16, 1003 (SD345) above;
// width-stop hooks 10 d up to D16 and 12 d above.
inline CMasterStore Masters() {
  CMasterStore m;
  const int diameters[] = {10, 13, 16, 19, 22, 25};
  for (int i = 0; i < 6; ++i) {
    m.m_Sizes[i].Code = 1001 + i;
    m.m_Sizes[i].Value = diameters[i];
  }
  m.m_nSizeCount = 6;
  m.m_Materials[0].Code = 1001;
  m.m_Materials[1].Code = 1002;
  m.m_Materials[2].Code = 1003;
  m.m_nMaterialCount = 3;
  auto& g = m.m_MethodGeneral;
  g[kMethodGeneralSizeRange0] = 10, g[kMethodGeneralSizeRange0 + 1] = 16;
  g[kMethodGeneralSizeRange0 + 2] = 19, g[kMethodGeneralSizeRange0 + 3] = 0;
  g[kMethodGeneralGradeIndex0] = 0, g[kMethodGeneralGradeIndex0 + 1] = 2;
  g[kMethodGeneralGradeIndex0 + 2] = g[kMethodGeneralGradeIndex0 + 3] = -1;
  m.m_MethodAll[kMethodAllRem1600 + 1] = 10;
  m.m_MethodAll[kMethodAllRem1600 + 2] = 10;
  m.m_MethodAll[kMethodAllRem1900 + 1] = 12;
  m.m_MethodAll[kMethodAllRem1900 + 2] = 12;
  return m;
}

}  // namespace walltest
