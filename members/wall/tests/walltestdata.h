#pragma once
// Walls, sections and settings shared by the wall engine's tests and benchmarks.
#include <memory>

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

}  // namespace walltest
