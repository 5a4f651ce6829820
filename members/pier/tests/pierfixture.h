#pragma once
// Engines and sections for the tests of the column-family engine, built from named values.
#include "members/pier/columnbarengine.h"

namespace piertest {

// Settings: cover 50 mm, top hook 12d; laps 40d/30d/25d/20d; hook allowances 11d/7d/5d up to
// 16 mm and 13d/9d/6d above, so that they differ from the fixed factors 8/6/4 everywhere.
inline void FillSettings(CColumnBarEngine& e) {
  e.Settings.Chain.StdSpace = 50;
  e.Settings.Chain.HookRemain = 12;
  e.Settings.All[kMethodAllS100 + 0] = 40;
  e.Settings.All[kMethodAllS100 + 1] = 30;
  e.Settings.All[kMethodAllS100 + 2] = 25;
  e.Settings.All[kMethodAllS100 + 3] = 20;
  const int hooks[6] = {11, 7, 5, 13, 9, 6};
  for (int i = 0; i < 6; ++i) e.Settings.All[kMethodAllRem1600 + i] = hooks[i];
}

// A rectangular section 600 x 500 (other sides 580 x 480): inside 500 x 400, 480 x 380.
inline CColumnBarSection RectSection() {
  CColumnBarSection s;
  s.SectionNo = 1;
  s.Mark = "FC1";
  s.FloorText = "*";
  s.SizeX = 600;
  s.SizeY = 500;
  s.SizeXX = 580;
  s.SizeYY = 480;
  return s;
}

// Hoop D13 (second diameter D10), ties D10 (value 17: 12), series "D".
inline CHoopSpec Hoop13() {
  CHoopSpec h;
  h.Grade = 3;
  h.Size = 13;
  h.SecondSize = 10;
  h.Pitch = 100;
  h.SubGrade = 1;
  h.SubSize = 10;
  h.SubHoopPitch = 100;
  h.CountX = 2;
  h.CountY = 2;
  h.Spare[3] = 12;
  return h;
}

}  // namespace piertest
