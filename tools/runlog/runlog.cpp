/*
 * Turns the rows of the operation log into the texts the viewer lists, and builds the two lists of
 * the count check. ReadLogRows loads the whole table and then adds floor names and marks over the
 * same connection; FilterLogRows passes each loaded row through ShowLogRow and forms texts for
 * those that remain. LoadCheckNumLists starts from the same ReadLogRows for its left list and then
 * walks the registration tables for its right one. Nothing is kept between calls, and a failed
 * read leaves the caller empty results and a fault text.
 */
#include "tools/runlog/runlog.h"

#include <cstdio>

#include "common/db/columntables.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/takeoffsettings.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/loggedmembers.h"
#include "common/db/projectheader.h"
#include "common/db/walltables.h"
#include "common/platform/files.h"

namespace rblog {
namespace {

// The format must take exactly one int. The buffer holds any 32-bit value, at most 11 characters
// with its sign, so "%07d" and "%d" are not cut.
std::string Format(const char* format, std::int32_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
  return buffer;
}

}  // namespace

std::string CMemberKindNames::Name(std::int32_t code) const {
  switch (code) {
    case 1000: return "集計";
    case 1001: return "基礎";
    case 1002: return "礎版";
    case 1003: return "基礎柱";
    case 1004: return "柱";
    case 1005: return "基礎梁";
    case 1006: return "基礎小梁";
    case 1007: return "梁";
    case 1008: return "小梁";
    case 1009: return "床版";
    case 1010: return "片持スラブ";
    case 1011: return "壁";
    case 1012: return "階段";
    case 1013: return "パラペット";
    case 1014: return "雑";
    case 1020: return "拡張";
    default: break;
  }
  // Reached only by codes outside the switch, so a table entry for 1009 cannot replace "床版".
  for (const CPartInfoEntry& part : m_parts) {
    if (part.Code == code) return part.PartName;
  }
  return "その他";
}

// Each test can only hide a row, so a row passes only if it gets through all of them: a
// calculation row on a section needs both m_bSection and m_bCalc.
bool ShowLogRow(const CLogFilter& filter, std::int32_t movement, std::int32_t object,
                std::int32_t status) {
  if (filter.m_bErrorsOnly && status == kLogStatusNormal) return false;
  if (!filter.m_bSection && object == kLogObjSection) return false;
  // This box governs only the checking of structures. Their calculation and take-off rows are left
  // to the next two tests.
  if (!filter.m_bStructure && object == kLogObjStructure && movement == kLogMoveCheck) return false;
  if (!filter.m_bCalc && movement == kLogMoveCalc) return false;
  if (!filter.m_bTakeOff && movement == kLogMoveTakeOff) return false;
  return true;
}

std::string MovementText(std::int32_t movement) {
  switch (movement) {
    case kLogMoveCheck: return "検査";
    case kLogMoveCalc: return "計算";
    case kLogMoveTakeOff: return "集計";
    default: return "その他";
  }
}

std::string ObjectText(std::int32_t object) {
  switch (object) {
    case kLogObjSection: return "断面";
    case kLogObjStructure: return "構造";
    case kLogObjTakeOff: return "集計";
    default: return "その他";
  }
}

// An unknown status keeps its number, so 1005 is listed as "1005", while unknown movements and
// objects become "その他".
std::string StatusText(std::int32_t status) {
  switch (status) {
    case kLogStatusNormal: return "正常";
    case kLogStatusWarning: return "警告";
    case kLogStatusError: return "エラー";
    default: return Format("%d", status);
  }
}

std::string FloorText(std::int32_t floor) { return floor == -1 ? "共通" : Format("%d", floor); }

CLogRowTexts LogRowTexts(const CLogRowData& row, const CMemberKindNames& names) {
  // Floor -1 is shown as "共通" even if the row carries a floor name.
  const std::string floor =
      row.Floor == -1 || row.FloorName.empty() ? FloorText(row.Floor) : row.FloorName;
  // The order must match kLogHeadings, since a column is found by its position alone.
  return {Format("%07d", row.LogNo),
          row.Time,
          MovementText(row.Movement),
          ObjectText(row.ObjectIndex),
          StatusText(row.StatusCode),
          names.Name(row.PartIndex),
          floor,
          row.Mark.empty() ? row.Document : "符号 " + row.Mark + "  " + row.Document};
}

namespace {

// The floors' names and the failed members' marks of rows read from the project on `db`; a
// project without the tables leaves them empty.
void NameFloorsAndMembers(CDbConnection& db, std::vector<CLogRowData>* rows) {
  try {
    CLoggedMembers members(db);
    for (CLogRowData& row : *rows) {
      if (row.Floor >= 0) {
        row.FloorName = members.FloorName(row.Floor);
        // A name that is just the number counts as no name; floor 7 named "7" is cleared, and
        // LogRowTexts then prints the same "7" from the number.
        if (row.FloorName == std::to_string(row.Floor)) row.FloorName.clear();
      }
      // From here on only failed calculations matter. A finished calculation keeps its floor name
      // but gets no mark, even if its text carries a number.
      if (row.Movement != kLogMoveCalc || row.StatusCode != kLogStatusError) continue;
      const std::optional<std::int32_t> n = LoggedNumber(row.Document);
      if (!n) continue;
      try {
        // The kind alone does not settle the table for an extension kind, so the floor and the
        // number are passed as well.
        const std::optional<EMemberProgram> program =
            members.ProgramOfRow(row.PartIndex, row.Floor, *n);
        if (!program) continue;
        // A registration standing on another floor than the row's is not the member the row
        // names; a row that names the mark itself after its number is not given it twice.
        const std::optional<CLoggedMember> member = members.Member(*program, *n);
        if (member && member->Floor == row.Floor && !LoggedWithMark(row.Document, member->Mark))
          row.Mark = member->Mark;
      } catch (const CDamagedDataException&) {
        // A registration that cannot be read gives its row no mark; the other rows are named.
      }
    }
  } catch (const CDBException&) {
    // Rows without names are still the log.
  }
}

}  // namespace

bool ReadLogRows(const std::string& projectFolder, std::vector<CLogRowData>* rows,
                 std::string* fault) {
  // Cleared first so that rows of an earlier call do not mix with these.
  rows->clear();
  CCtrlDBLogControl log;
  log.m_strFolder = projectFolder;
  log.m_strSort = "[LogNo]";
  if (ReadSettingOf(log, kRunLogName, fault, [&] {
        CRecordsetOpen open(log);
        rows->reserve(static_cast<size_t>(log.GetRecordCount()));
        for (; !log.IsEOF(); log.MoveNext()) {
          // The values follow the member order of CLogRowData. The two empty ones at the end are
          // FloorName and Mark, filled in below.
          rows->push_back({log.m_LogNo, log.m_Time, log.m_Movement, log.m_ObjectIndex,
                           log.m_StatusCode, log.m_PartIndex, log.m_Floor, log.m_Document, {},
                           {}});
        }
        // Runs once all rows are loaded. It catches database errors itself, so missing names do
        // not turn a log that was read into a fault.
        NameFloorsAndMembers(*log.Connection(), rows);
      }))
    return true;
  // A read that breaks off midway may already have added rows; they are dropped so that false goes
  // with an empty list.
  rows->clear();
  return false;
}

std::vector<CLogRowTexts> FilterLogRows(const std::vector<CLogRowData>& rows,
                                        const CLogFilter& filter, const CMemberKindNames& names) {
  std::vector<CLogRowTexts> shown;
  shown.reserve(rows.size());
  for (const CLogRowData& row : rows) {
    if (ShowLogRow(filter, row.Movement, row.ObjectIndex, row.StatusCode)) {
      shown.push_back(LogRowTexts(row, names));
    }
  }
  return shown;
}

bool ClearLog(const std::string& projectFolder) {
  // Without a project folder there is no path to resolve, so nothing is opened.
  if (projectFolder.empty()) return false;
  try {
    auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
    CTransaction tx(conn);
    conn->Exec("DELETE FROM [LogData]");
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

std::string GirderKindText(std::int32_t partIndex) {
  static const char* const kNames[] = {"基礎梁", "基礎小梁", "梁",     "小梁",     "桁基礎梁",
                                       "桁梁",   "妻基礎梁", "妻梁",   "スパン梁"};
  // Guards the array index: 8 gives the last name, 9 and negative values give "その他".
  if (partIndex < 0 || partIndex > 8) return "その他";
  return kNames[partIndex];
}

namespace {

// Appends one right-list row per row of `rs` (sorted by "[RcdNo]"), the kind text from `kind`.
// Raises CDBException when the table cannot be read.
template <class T, class KindText>
void AddRegistrations(const std::string& projectFolder, T& rs, KindText kind,
                      CCheckNumLists* lists) {
  // The position restarts at 1 for each table, while the first column runs on through the whole
  // right list. One slab followed by two walls gives 0000001 with position 1, 0000002 with 1 and
  // 0000003 with 2. The position counts rows and is not the "[RcdNo]" itself.
  rs.m_strFolder = projectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen open(rs);
  int position = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ++position;
    lists->m_right.push_back({Format("%07d", static_cast<std::int32_t>(lists->m_right.size() + 1)),
                              kind(rs), Format("%d", position)});
  }
}

template <class T>
void AddFixed(const std::string& projectFolder, const char* text, CCheckNumLists* lists) {
  T rs;
  AddRegistrations(projectFolder, rs, [text](T&) { return std::string(text); }, lists);
}

}  // namespace

CCheckNumLists LoadCheckNumLists(const std::string& projectFolder, const CMemberKindNames& names,
                                 std::string* fault) {
  CCheckNumLists lists;
  std::vector<CLogRowData> rows;
  // Without the log there is nothing to compare with, so the registrations are not read and
  // `fault` names the log.
  if (!ReadLogRows(projectFolder, &rows, fault)) return {};
  for (const CLogRowData& row : rows) {
    // Only the movement decides, so failed calculations count just like finished ones.
    if (row.Movement != kLogMoveCalc) continue;
    lists.m_left.push_back({Format("%07d", static_cast<std::int32_t>(lists.m_left.size() + 1)),
                            names.Name(row.PartIndex)});
  }
  // The order of these calls is the order of the right list and so fixes its running numbers. All
  // of them run inside one ReadSettingOf, so the first table that fails ends the reading.
  const auto readRegistrations = [&] {
    AddFixed<CCtrlDBSingleBase>(projectFolder, "基礎", &lists);
    AddFixed<CCtrlDBSingleBaseChain>(projectFolder, "基礎柱", &lists);
    AddFixed<CCtrlDBSingleChain>(projectFolder, "柱", &lists);
    CCtrlDBSingleGirder girders;
    AddRegistrations(
        projectFolder, girders,
        [](CCtrlDBSingleGirder& rs) { return GirderKindText(rs.m_Head.PartIndex); }, &lists);
    AddFixed<CCtrlDBStructSlab>(projectFolder, "床版", &lists);
    AddFixed<CCtrlDBSingleWall>(projectFolder, "壁", &lists);
    AddFixed<CCtrlDBMultiHead>(projectFolder, "拡張", &lists);
  };
  // A fault's reason names the table the failed statement read.
  if (!ReadSettingOf(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile),
                     kCheckNumRegistrations, fault, readRegistrations))
    return {};
  // Reached only when all the tables were read; a failure returns a fresh empty pair instead of
  // the partly filled lists.
  return lists;
}

}  // namespace rblog
