#pragma once
// The two lists with one column per (grade, size) pair of ordinary bars: the joint count list
// (pressure welds, welds, cuts and plate welds) and the weight-by-diameter list. Rows are floors
// and member kinds, floors, or member kinds. Plain C++ over the rows COutputApp loaded; the
// screens show, print and write what this computes. Special steel and spiral bars are left out.
// The lists have no fixed limit of columns or rows.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/print/excellistwriter.h"
#include "output/outputapp.h"

enum EListGrouping : int {
  kGroupFloorPart = 0,  // "階部位別"
  kGroupFloor = 1,      // "階別"
  kGroupPart = 2,       // "部位別"
};

enum EJointKind : int {
  kJointPressure = 0,  // "圧接" (mechanical couplers included)
  kJointWeld = 1,      // "溶接"
  kJointCut = 2,       // "切断"
  kJointPlate = 3,     // "プレート" (welds of thick bars)
};

// Bars of this diameter (mm) and more are welded to plates when the split is on.
inline constexpr std::int32_t kPlateDiameter = 19;

struct CDiameterColumn {
  std::int32_t MatrialCode = 0;
  std::int32_t SizeCode = 0;
  // "<size name>(<grade name>)"; a size or grade that is not loaded shows its code instead, so
  // every column is listed and no count lands in a neighbour's column.
  std::string Title;
};

struct CDiameterRow {
  int Floor = -1;          // 0..50, -1 for all floors
  std::int32_t Part = -1;  // member-kind code, -1 for all member kinds
};

class CDiameterList {
 public:
  // The (grade, size) pairs of the ordinary bars, sorted by size code, then grade code. The joint
  // list takes only rows with some joint, cut or weld.
  void CollectJointColumns(const COutputApp& app);
  void CollectWeightColumns(const COutputApp& app);

  // Rebuilds rows and cells. `detail` keeps member kinds 1016..1999 apart (otherwise they count
  // under their SameCode, or 1014); `split` sends welds of 19 mm and more to the plate kind and
  // the smaller ones to the weld kind. Under weight kinds 2 and 3 every count is raised by the
  // pressure-weld labour rate and truncated.
  void FillJoints(const COutputApp& app, int grouping, int jointKind, int weightKind, bool detail,
                  bool split);
  // Weights by weight kind: real weights, or stock bars at their stock length (counts raised by
  // the labour rate and rounded half to even before they are weighed).
  void FillWeights(const COutputApp& app, int grouping, int weightKind, bool detail);

  int ColumnCount() const { return static_cast<int>(Columns.size()); }
  int RowCount() const { return static_cast<int>(Rows.size()); }
  std::int64_t Cell(int row, int column) const {
    return Cells[static_cast<size_t>(row) * Columns.size() + static_cast<size_t>(column)];
  }
  std::int64_t RowTotal(int row) const;
  int FindColumn(std::int32_t matrialCode, std::int32_t sizeCode) const;  // -1 when none

  // Labels of a row: "全階層" or the floor name; "全部位" (grouping 1, or a member kind that is
  // not loaded) or the member kind's name.
  std::string FloorLabel(const COutputApp& app, int row) const;
  std::string PartLabel(const COutputApp& app, int row) const;

  // The list as the screens show it: "仕分名称", "部位名称", the column titles, "合　　計"; one
  // item per row (zero cells empty, a row total above 0), then "合　　計" with every column total
  // and the grand total.
  CListTable List(const COutputApp& app) const;

  std::vector<CDiameterColumn> Columns;
  std::vector<CDiameterRow> Rows;
  std::vector<std::int64_t> Cells;         // [row][column]
  std::vector<std::int64_t> ColumnTotals;  // per column
  std::int64_t GrandTotal = 0;
  int Grouping = kGroupFloorPart;

 private:
  void CollectColumns(const COutputApp& app, bool jointsOnly);
  void StartRows(const COutputApp& app, int grouping, bool detail, bool weightRules);
  std::int64_t& At(int row, int column) {
    return Cells[static_cast<size_t>(row) * Columns.size() + static_cast<size_t>(column)];
  }
  int RowFor(int floor, std::int32_t part);
  void Total();

  std::unordered_map<std::uint64_t, int> m_rowIndex;  // row key -> row, while filling
};

// Texts of the two lists.
std::string GroupingText(int grouping);  // "階部位別", "階別", "部位別"
std::string JointKindText(int jointKind);  // "圧接", "溶接", "切断", "プレート"
// Window titles by count kind: " 圧 接 一 覧(機械式継手含)", " 溶 接 一 覧", ...
std::string JointWindowTitle(int jointKind);
// Print job names by count kind: "圧接(機械式継手含)個所一覧", "溶接個所一覧", ...
std::string JointDocumentName(int jointKind);
// "* " + kind + "個所一覧  " + grouping (+ " *") for weight kinds 2 and 3.
std::string JointPageTitle(int jointKind, int grouping, int weightKind);
// "径別重量一覧  " + grouping + " (実重量)" / "(定尺)" / "(*実重量*)" / "(*定尺*)".
std::string WeightPageTitle(int grouping, int weightKind);
// The printed weight list's note beside that of special steel and spirals: rows whose grade or
// size code is 0 or less have no column, so its total leaves their weight out where the weight
// distribution table counts it.
inline constexpr char kWeightListNoCodeNote[] =
    "注）強度規格または径のコードが 0 以下の鉄筋も含みません（重量分布表は含みます）。";

// The weight-by-diameter workbook, sheet "径別重量一覧": A1 the construction text, A3 "階層",
// B3 "部位", the column titles from C3 and "小計" after the last; every list item from row 4,
// its two labels as text and the other cells as numbers (an empty cell 0). Texts are never
// formulas. False when the file could not be written.
bool WriteWeightBySizeSheet(const CListTable& list, const std::string& construction,
                            const std::string& path, std::string* error = nullptr);
