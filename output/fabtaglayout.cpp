/*
 * Builds the drawing lists for the three tag forms. The frame functions give what is the same in
 * every slot, ruled lines and captions, while the layout functions add one row's texts and the box
 * for its figure. Nothing is drawn or kept between calls: each returns a fresh CTagLayout made
 * from its arguments. The sheet and form B pass their coloured inks through Ink, which can turn
 * them black; form A uses its colours directly. The flag `first` tells the two tags of a record
 * with two stock lengths apart.
 */
#include "output/fabtaglayout.h"

#include <cstdio>

#include "output/fabtagvalues.h"

namespace {

// Truncates instead of rounding: 50 becomes 38, 30 becomes 23, 70 becomes 54 and 120 becomes 93.
int Scaled(int size) { return static_cast<int>(size * kTagSheetFactor); }

// The ink of a coloured text: black when the tags print in monochrome.
int Ink(const CTagPrintSetting& setting, int index) {
  // A non-zero PrintColor is the monochrome case, the reverse of what the name suggests.
  return setting.PrintColor != 0 ? kTagInkBlack : index;
}

}  // namespace

// LineInk is set before the early return, so a layout without lines still carries the right ink.
CTagLayout TagSheetFrame(const CTagPrintSetting& setting) {
  CTagLayout layout;
  layout.LineInk = Ink(setting, kTagInkGreen);
  if (setting.Type < 10) return layout;
  if (setting.RuledLines()) {
    auto& l = layout.Lines;
    // The outer box is 1850 by 350, drawn as four strokes; every rule below stays inside it.
    l.push_back({0, 0, 1850, 0});
    l.push_back({1850, 0, 1850, 350});
    l.push_back({1850, 350, 0, 350});
    l.push_back({0, 350, 0, 0});
    l.push_back({0, 80, 610, 80});
    // These rules stop at 925, half the width, which leaves the right half below v 50 free for the
    // figure.
    for (int v : {160, 230, 300}) l.push_back({0, v, 925, v});
    l.push_back({925, 50, 1850, 50});
    for (int h : {100, 925}) l.push_back({h, 0, h, 300});
    for (int h : {330, 410, 610, 650}) l.push_back({h, 0, h, 160});
    for (int h : {80, 390, 490, 720, 835, 925}) l.push_back({h, 300, h, 350});
    for (int h : {1025, 1375, 1505}) l.push_back({h, 0, h, 50});
  }
  if (setting.Captions()) {
    const int ink = Ink(setting, kTagInkGreen);
    const struct {
      const char* text;
      int h, v, size;
    } captions[] = {{"切寸法", 5, 25, 30},   {"定尺", 20, 105, 30},   {"顧客名", 5, 180, 30},
                    {"工事名", 5, 250, 30},  {"担当", 10, 310, 30},   {"本数", 340, 25, 30},
                    {"定尺", 340, 90, 25},   {"本数", 340, 120, 25},  {"材", 615, 25, 30},
                    {"質", 615, 105, 30},    {"出庫日", 395, 310, 30}, {"絵符No.", 725, 310, 30},
                    {"階名称", 930, 10, 30}, {"部位名称", 1380, 10, 30}};
    // The captions sit in the cells the rules make: 材 and 質 share h 615, between the verticals at
    // 610 and 650, and read downwards as one word. Moving a rule means moving its caption too.
    for (const auto& c : captions) layout.Texts.push_back({c.h, c.v, c.size, ink, c.text});
  }
  return layout;
}

CTagLayout TagSheetLayout(const COutputApp& app, const CTagContext& context, const CFabTagRow& row,
                          long serial, bool first) {
  const CTagPrintSetting& s = context.Setting;
  CTagLayout layout;
  auto& t = layout.Texts;
  t.push_back({85, 310, 30, kTagInkBlack, context.ChargeName});
  t.push_back({500, 310, 30, kTagInkBlack, TagSheetDateText(row)});
  t.push_back({840, 310, 30, kTagInkBlack, TagFormat("%5ld", serial)});
  // Floor and member kind are printed only for SortMode 0, so the merged take-off leaves both
  // cells empty. Form B prints them in either mode.
  if (context.SortMode == 0) {
    t.push_back({1050, 10, 30, kTagInkBlack, TagFloorText(app, row)});
    t.push_back({1530, 10, 30, kTagInkBlack, TagPartText(app, row)});
  }
  // The short-font version starts 10 lower so that both sizes keep the same middle: 170 x 7/9 + 38
  // / 2 and 180 x 7/9 + 23 / 2 are both about 151. The site name below works the same way.
  if (TagNameFitsLargeFont(context.CustomerName))
    t.push_back({105, 170, Scaled(50), kTagInkBlack, context.CustomerName});
  else
    t.push_back({105, 180, Scaled(30), kTagInkBlack, context.CustomerName});
  const int site = Ink(s, kTagColorName);
  if (TagNameFitsLargeFont(context.ConstructionFullName))
    t.push_back({105, 240, Scaled(50), site, context.ConstructionFullName});
  else
    t.push_back({105, 250, Scaled(30), site, context.ConstructionFullName});
  t.push_back({670, 5, Scaled(50), Ink(s, TagGradeColorIndex(row.MatrialIndex)),
               TagGradeText(app, row, "?????")});
  t.push_back({770, 45, Scaled(120), Ink(s, TagSizeColorIndex(row.Diameter)),
               TagDiameterText(row.Diameter)});
  t.push_back({145, 5, Scaled(70), kTagInkBlack, TagFormat("%6ld", row.TotalLength)});
  t.push_back({430, 5, Scaled(70), kTagInkBlack,
               TagFormat("%6ld", static_cast<long>(TagPieceCount(row, first)))});
  // Length and pieces per bar share one text, so 5500 and 2 print as "  5500/ 2"; the number of
  // bars is a text of its own.
  if (context.StockItems) {
    t.push_back({130, 95, Scaled(50), kTagInkBlack,
                 TagFormat("%6ld/%2ld", TagStockLength(app, row, first),
                           TagPiecesPerStockBar(row, first))});
    t.push_back({470, 95, Scaled(50), kTagInkBlack,
                 TagFormat("%6ld", TagStockBars(row, first, false))});
  }
  // The values follow the field order of CTagShapeBox. The box spans v 65 to 340, between the rule
  // at 50 and the bottom edge at 350.
  layout.Shape = {true, 1150, 65, 500, 275, 5, false};
  return layout;
}

