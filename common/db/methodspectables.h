#pragma once
// The settings tables the method-setting programs edit and the member programs read:
// "[MethodAll]" (OverallSpecs), "[MethodChain]" (ColumnSpecs), "[MethodBase]" (FootingSpecs),
// "[MethodWall]" (PanelSpecs) and "[MethodSlab]" (DeckSpecs). Each table's description (a field
// per column in column order, with its label, unit, range and choices), the reading of the row
// the member programs read, the check of the values and the save in one transaction. The
// programs' form is `CDlgMethodSpecs` (settings/ui); the member programs check the row they read
// with `NegativeSpecValue`.
#include <optional>
#include <string>
#include <vector>

namespace rbsettings {

// One column of a settings table as the form shows it.
struct CSpecField {
  const char* column;  // "[StdSpace]"
  const char* label;   // the form's text
  const char* unit;    // "mm", "d", "回" or empty
  double minimum = 0;
  double maximum = 0;
  // Non-empty: the value is the position of the chosen entry (0 .. size - 1).
  std::vector<const char*> choices{};
  int decimals = 0;  // digits after the point (double columns)
  bool IsLength() const;  // mm or d: never negative
  bool IsLengthOrMultiple() const;  // mm, d or 倍 (a multiple of a pitch): never negative
};

struct CSpecTable {
  const char* program;  // "ColumnSpecs"
  const char* caption;  // the window's title
  const char* table;    // "[MethodChain]"; null for a program without its table yet
  // The member programs read the last row of "[MethodChain]" and "[MethodBase]" and the first of
  // "[MethodAll]"; a table with more rows (older projects) has that row edited, the others left.
  bool lastRowCounts = false;
  std::vector<CSpecField> fields{};  // in column order, every column
  const char* notYet = nullptr;      // the message of a program without its table yet
};

// The five programs.
const std::vector<CSpecTable>& SpecTables();
// The program by the name it was started under: "ColumnSpecs", "ColumnSpecs.EXE" or a path to
// it, letter case ignored; null for a name that is none of the five.
const CSpecTable* FindSpecTable(const std::string& nameOrPath);

// The values of a row, one per field, integers held as whole doubles.
using CSpecValues = std::vector<double>;

struct CSpecRow {
  CSpecValues values;
  bool found = false;  // false: the table has no row; `values` then hold the defaults
};

// The row the member programs read, from the project database of `projectFolder`. Raises
// CDBException when the database cannot be opened or read.
CSpecRow LoadSpecRow(const std::string& projectFolder, const CSpecTable& table);
// Writes `values` over the row the member programs read (the table's only row when it has one),
// adding it when there is none, in one transaction; other rows are left as they are. Raises
// CDBException (the database as it was) when the write fails.
void SaveSpecRow(const std::string& projectFolder, const CSpecTable& table,
                 const CSpecValues& values);
// The defaults of data/settings (0 where the data file gives none).
CSpecValues DefaultSpecValues(const CSpecTable& table);

// The first value outside its field's range, with the message naming the field.
struct CSpecProblem {
  int field;
  std::string message;
};
std::optional<CSpecProblem> CheckSpecValues(const CSpecTable& table, const CSpecValues& values);

// The first value of a length or multiple field (`CSpecField::IsLengthOrMultiple`) below 0, as
// an older project or a value written past the form leaves it: the message names its column, the
// value and the field as its program shows it ("[S100] -400: OverallSpecs「重ね継手長（...）」は
// 0 以上で登録してください"); empty when none is.
std::string NegativeSpecValue(const CSpecTable& table, const CSpecValues& values);
// The description of a table by its name ("[MethodAll]"); null for a table none of the
// programs edits.
const CSpecTable* FindSpecTableOf(const std::string& table);

inline constexpr char kMsgOutOfRange[] = "「%s」は %s ～ %s %s の範囲で入力してください。";

}  // namespace rbsettings
