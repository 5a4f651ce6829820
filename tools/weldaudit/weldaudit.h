#pragma once
// The extra pressure-weld joint count: from the project's take-off results, the joints of long
// column bars per floor and per pair of grade and size, split into joints of bars whose total
// length lies within a range set per diameter and joints of longer bars. Plain C++: the start-up
// loads, the checks of the conditions, the groups and the count table; the windows only show
// them. Nothing is written.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/takeofftables.h"

inline constexpr int kWeldMaxSizes = 30;
inline constexpr int kWeldMaxMaterials = 20;
inline constexpr int kWeldFloors = 51;  // floor indexes 0..50
inline constexpr int kWeldConditionCount = 7;
inline constexpr int kWeldLengthMax = 12000;  // mm, upper bound of every length field
inline constexpr char kWeldTotalTitle[] = "合　　計";

struct CJointCondition {
  std::int32_t Diameter = 0;  // mm
  bool Enabled = true;
  std::int32_t Lower = 0;  // mm, inclusive
  std::int32_t Upper = 0;  // mm, inclusive; longer bars count in the "above" column
  bool operator==(const CJointCondition&) const = default;
};
using CJointConditions = std::array<CJointCondition, kWeldConditionCount>;

// D19..D38 with their default ranges, all enabled.
CJointConditions DefaultJointConditions();
// The message of the first condition (in D19..D38 order, enabled or not) whose lower length is
// above its upper length, e.g. "D19 入力に誤りがあります"; empty when all are in order.
std::string CheckJointConditions(const CJointConditions& conditions);

struct CJointGroup {
  std::int32_t MatrialCode = 0;
  std::int32_t SizeCode = 0;
  bool operator==(const CJointGroup&) const = default;
};

// Member kinds of columns.
bool IsColumnPart(std::int32_t partCode);

// What the program holds for its run, loaded once at start.
// The fields of one take-off row that the joint count uses.
struct CJointRow {
  std::int32_t PartCode = 0;
  std::int32_t FloorIndex = 0;
  std::int32_t MatrialCode = 0;
  std::int32_t MatrialTypeIndex = 0;
  std::int32_t SizeCode = 0;
  std::int32_t TypeCode = 0;
  std::int32_t TotalLength = 0;
  std::int32_t PressJoiuntCount = 0;
};

class CWeldSpliceAuditApp {
 public:
  enum class EStart { kReady, kNoProject };
  // Program folder, project folder from "[WorkFolder]", header, floors, sizes, grades and every
  // take-off row (the fields the count uses; the count is a sum by group, so no sort key is
  // read). kNoProject when no project is current (the caller reports it and ends).
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject), as do site texts, floors, sizes, grades or take-off results that
  // cannot be read (a damaged value, a table gone, another program's lock), naming them; nothing
  // is written then.
  EStart StartUp(const std::string& programFolder);
  void LoadAmountRows();

  int FindSizeIndex(std::int32_t code) const;      // -1 when not loaded
  int FindMaterialIndex(std::int32_t code) const;  // -1 when not loaded
  std::int32_t SizeValue(std::int32_t code) const;  // diameter; 0 when not loaded
  // "D19(SD345)" from the masters; a pair missing from the masters is titled from its codes,
  // "1003(1003)", so that every group keeps a column of its own.
  std::string GroupTitle(const CJointGroup& group) const;
  std::string FloorName(int index) const;
  // "[ConstructionName]" followed by "[ConstructionNameSub]".
  std::string SiteName() const;

  std::string ProgramFolder;
  std::string ProjectFolder;
  CInformationRecord Information;
  CFloorTable Floors;
  std::vector<CSizeEntry> Sizes;
  std::vector<CMatrialEntry> Materials;
  std::vector<CJointRow> Rows;
};

// The count of one run: groups, the table per group and floor, and the totals.
class CJointCount {
 public:
  struct CCell {
    std::int64_t Within = 0;
    std::int64_t Above = 0;
    bool Any() const { return Within != 0 || Above != 0; }
  };

  // Groups: every pair of grade and size of a column row with joints, series D, a shape that is
  // not excluded and both codes set; sorted by size, then grade. Any number of groups is held.
  void BuildGroups(const std::vector<CJointRow>& rows);
  int FindGroup(std::int32_t matrialCode, std::int32_t sizeCode) const;
  // Fills the table (floor below 0 taken as 0, above 50 as 50), the floors that have a value,
  // the group totals and the grand totals. `sizeValue` gives the diameter of a size code.
  template <class SizeValueFn>
  void Count(const std::vector<CJointRow>& rows, const CJointConditions& conditions,
             SizeValueFn sizeValue);

  // "%5ld(%5ld)"
  static std::string CellText(std::int64_t within, std::int64_t above);
  // The list as text: one row per floor with a value, then the totals row. Column 0 is the
  // floor name ("合　　計" for the last row), then one cell per group, then the row total.
  std::vector<std::vector<std::string>> ListRows(const CWeldSpliceAuditApp& app) const;

  std::vector<CJointGroup> Groups;
  std::vector<std::array<CCell, kWeldFloors>> Table;  // [group][floor]
  std::vector<int> FloorRows;                         // ascending floor indexes with a value
  std::vector<CCell> GroupTotals;
  CCell Total;

 private:
  void Reset();
  void AddRow(const CJointRow& row, const CJointConditions& conditions,
              std::int32_t diameter);
  void Finish();
};

// Width of a printed column in 0.1 mm for `groups` group columns: min(2600 / (n + 3), 400), and
// 200 when there is no group.
int JointPrintColumnWidth(int groups);

template <class SizeValueFn>
void CJointCount::Count(const std::vector<CJointRow>& rows,
                        const CJointConditions& conditions, SizeValueFn sizeValue) {
  Reset();
  for (const CJointRow& row : rows) {
    if (row.PressJoiuntCount <= 0 || !IsColumnPart(row.PartCode)) continue;
    AddRow(row, conditions, sizeValue(row.SizeCode));
  }
  Finish();
}
