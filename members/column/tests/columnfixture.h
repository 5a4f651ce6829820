#pragma once
// Engines, sections and runs for the tests of the column engine, built from named values, and
// the calls the calculation driver makes (flags of the floors read, three passes, parts in order).
#include <string>
#include <vector>

#include "members/column/columnrunengine.h"

namespace coltest {

// Cover 40; joints 500 above the floor line; anchorage 40d (at least 300); top hook 12d;
// foot extension above the rise floor max(10d, 35d - girder); anchorage in the girder above
// max(35d, 20d + girder); UpperSpace 50, LowerSpace 100; taper bars on, limit index 2.
// Laps 40d/30d/25d/20d; hooks 11d/7d/5d up to 16 mm, 13d/9d/6d above. D22 and up are welded.
inline void FillSettings(CColumnRunEngine& e) {
  CMethodChainBlock& c = e.Settings.Chain;
  c.StdSpace = 40;
  c.UnderJointLength = 500;
  c.AnchorLengthD = 40;
  c.AnchorLengthM = 300;
  c.HookRemain = 12;
  c.UpperRemain = 10;
  c.UnderRemain = 20;
  c.UpperSpace = 50;
  c.LowerSpace = 100;
  c.ForceTypeIndex = 1;
  c.ForceTypeLimitIndex = 2;
  c.SpiralEnd = 1.5;
  e.Settings.All[kMethodAllS100 + 0] = 40;
  e.Settings.All[kMethodAllS100 + 1] = 30;
  e.Settings.All[kMethodAllS100 + 2] = 25;
  e.Settings.All[kMethodAllS100 + 3] = 20;
  const int hooks[6] = {11, 7, 5, 13, 9, 6};
  for (int i = 0; i < 6; ++i) e.Settings.All[kMethodAllRem1600 + i] = hooks[i];
  e.General.fill(0);
  e.General[1] = 1;   // "[JointStatus]"
  e.General[2] = 22;  // "[JointSize]"
  e.General[15] = 1;  // "[m_JointPart00]"
  e.ApplySettings(CColumnExtSettings{});
  // Part of the size master: "D" codes below 2000, "U" from 2001.
  e.Sizes = {{1010, "D10", 0.56, 10, 1, 1, 0}, {1013, "D13", 0.995, 13, 1, 1, 0},
             {1016, "D16", 1.56, 16, 1, 1, 0}, {2010, "U10", 0.56, 10, 1, 1, 0},
             {2013, "U13", 0.995, 13, 1, 1, 0}, {2016, "U16", 1.56, 16, 1, 1, 0}};
}

// A square section `size` x `size` with main bars `d`, `n` per side (corners counted on X and
// XX), hoops D13 @100 closed with 135° hooks, joint hoops D13 @150, hoops in the foundation
// girder D13 @200; ties D10 at the hoops' pitch, two each way.
inline CColumnBarSection Section(const std::string& mark, int size, int d, int n) {
  CColumnBarSection s;
  s.SectionNo = 1;
  s.Mark = mark;
  s.FloorText = "*";
  s.SizeX = s.SizeXX = s.SizeY = s.SizeYY = size;
  s.MainGrade = 3;
  s.Main[0] = {static_cast<std::int16_t>(d), static_cast<std::int16_t>(n), static_cast<std::int16_t>(n),
               static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), static_cast<std::int16_t>(4 * n - 4)};
  for (int b = 0; b < 3; ++b) {
    CHoopSpec& h = s.Hoop[b];
    const std::int16_t pitch = static_cast<std::int16_t>(b == 0 ? 100 : b == 1 ? 150 : 200);
    h.Grade = 1;
    h.Size = 13;
    h.Pitch = pitch;
    h.HookType = 0;
    h.SubGrade = 1;
    h.SubSize = 10;
    h.SubHoopPitch = pitch;
    h.CountX = 2;
    h.CountY = 2;
  }
  return s;
}

// A run of `floors` floors from floor index 1: heights 3500, girders 700 deep at level 0.
inline CColumnRunInput MakeRun(int floors) {
  CColumnRunInput in;
  in.RcdNo = 1;
  in.HeadFloor = 1;
  in.GroupInfo = "X1-Y1";
  in.Multiple = 2;
  in.UnderAddLength = 200;
  for (int f = 0; f < floors; ++f) {
    in.ChainHeight[static_cast<std::size_t>(f)] = 3500;
    in.ChainMark[static_cast<std::size_t>(f)] = "C1";
  }
  for (int f = 0; f <= floors; ++f) {
    in.GirderMark[static_cast<std::size_t>(f)] = "G1";
    in.GirderHeight[static_cast<std::size_t>(f)] = 700;
  }
  return in;
}

