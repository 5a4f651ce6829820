#pragma once
// The rules of the girder section editor as plain functions: which of the three cross-sections
// an end mode uses and what choosing a mode clears, the automatic stirrup shape, the stirrup
// material rule, the diameter checks of a registration in their order, the width and depth
// questions, what a new section takes over from the one just registered, and the schematic
// pictures of the three cross-sections as primitives.
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/rebar/shapefigure.h"
#include "sections/sectionapp.h"

// End modes ("[StatusType]"): 0 "全断面", 1 "端部", 2 "内端（連続端）", 3 "外端（終端）",
// 4 "元端", 5 "前方端", 6 "指定端".
inline constexpr int kGirderEndModes = 7;
// How many cross-sections the mode uses: 1 for mode 0, 2 for modes 1 and 4, 3 for the others.
// A value outside 0..6 counts as mode 0.
int GirderSectionsInUse(int mode);
// Choosing a mode: the sections the mode leaves out lose their sizes and bar fields (first-layer
// diameters, counts, stirrups, intermediate ties, web bars); their width ties stay.
void ClearUnusedGirderSections(int mode, CPartGirderRecord* record);

// Stirrup shapes of the editor's list.
inline constexpr int kStirrupTagaI = 0;
inline constexpr int kStirrupCapTieI = 2;
inline constexpr int kStirrupCapTieII = 3;
inline constexpr int kStirrupSpiral = 6;
inline constexpr int kStirrupJoint1 = 8;
inline constexpr int kStirrupJoint2 = 9;
// Whether the automatic shape may replace `shape` (below 6, or 8, or 9).
bool AutoStirrupApplies(int shape);
// The shape the length of the bar allows with width B, depth D and stirrup diameter d (mm),
// bars being at most 6500 mm long.
int AutoStirrupShape(int width, int depth, int diameter);

// Choosing the stirrup material `material` (full list position): a grade of Type 1 or 2 with a
// shape below 6 or at 8 turns the shape into "ｷｬﾌﾟﾀｲ型Ⅰ" and gives the intermediate ties the
// same material. True when it changed something.
bool ApplyStirrupMaterialRule(int material, const CMasterStore& masters, int* shape,
                              int* tieMaterial);

// The diameter checks of a registration in their order: main bars with the main-bar material
// (converted from its main-bar list position), stirrups, intermediate ties, then per section web
// bars and width ties with the general specification. The message of the first failure
// ("径入力ミス！(主筋)" ..), empty when every diameter is offered.
std::string CheckGirderDiameters(const CPartGirderRecord& record, const CSectionRegisterApp& app);

// The questions asked before saving: at most one about the widths and one about the depths, in
// that order.
std::vector<std::string> GirderSizeQuestions(const CPartGirderRecord& record);

// A section that did not exist yet, opened after registering `saved`, takes its attribute,
// stirrup shape and width ties.
void CarryOverToNewSection(const CPartGirderRecord& saved, CPartGirderRecord* fresh);

// The schematic cross-sections (frames of sections 1 to 3) as primitives, in drawing order.
struct CGirderPicturePrimitive {
  enum class EKind { Frame, Outline, Bar, Cross, Line, DottedLine };
  enum class EColour { White, Grey, Navy, DarkRed, Green };
  EKind kind = EKind::Line;
  EColour colour = EColour::Navy;  // the fill for a frame, else the pen
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a box, or a line's ends (pixels)
  int section = 0;                     // 0..2
  bool operator==(const CGirderPicturePrimitive&) const = default;
};
std::vector<CGirderPicturePrimitive> GirderSectionPictures(const CPartGirderRecord& record,
                                                           const CFigRect frames[3]);
