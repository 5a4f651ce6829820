#pragma once
// The column program's bar engine: the column-family toolkit (members/pier) extended with the
// main bars of a column run and the bars only columns have.
//
// A run rises from a rise floor through consecutive floors. Each floor slot f (0..49, the
// project's floor index f + 1) has two parts: the lower half (h 0, foot section) and the upper
// half (h 1, head section). A pass (0 main bars, 1 a spare group this program leaves empty,
// 2 the second-diameter main bars) lays the bars of every part out in a bar table
// (ResetBarTables, AssignBarFaces), links each bar with the bar that continues it in the part
// above (LinkBarsUpward), and then CalculateColumnPart emits the lines of each part, lower half
// before upper half, floor after floor upward. The main bars are joined by pressure welds or
// laps at staggered heights and end at the top with an anchorage, a plate or a hook; the
// lower-half call of pass 0 also gives the floor's hoops, ties, diamond, auxiliary and taper
// bars.
//
// Like the toolkit, the engine reads no database and knows no program object: its caller fills
// Settings, General, Ext, Sizes, the section slots and floor flags of the run, and points
// ResultLines at the array that receives the lines. Lengths are whole millimetres, worked out
// in 64 bits and kept within the 32-bit range.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/settingstables.h"
#include "members/column/columnextsettings.h"
#include "members/pier/columnbarengine.h"

// The calculation input of one column run. Per-floor arrays are indexed by floor slot: slot s
// holds floor index s + 1.
struct CColumnRunInput {
  static constexpr int kFloors = 50;
  std::int32_t RcdNo = 0;
  std::int32_t HeadFloor = 0;  // rise floor, floor index 1..50; the run starts at slot HeadFloor - 1
  std::string GroupInfo;
  std::string SpareText;
  std::int32_t Multiple = 0;   // number of identical runs
  std::array<std::int32_t, kFloors> ChainHeight{};   // floor height of the column, mm
  std::int32_t UnderAddLength = 0;                    // extra length at the foot of the run, mm
  // Girder slot s is the girder at the foot of column slot s, slot s + 1 the one at its head.
  std::array<std::string, kFloors + 1> GirderMark;
  std::array<std::int32_t, kFloors + 1> GirderHeight{};  // girder depth, mm
  std::array<std::int32_t, kFloors + 1> GirderLevel{};   // girder level against the floor line, mm
  std::array<std::string, kFloors> ChainMark;            // column mark; an empty mark ends the run
  std::array<std::int32_t, kFloors> SpareFlag{};
};

// The main-bar table of one part (floor slot, half): up to 200 bars, numbered face after face.
struct CColumnBarTable {
  static constexpr int kMaxBars = 200;
  std::int16_t Count = 0;
  std::int16_t Up[kMaxBars];       // bar of the part above that continues this one, -1 none
  std::int16_t Down[kMaxBars];     // bar of the part below that continues into this one, -1 none
  std::int16_t Cont[kMaxBars];     // 1 continues; 0 ends, its face goes on; 2 its face ends; -1 unset
  std::int16_t Size[kMaxBars];     // diameter
  std::int16_t Stagger[kMaxBars];  // 0, 1 or 2: the joint is raised 500 mm per step
  std::int16_t Face[kMaxBars];     // side of the section, 0..3
  std::int32_t JointHeight[kMaxBars];  // joint above this floor's line (lower half), -1 none
};

class CColumnRunEngine : public CColumnBarEngine {
 public:
  static constexpr int kFloorSlots = 50;
  static constexpr int kTableSlots = 51;  // slot 50: the empty floor above the last one

  CColumnRunEngine();

  // Copies the extension settings in: hairpins, the special-steel hook factors, the taper
  // bars' limit index and the spiral-end factor follow them. Clears the floor flags.
  void ApplySettings(const CColumnExtSettings& ext);

  // Bar tables.
  void ResetBarTables();
  // False for a pass outside 0..2, and when a part would hold more than 200 bars (the run
  // cannot be calculated; that part is left empty).
  bool AssignBarFaces(const CColumnRunInput& input, int pass);
  bool LinkBarsUpward(const CColumnRunInput& input, int pass);
  // The lines of part (f, h) of a pass; always true.
  bool CalculateColumnPart(const CColumnRunInput& input, CColumnBarLine line, int f, int h, int pass);

