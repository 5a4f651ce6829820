/*
 * Loads a project's masters and take-off rows, then counts the pressure-weld joints of column bars
 * by floor and by pair of size and grade. StartUp fills the application object, ending with
 * LoadAmountRows, and the count reads its rows from there. BuildGroups must run before Count,
 * because the table is sized from the groups and addressed by their sorted position. Count then
 * resets the table, passes rows to AddRow and lets Finish derive floors and totals. ListRows turns
 * the finished table into text, taking floor names from the application object.
 */
#include "tools/weldaudit/weldaudit.h"

#include <algorithm>
#include <cstdio>

#include "common/db/startcheck.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/masterload.h"
#include "common/db/recordset.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/guardedmain.h"

// Each entry is diameter, enabled, lower and upper length. The order matters: CheckJointConditions
// reports the first bad entry, and the positions serve as indexes for the dialog's fields.
CJointConditions DefaultJointConditions() {
  return {{{19, true, 5000, 6500},
           {22, true, 5000, 6500},
           {25, true, 5000, 6500},
           {29, true, 4000, 5000},
           {32, true, 3500, 4500},
           {35, true, 3500, 4500},
           {38, true, 2500, 3000}}};
}

// Equal bounds pass because both ends are inclusive: 3000 to 3000 is accepted for D38, while 3001
// to 3000 returns its message.
std::string CheckJointConditions(const CJointConditions& conditions) {
  for (const CJointCondition& c : conditions)
    if (c.Lower > c.Upper) return "D" + std::to_string(c.Diameter) + " 入力に誤りがあります";
  return {};
}

bool IsColumnPart(std::int32_t partCode) {
  return partCode == 1004 || partCode == 1804 || partCode == 1904;
}

// ---- application ----

CWeldSpliceAuditApp::EStart CWeldSpliceAuditApp::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  // An empty folder means no current project, so the return comes before any load is tried.
  ProjectFolder = rbdb::FindUsableProject(ProgramFolder);
  if (ProjectFolder.empty()) return EStart::kNoProject;

  // The site texts, floors, sizes and grades the count prints and groups by: one that cannot be
  // read ends the start naming it, never counted with an empty table.
  Information = CInformationRecord{};
  // One fault string is handed to each master load and tested once after the last, before the much
  // larger take-off table is read.
  std::string fault;
  {
    CCtrlDBInfomation rs;
    rs.m_strFolder = ProjectFolder;
    rs.LoadTexts(&Information, &fault);  // no row: empty texts
  }
  LoadFloorMasters(&Floors, ProjectFolder, &fault);
  Sizes = LoadSizeMasters(ProgramFolder, &fault);
  Materials = LoadGradeMasters(ProgramFolder, &fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  LoadAmountRows();
  return EStart::kReady;
}

// Needs ProjectFolder to be set. Rows is emptied first, so a repeated call replaces the rows
// instead of adding to them.
void CWeldSpliceAuditApp::LoadAmountRows() {
  Rows.clear();
  // Only the fields the count uses are read, in table order: the groups are sorted and the
  // count is a sum, so the take-off's sort order changes nothing, and sorting and reading all
  // columns of a million rows was most of the time. Each value is read checked: a take-off
  // result that cannot be read ends the start, told, never counted as 0.
  try {
    CCtrlDBAmountData rs;
    rs.m_strFolder = ProjectFolder;
    const auto conn = rs.Connection();
    const CDbValue count = conn->QueryValue("SELECT COUNT(*) FROM [AmountResult]");
    // The row count serves just to reserve memory; a negative value is raised to 0, and a result
    // of another type skips the reservation.
    if (const auto* n = std::get_if<std::int64_t>(&count))
      Rows.reserve(static_cast<std::size_t>(std::max<std::int64_t>(*n, 0)));
    // The order of this list fixes the positions passed to c.Int below; a column inserted in the
    // middle shifts all later ones.
    const CColumnReader c(rs, *conn,
                          {"[PartCode]", "[FloorIndex]", "[MatrialCode]", "[MatrialTypeIndex]",
                           "[SizeCode]", "[TypeCode]", "[TotalLength]", "[PressJoiuntCount]"});
    CStatement st(conn->Handle(), c.Select() + " ORDER BY rowid");
    while (st.Step()) {
      CJointRow r;
      r.PartCode = c.Int(st, 0);
      r.FloorIndex = c.Int(st, 1);
      r.MatrialCode = c.Int(st, 2);
      r.MatrialTypeIndex = c.Int(st, 3);
      r.SizeCode = c.Int(st, 4);
      r.TypeCode = c.Int(st, 5);
      r.TotalLength = c.Int(st, 6);
      r.PressJoiuntCount = c.Int(st, 7);
      Rows.push_back(r);
    }
  } catch (const CDBException& e) {
    // Drops the rows read before the failure, so no partial take-off stays behind when the start
    // failure is thrown.
    Rows.clear();
    throw rbapp::CStartFailure(rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project));
  }
}