// The floors the driver would read: from the rise floor while a mark is given.
inline void FlagFloors(CColumnRunEngine& e, const CColumnRunInput& in) {
  e.FloorFlag.fill(0);
  for (int f = in.HeadFloor - 1; f >= 0 && f < 50 && !in.ChainMark[static_cast<std::size_t>(f)].empty(); ++f)
    e.FloorFlag[static_cast<std::size_t>(f)] = 1;
}

// The template line of the run.
inline CColumnBarLine Template(const CColumnRunInput& in) {
  CColumnBarLine t;
  t.Clear();
  t.MemberText = "柱";
  t.Group = in.GroupInfo;
  t.Multiple = in.Multiple;
  t.Note = "run";
  return t;
}

// One pass over every part of the run, as the driver calls it.
inline void CalculatePass(CColumnRunEngine& e, const CColumnRunInput& in, int pass, const CColumnBarLine& t) {
  for (int f = in.HeadFloor - 1; f >= 0 && f < 50; ++f) {
    if (e.FloorFlag[static_cast<std::size_t>(f)] == 0) continue;
    for (int h = 0; h < 2; ++h) {
      CColumnBarLine l = t;
      l.FloorIndex = static_cast<std::int16_t>(f);
      l.Mark = e.Sections[static_cast<std::size_t>(2 * f)].Mark;
      l.PartName = "主筋";
      l.TypeCode = 1001;
      l.Series = "D";
      l.Size = e.Sections[static_cast<std::size_t>(2 * f + h)].Main[pass].Size;
      l.Piece = 1;
      l.SumPiece = t.Multiple;
      e.CalculateColumnPart(in, l, f, h, pass);
    }
  }
}

// The three passes of a run; false when a pass could not lay out its bars.
inline bool RunColumn(CColumnRunEngine& e, const CColumnRunInput& in, std::string* tables = nullptr) {
  const CColumnBarLine t = Template(in);
  bool ok = true;
  for (int pass = 0; pass < 3; ++pass) {
    e.ResetBarTables();
    ok = e.AssignBarFaces(in, pass) && ok;
    e.LinkBarsUpward(in, pass);
    CalculatePass(e, in, pass, t);
    if (tables != nullptr) *tables += "pass " + std::to_string(pass) + "\n" + e.DumpBarTables();
  }
  return ok;
}

// Rise floor (slot 0): 700 x 700, 5 x D25 a side, 200 mm below the foundation girder's line;
// diamond bars D10 @200 and auxiliary ties D13 @300. Floor 2 (slot 1): foot section (Type 1)
// as below, head section (Type 2) with 4 a side and hoops @150. Floor 3 (slot 2): 600 x 600,
// 4 x D25 a side, so the floor below gets taper bars. The second main-bar group is D19 (lapped),
// 3 a side throughout; the D25 bars are pressure-welded. The girder of floor 3 sits 100 below
// the floor line.
inline void BuildRun(CColumnRunEngine& e, CColumnRunInput& in) {
  FillSettings(e);
  in = MakeRun(3);
  in.UnderAddLength = 300;
  in.ChainHeight[1] = 3200;
  in.GirderLevel[2] = -100;
  in.GirderHeight[3] = 600;
  CColumnBarSection rise = Section("C1", 700, 25, 5);
  rise.DiaGrade = 3;
  rise.DiaSize = 10;
  rise.DiaPitch = 200;
  rise.SubSpareA = 2;
  rise.SubSize = 13;
  rise.SubPitch = 300;
  rise.SubCountX = 1;
  rise.SubCountY = 1;
  rise.Main[2] = {19, 3, 3, 3, 3, 12};
  CColumnBarSection foot = Section("C1", 700, 25, 5);
  foot.Kind = 1;
  foot.Main[2] = rise.Main[2];
  CColumnBarSection head = Section("C1", 700, 25, 4);
  head.Kind = 2;
  head.Hoop[0].Pitch = 150;
  head.Main[2] = rise.Main[2];
  CColumnBarSection top = Section("C2", 600, 25, 4);
  top.Main[2] = rise.Main[2];
  e.Sections[0] = e.Sections[1] = rise;
  e.Sections[2] = foot;
  e.Sections[3] = head;
  e.Sections[4] = e.Sections[5] = top;
  in.ChainMark[2] = "C2";
}

// The segment lengths of a line up to its last non-zero one.
inline std::vector<int> Segs(const CProcDataRecord& r) {
  std::vector<int> v(r.PartLength, r.PartLength + 8);
  while (!v.empty() && v.back() == 0) v.pop_back();
  return v;
}

}  // namespace coltest
