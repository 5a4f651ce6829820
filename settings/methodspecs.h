#pragma once
// The method-setting programs: one program, installed as OverallSpecs.EXE ("[MethodAll]"),
// ColumnSpecs.EXE ("[MethodChain]"), FootingSpecs.EXE ("[MethodBase]"), PanelSpecs.EXE
// ("[MethodWall]") and DeckSpecs.EXE ("[MethodSlab]"), that edits the one settings row of its
// table in the current project. The name it was started under chooses the table. A program whose
// table has not come yet says so and ends.
//
// Here the plain part: each table's description (a field per column in column order, with its
// label, unit, range and choices), the reading of the row the member programs read, the check of
// the values and the save in one transaction. The form is `CDlgMethodSpecs` (settings/ui).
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

// The start of a method-setting program: the current project of the control database of
// `programFolder`, which must hold the project database. A control or project database that
// cannot be used raises rbapp::CStartFailure naming the file and the reason
// (rbdb::FindUsableProject); no current project is NoProject (rbdb::NoProjectChosenMessage:
// the control database whose "[WorkFolder]" holds none).
enum class ESpecStart { Open, NoTableYet, NoProject, Unreadable };
struct CSpecStart {
  ESpecStart result = ESpecStart::NoProject;
  std::string projectFolder;
  CSpecRow row;
  std::string message;  // what to show when the window does not open
};
CSpecStart StartMethodSpecs(const std::string& programFolder, const CSpecTable& table);

inline constexpr char kMsgUnreadableProject[] =
    "プロジェクトのデータベースを読み込めません。\n%s";
inline constexpr char kMsgOutOfRange[] = "「%s」は %s ～ %s %s の範囲で入力してください。";

}  // namespace rbsettings