// Searches from the front, so the earlier entry wins if a code occurs twice.
int CWeldSpliceAuditApp::FindSizeIndex(std::int32_t code) const {
  for (std::size_t i = 0; i < Sizes.size(); ++i)
    if (Sizes[i].Code == code) return static_cast<int>(i);
  return -1;
}

int CWeldSpliceAuditApp::FindMaterialIndex(std::int32_t code) const {
  for (std::size_t i = 0; i < Materials.size(); ++i)
    if (Materials[i].Code == code) return static_cast<int>(i);
  return -1;
}

// The 0 for an unknown code matches none of the default diameters. AddRow then counts nothing for
// such a size, though its group keeps a column.
std::int32_t CWeldSpliceAuditApp::SizeValue(std::int32_t code) const {
  const int i = FindSizeIndex(code);
  return i < 0 ? 0 : Sizes[static_cast<std::size_t>(i)].Value;
}

// Size and grade fall back to their codes independently: with just the grade unknown, the title is
// "D19(1003)".
std::string CWeldSpliceAuditApp::GroupTitle(const CJointGroup& group) const {
  const int s = FindSizeIndex(group.SizeCode);
  const int m = FindMaterialIndex(group.MatrialCode);
  const std::string size =
      s < 0 ? std::to_string(group.SizeCode) : Sizes[static_cast<std::size_t>(s)].Name;
  const std::string grade = m < 0 ? std::to_string(group.MatrialCode)
                                  : Materials[static_cast<std::size_t>(m)].MatrialName;
  return size + "(" + grade + ")";
}

std::string CWeldSpliceAuditApp::FloorName(int index) const {
  if (index < 0 || index >= kWeldFloors) return {};
  return Floors.FloorName[static_cast<std::size_t>(index)];
}

std::string CWeldSpliceAuditApp::SiteName() const {
  return Information.ConstructionName + Information.ConstructionNameSub;
}

// ---- count ----

void CJointCount::BuildGroups(const std::vector<CJointRow>& rows) {
  // Collects each pair once, in order of first appearance, and sorts at the end. Count relies on
  // these groups, so call this again whenever the rows change.
  Groups.clear();
  for (const CJointRow& r : rows) {
    if (!IsColumnPart(r.PartCode) || r.PressJoiuntCount <= 0) continue;
    if (r.MatrialTypeIndex != 0 || r.SizeCode >= 2001) continue;
    if (r.TypeCode == 5071 || r.TypeCode == 1101 || r.TypeCode == 9971 || r.TypeCode == 9981)
      continue;
    if (r.MatrialCode <= 0 || r.SizeCode <= 0) continue;
    if (FindGroup(r.MatrialCode, r.SizeCode) >= 0) continue;
    Groups.push_back({r.MatrialCode, r.SizeCode});
  }
  // Sorting changes positions, so an index from FindGroup is valid only after this point. As the
  // pairs are unique, the order does not depend on the order of the rows.
  std::sort(Groups.begin(), Groups.end(), [](const CJointGroup& a, const CJointGroup& b) {
    return a.SizeCode != b.SizeCode ? a.SizeCode < b.SizeCode : a.MatrialCode < b.MatrialCode;
  });
}

int CJointCount::FindGroup(std::int32_t matrialCode, std::int32_t sizeCode) const {
  for (std::size_t i = 0; i < Groups.size(); ++i)
    if (Groups[i].MatrialCode == matrialCode && Groups[i].SizeCode == sizeCode)
      return static_cast<int>(i);
  return -1;
}