// Takes the same Type steps as the sheet's frame, but its sizes are final values that do not go
// through Scaled.
CTagLayout TagFormBFrame(const CTagPrintSetting& setting) {
  CTagLayout layout;
  layout.LineInk = Ink(setting, kTagInkGreen);
  if (setting.Type < 10) return layout;
  if (setting.RuledLines())
    layout.Lines = {{0, 0, 1100, 0}, {1100, 0, 1100, 380}, {1100, 380, 0, 380}, {0, 380, 0, 0}};
  if (setting.Captions())
    layout.Texts.push_back({100, 100, 38, Ink(setting, kTagInkGreen), "テスト"});
  return layout;
}

CTagLayout TagFormBLayout(const COutputApp& app, const CTagContext& context, const CFabTagRow& row,
                          long serial, bool first, bool hasShape) {
  const CTagPrintSetting& s = context.Setting;
  CTagLayout layout;
  auto& t = layout.Texts;
  t.push_back({100, 0, 35, Ink(s, kTagColorName), context.ConstructionFullName});
  t.push_back({100, 40, 35, kTagInkBlack, TagFloorText(app, row)});
  t.push_back({450, 40, 35, kTagInkBlack, TagPartText(app, row)});
  t.push_back({100, 80, 35, kTagInkBlack, TagFormat("No.%5ld", serial)});
  t.push_back({850, 100, 100, Ink(s, TagSizeColorIndex(row.Diameter)),
               TagDiameterText(row.Diameter)});
  t.push_back({750, 200, 65, kTagInkBlack, TagFormat("%6ldmm", row.TotalLength)});
  t.push_back({750, 265, 65, kTagInkBlack,
               TagFormat("%6ld 本", static_cast<long>(TagPieceCount(row, first)))});
  // The number after the slash is the count of stock bars, whereas the sheet prints pieces per bar
  // there.
  if (context.StockItems)
    t.push_back({550, 325, 40, kTagInkBlack,
                 TagFormat("(定尺 %6ldmm / %2ld 本)", TagStockLength(app, row, first),
                           TagStockBars(row, first, false))});
  t.push_back({100, 320, 60, kTagInkBlack, TagFormat("%2ld - %2ld", row.DateMM, row.DateDD)});
  // Without a matching shape only Drawn is false; the position and size are filled in all the
  // same.
  layout.Shape = {hasShape, 200, 100, 400, 200, 10, false};
  return layout;
}

CTagLayout TagFormALayout(const COutputApp& app, const CTagContext& context, const CFabTagRow& row,
                          long serial, bool first) {
  CTagLayout layout;
  layout.Shape = {true, 820, 35, 550, 200, 10, true};
  auto& t = layout.Texts;
  // Only the font size depends on the name's length here; unlike on the sheet, the position stays
  // put.
  const bool customerLarge = TagNameFitsLargeFont(context.CustomerName);
  t.push_back({170, 115, customerLarge ? 50 : 30, kTagInkBlack, context.CustomerName});
  t.push_back({570, 25, 110, TagSizeColorIndex(row.Diameter), TagSeriesDiameterText(row)});
  if (context.SortMode == 0) {
    // A negative v places the text above the slot top.
    t.push_back({820, -15, 50, kTagInkBlack, TagFloorText(app, row)});
    t.push_back({1190, -15, 50, kTagInkBlack, TagPartText(app, row)});
  }
  const bool siteLarge = TagNameFitsLargeFont(context.ConstructionFullName);
  t.push_back({170, 160, siteLarge ? 50 : 30, kTagColorName, context.ConstructionFullName});
  t.push_back({170, -5, 60, kTagInkBlack, TagFormat("%ld", row.TotalLength)});
  t.push_back({380, -5, 60, kTagInkBlack,
               TagFormat("%ld", static_cast<long>(TagPieceCount(row, first)))});
  t.push_back({750, 205, 50, kTagInkBlack, TagFormat("%4ld", serial)});
  const int grade = TagGradeColorIndex(row.MatrialIndex);
  t.push_back({590, -5, 50, grade, TagGradeText(app, row, "?")});
  if (context.StockItems) {
    t.push_back({140, 70, 50, kTagInkBlack,
                 TagFormat("%6ld/%2ld", TagStockLength(app, row, first),
                           TagPiecesPerStockBar(row, first))});
    t.push_back({385, 70, 50, kTagInkBlack, TagFormat("%6ld", TagStockBars(row, first, true))});
  }
  // The last texts keep the colour in force: black after the stock items, else the grade's.
  const int last = context.StockItems ? kTagInkBlack : grade;
  // Without stock items the charge name and the date therefore print in the grade's colour, so a
  // new text added before them does not change their ink by itself.
  t.push_back({160, 210, 30, last, context.ChargeName});
  t.push_back({510, 210, 30, last, TagFormADateText(row)});
  return layout;
}
