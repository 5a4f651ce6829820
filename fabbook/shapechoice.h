#pragma once
// The rules of choosing a bending shape in the fabrication book, apart from the windows:
// - the shape list ("形状一覧") shows the catalogue 15 figures a page; its paging;
// - its catalogue print puts 60 figures on a landscape A4 page in a 10 x 6 grid; where each
//   figure and its code go;
// - the shape selection ("形状選択") enables the length fields A..T the shape uses, sums the
//   lengths that count towards the total and labels the figure with the typed lengths.
// Codes typed and shown here are CustomCode values; the print shows MainCode.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/shapecatalog.h"
#include "common/db/shapetables.h"
#include "common/rebar/shapefigure.h"

// ---- shape list paging ----

inline constexpr int kShapeListSlots = 15;  // five columns, three rows
inline constexpr int kShapeListColumns = 5;

// Pages of a catalogue of `shapeCount` shapes: rounded up; 0 for an empty catalogue.
int ShapeListPageCount(int shapeCount);
// 前頁: one page back, never below page 1.
int ShapeListPreviousPage(int page);
// 次頁: one page on, never past the last page, never below page 1.
int ShapeListNextPage(int page, int pageCount);
// 頁指定: the typed page clamped to 1 .. page count (page 1 for an empty catalogue).
int ShapeListJumpPage(int typedPage, int pageCount);
// Catalogue index of slot 0 of `page`.
int ShapeListFirstIndex(int page);
// The CustomCode of each slot of `page`; 0 for a slot past the end of the catalogue.
std::array<std::int32_t, kShapeListSlots> ShapeListSlotCodes(const CShapeCatalogue& shapes,
                                                             int page);

// ---- catalogue print grid ----

inline constexpr int kShapeSheetColumns = 10;
inline constexpr int kShapeSheetRows = 6;
inline constexpr int kShapeSheetPerPage = kShapeSheetColumns * kShapeSheetRows;
inline constexpr char kShapeSheetTitle[] = "形状登録一覧（付加情報除く）";
inline constexpr char kShapeSheetDocument[] = "形状一覧";

// The grid in device units for `scale` device units per 0.1 mm, each length truncated: a 10 mm
// margin, cells 25 mm wide and 1.2 times as high, the code band at the top of each cell a fifth
// of the cell height.
struct CShapeSheetGrid {
  int margin = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  int band = 0;
  double scale = 0;

  // Pages of a catalogue of `shapeCount` shapes (0 for none).
  static int PageCount(int shapeCount);
  // The figure box of shape `n` (counted from 0 over the whole catalogue) on its page: below
  // the band of its cell.
  CFigRect FigureBox(int n) const;
  // Where "Code = %4d" of shape `n` starts (its top left).
  CFigPoint CodeAt(int n) const;
  // Where the title starts (its top left), above the grid.
  CFigPoint TitleAt() const;
};
CShapeSheetGrid ShapeSheetGrid(double scale);
// "Code = %4d".
std::string ShapeSheetCodeText(std::int32_t mainCode);

// ---- shape selection ----

struct CDimensionField {
  bool enabled = false;
  bool counts = false;  // the length counts towards the sum
};

// Which of the fields A..T the shape uses: A always, and counting when its CalcFlag is 0;
// B .. the last field in use enabled when they count (CalcFlag 0) or carry a labelled element
// (Status and TextSize not 0), counting only with CalcFlag 0; every other field disabled (its
// text is emptied by the dialog). Null (no shape found yet) enables A alone.
std::array<CDimensionField, kShapeFieldCount> ShapeDimensionFields(const CShapeRecord* shape);

// The leading decimal number of a typed text: blanks, an optional sign and digits ("12ab" is
// 12); 0 when there is none. Held at the int32 limits.
std::int32_t LeadingNumber(std::string_view text);

// The sum of the leading numbers of the counting fields (held at the int32 limits).
std::int32_t DimensionSum(const std::array<CDimensionField, kShapeFieldCount>& fields,
                          const std::array<std::string, kShapeFieldCount>& texts);

// The figure's labels: the typed length where its leading number is not 0, else the letter.
std::array<std::string, kShapeFieldCount> DimensionLabels(
    const std::array<std::string, kShapeFieldCount>& texts);

// "%04d" of a code, as the code box lists it.
std::string ShapeCodeText(std::int32_t customCode);
// The codes of the catalogue in its order, as the code box lists them.
std::vector<std::string> ShapeCodeItems(const CShapeCatalogue& shapes);
// The catalogue index of the shape the code text names: the first entry whose CustomCode equals
// the text's leading number; -1 for an empty text or a code not in the catalogue.
int FindShapeForCodeText(const CShapeCatalogue& shapes, std::string_view codeText);
// The item of `items` that names the same code as `codeText`, by number: "12" finds "0012" and
// never "1201". -1 for an empty text or when no item matches.
int MatchShapeCodeItem(const std::vector<std::string>& items, std::string_view codeText);