// Gives the table one line per group and zeroes all totals; without it a second Count would add to
// the first.
void CJointCount::Reset() {
  Table.assign(Groups.size(), std::array<CCell, kWeldFloors>{});
  GroupTotals.assign(Groups.size(), CCell{});
  FloorRows.clear();
  Total = CCell{};
}

void CJointCount::AddRow(const CJointRow& row, const CJointConditions& conditions,
                         std::int32_t diameter) {
  // Floors out of range are counted at the nearest end instead of being lost: -1 goes to 0 and 60
  // to 50. This also keeps the table index valid.
  const int floor = std::clamp<std::int32_t>(row.FloorIndex, 0, kWeldFloors - 1);
  const int g = FindGroup(row.MatrialCode, row.SizeCode);
  if (g < 0) return;
  const CJointCondition* condition = nullptr;
  for (const CJointCondition& c : conditions)
    if (c.Diameter == diameter) {
      condition = &c;
      break;
    }
  // A diameter without a condition, or with a disabled one, adds nothing to either column.
  if (!condition || !condition->Enabled) return;
  // Bars below the lower length are counted nowhere. For D19 with 5000 to 6500, 4999 is dropped,
  // 5000 and 6500 count as within, and 6501 counts as above.
  if (row.TotalLength < condition->Lower) return;
  CCell& cell = Table[static_cast<std::size_t>(g)][static_cast<std::size_t>(floor)];
  if (row.TotalLength <= condition->Upper)
    cell.Within += row.PressJoiuntCount;
  else
    cell.Above += row.PressJoiuntCount;
}

// Runs once per Reset, since it adds to the totals and appends to FloorRows. Walking the floors
// upwards keeps FloorRows ascending.
void CJointCount::Finish() {
  for (int f = 0; f < kWeldFloors; ++f) {
    bool any = false;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
      const CCell& c = Table[g][static_cast<std::size_t>(f)];
      if (!c.Any()) continue;
      any = true;
      GroupTotals[g].Within += c.Within;
      GroupTotals[g].Above += c.Above;
      Total.Within += c.Within;
      Total.Above += c.Above;
    }
    if (any) FloorRows.push_back(f);
  }
}

std::string CJointCount::CellText(std::int64_t within, std::int64_t above) {
  // The 5 is a minimum width, so larger numbers widen the text instead of being cut. Two 64-bit
  // values of up to 20 characters each, the brackets and the terminator fit in 64 bytes.
  char text[64];
  std::snprintf(text, sizeof text, "%5lld(%5lld)", static_cast<long long>(within),
                static_cast<long long>(above));
  return text;
}

std::vector<std::vector<std::string>> CJointCount::ListRows(const CWeldSpliceAuditApp& app) const {
  std::vector<std::vector<std::string>> out;
  const std::size_t n = Groups.size();
  for (int f : FloorRows) {
    // The two extra entries are the floor name and the row total. Groups without a value on this
    // floor keep an empty string, so later cells stay under their headings.
    std::vector<std::string> line(n + 2);
    line[0] = app.FloorName(f);
    CCell rowTotal;
    for (std::size_t g = 0; g < n; ++g) {
      const CCell& c = Table[g][static_cast<std::size_t>(f)];
      if (!c.Any()) continue;
      line[g + 1] = CellText(c.Within, c.Above);
      rowTotal.Within += c.Within;
      rowTotal.Above += c.Above;
    }
    if (rowTotal.Within > 0 || rowTotal.Above != 0)
      line[n + 1] = CellText(rowTotal.Within, rowTotal.Above);
    out.push_back(std::move(line));
  }
  // Unlike the floor rows, the totals row fills each group's cell, so a group with nothing counted
  // shows "    0(    0)". It is added even when there are no floor rows.
  std::vector<std::string> totals(n + 2);
  totals[0] = kWeldTotalTitle;
  for (std::size_t g = 0; g < n; ++g)
    totals[g + 1] = CellText(GroupTotals[g].Within, GroupTotals[g].Above);
  totals[n + 1] = CellText(Total.Within, Total.Above);
  out.push_back(std::move(totals));
  return out;
}

int JointPrintColumnWidth(int groups) {
  // Handled apart, as the formula would give 400 for no groups. Otherwise the division is whole: 2
  // groups give 520, cut to 400; 4 give 371; 10 give 200.
  if (groups <= 0) return 200;
  return std::min(2600 / (groups + 3), 400);
}