  // Small operations.
  int AnchorLength(int d) const;      // max(d x "[AnchorLengthD]", "[AnchorLengthM]")
  int JointBaseHeight(int f) const;   // -1 outside 0..49
  static int RoundUp(int v, int step);  // next multiple of step; 0 when v or step is not positive
  static bool ContainsIndex(const std::int16_t (&list)[CColumnBarTable::kMaxBars], int v);

  // Main-bar lines: equal lines merge. The index of the line that received it; 0 without a
  // result array.
  int AddMainBarLine(CColumnBarLine line, int materialCode);
  int AddMainBarLineDefaultGrade(CColumnBarLine line) { return AddMainBarLine(std::move(line), -1); }

  // Generators of the bars only columns have; `spare` is not read.
  bool GenerateDiamondBars(CColumnBarSection section, CColumnBarLine line, int height, int spare);
  bool GenerateAuxiliaryBars(CColumnBarSection section, CColumnBarLine line, int height, int spare);
  bool GenerateTaperBars(CColumnBarSection lower, CColumnBarSection above, CColumnBarLine line, int f);

  const CColumnBarTable& Table(int f, int h) const { return m_Tables[static_cast<std::size_t>(2 * f + h)]; }
  // A table handed out for writing is cleared by the next ResetBarTables.
  CColumnBarTable& Table(int f, int h) {
    const std::size_t i = static_cast<std::size_t>(2 * f + h);
    m_DirtyFrom = std::min(m_DirtyFrom, i);
    m_DirtyTo = std::max(m_DirtyTo, i + 1);
    return m_Tables[i];
  }
  // Text form of the bar tables of the flagged floors: faces, stagger, links, joint heights.
  std::string DumpBarTables() const;

  CMethodGeneralBlock General{};  // "[MethodGeneral]": joint status, joint size, joint part 0
  CColumnExtSettings Ext;
  // The size master ("[SizeInfo]"): "U" joint hoops are upsized among its codes 2001..2999.
  std::vector<CSizeEntry> Sizes;
  // Section slot 2f: the lower section of floor slot f, 2f + 1 its upper section.
  std::array<CColumnBarSection, 2 * kFloorSlots> Sections;
  std::array<int, kTableSlots> FloorFlag{};  // set for the floors whose sections were read
  int TaperLimitIndex = 0;  // working copy of "[ForceTypeLimitIndex]"

 private:
  // The quantities of one floor that the part's bars are measured with (mm).
  struct ColumnPartContext {
    int Pass = 0, d = 0, Rise = 0, Top = -1, Multiple = 0, Plate = 0;
    std::int64_t H0 = 0, g0 = 0, g1 = 0, lv1 = 0;
    std::int64_t Clear0 = 0, Low0 = 0, Up0 = 0, Low1 = 0;  // clear height, lower and upper half
    std::int64_t J = 32;                  // bars of this diameter and up are pressure-welded
    std::int64_t Base0 = 0, Base1 = 0;    // joint base heights of this floor and the next
    std::int64_t Hp = 0;                  // floor height from this floor's line up
    std::int64_t A = 0, E = 0;            // anchorage, foot extension
    bool Threaded = false;
  };
  ColumnPartContext PartContext(const CColumnRunInput& input, const CColumnBarLine& line, int f, int pass) const;
  std::int64_t StaggerOffset(int stagger) const;
  // Size indexes ("D") of two diameters at most `steps` apart.
  bool SizesClose(int d1, int d2, int steps) const;
  void EmitMain(const CColumnBarLine& line, int grade);
  void RisingBars(const CColumnBarLine& line, int f, int grade, const ColumnPartContext& c);
  void ContinuingBars(const CColumnBarLine& line, int f, int grade, const ColumnPartContext& c);
  void HeadBars(const CColumnBarLine& line, int f, int grade, const ColumnPartContext& c);
  void OtherBars(const CColumnBarLine& line, int f, const ColumnPartContext& c);

  // The part's table, or null outside floor slots 0..49.
  const CColumnBarTable* Part(int f, int h) const;
  CColumnBarTable* Part(int f, int h);
  // The next larger diameter of a joint hoop in its series; -1 when there is none.
  int NextLargerDiameter(int d, int series) const;

  std::vector<CColumnBarTable> m_Tables;  // 2 x 51 parts, on the heap (about 330 KB)
  // The tables handed out for writing since the last reset: only these are cleared again (a run
  // uses the parts of its own floors and the ones next to them).
  std::size_t m_DirtyFrom = 0, m_DirtyTo = 2 * kTableSlots;
};
