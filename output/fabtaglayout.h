#pragma once
// What one fabrication tag prints and where, for each of the three forms, as plain lists of
// texts, lines and the shape box; the printing only scales and draws them, and the positions are
// tested without a printer.
// Positions on the single sheet and form B are tenths of a millimetre from the slot origin; the
// vertical position is still to be multiplied by the form's vertical factor (7/9 on the sheet,
// 1 on form B) when drawn. Font sizes are tenths of a millimetre, the factor already applied.
// Form A's positions are device units: h from the page's left edge, v from the slot top.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/fabtagtables.h"
#include "output/fabtagrows.h"
#include "output/outputapp.h"

// The vertical factor of the single sheet: eight slots of 35.0 mm hold a 27.2 mm tag.
inline constexpr double kTagSheetFactor = 0.7777777777777778;

// The ink of a text: black, the frame's green, or an entry of the tag colour set (0..11 sizes,
// 30..34 grades, 35 the site name).
inline constexpr int kTagInkBlack = -1;
inline constexpr int kTagInkGreen = -2;

struct CTagText {
  int H = 0, V = 0;
  int Size = 0;  // font height, 0.1 mm (form A: the tag font of that size)
  int Ink = kTagInkBlack;
  std::string Text;
  bool operator==(const CTagText&) const = default;
};

struct CTagLine {
  int H1 = 0, V1 = 0, H2 = 0, V2 = 0;
  bool operator==(const CTagLine&) const = default;
};

// The box the shape figure is drawn into.
struct CTagShapeBox {
  bool Drawn = false;
  int H = 0, V = 0, Width = 0, Height = 0;  // V and Height before the vertical factor
  int LineWidth = 0;
  bool LargeLabels = false;
};

struct CTagLayout {
  std::vector<CTagLine> Lines;  // ruled lines, green (black in monochrome)
  int LineInk = kTagInkGreen;
  std::vector<CTagText> Texts;  // in drawing order
  CTagShapeBox Shape;
};

// What the tags print besides the row: the project's texts and the run's choices.
struct CTagContext {
  std::string ChargeName, CustomerName, ConstructionFullName;
  std::int32_t SortMode = 0;  // 1: merged take-off
  bool StockItems = true;
  CTagPrintSetting Setting;
};

// The single sheet's frame and captions of one slot (drawn for Type 10 or more; the lines for
// Type 100 or more, the captions when the tens digit is not 0).
CTagLayout TagSheetFrame(const CTagPrintSetting& setting);
// The single sheet's tag. `hasShape`: a shape of the row's code is in the catalogue (the sheet
// draws the box either way, an empty figure without one).
CTagLayout TagSheetLayout(const COutputApp& app, const CTagContext& context, const CFabTagRow& row,
                          long serial, bool first);
// Form B's frame and caption layer, and its tag (the figure only when a shape matches).
CTagLayout TagFormBFrame(const CTagPrintSetting& setting);
CTagLayout TagFormBLayout(const COutputApp& app, const CTagContext& context, const CFabTagRow& row,
                          long serial, bool first, bool hasShape);
// Form A's tag (always coloured; no frame).
CTagLayout TagFormALayout(const COutputApp& app, const CTagContext& context, const CFabTagRow& row,
                          long serial, bool first);
