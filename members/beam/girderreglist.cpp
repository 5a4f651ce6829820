/*
 * Turns the registered girder runs into list rows, and copies, renumbers or deletes whole runs. A
 * run is a head row plus rows for column ends, spans and extra thickness in three more tables,
 * tied together by RcdNo. Copy and move take the same path: LoadGirderRunForCopy fills a run,
 * RefreshSupportSizes updates its sizes, a new number is set and SaveGirderRun stores it. Copy,
 * move and delete each work inside one CTransaction and settle the member records before Commit,
 * so an exception on the way leaves Commit uncalled.
 */
#include "members/beam/girderreglist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

#include "common/db/database.h"
#include "common/db/procdataowner.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

// The position in the array is the stored PartIndex, so inserting or reordering names would
// relabel runs already registered.
std::string GirderKindName(int partIndex) {
  static const char* const kNames[] = {"基礎梁",   "基礎小梁", "梁",       "小梁",    "桁基礎梁",
                                       "桁梁",     "妻基礎梁", "妻梁",     "スパン梁"};
  if (partIndex < 0 || partIndex >= static_cast<int>(std::size(kNames))) return {};
  return kNames[partIndex];
}

std::string GirderListFloorText(int floor, const CFloorTable& floors) {
  // This test has to come before the range check, which would otherwise report -1 as unknown.
  if (floor == -1) return "各階共通";
  if (floor < 0 || floor >= kMaxFloors) return "不明";
  return floors.FloorName[static_cast<size_t>(floor == 1 ? 0 : floor)];
}

std::string GirderListAdditionText(int items) {
  return items > 0 ? rbtext::Format("%d 箇所", items) : " － ";
}

// Looks at every span slot, not just the first Head.Continuous ones. Each entry holds several
// Status values and each non-zero one counts as one item, whatever its value.
int CountAdditionItems(const CGirderRegistration& run) {
  int items = 0;
  for (const CGirderSpanRecord& span : run.Spans)
    for (const CGirderAddEntry& entry : span.Addition)
      for (std::int32_t status : entry.Status) items += status != 0;
  return items;
}

// The position in the returned vector is the list column. Run 12 with multiple 2 and 3 spans gives
// "000012" in column 0, "2 倍" in column 5 and "3 連" in column 6.
std::vector<std::string> GirderListRowTexts(const CSingleGirderRecord& head,
                                            const CFloorTable& floors, int additionItems) {
  return {rbtext::Format("%06d", head.RcdNo),
          GirderKindName(head.PartIndex),
          GirderListFloorText(head.Floor, floors),
          head.GroupInfo,
          head.StdMark,
          rbtext::Format("%d 倍", head.Multiple),
          rbtext::Format("%d 連", head.Continuous),
          GirderListAdditionText(additionItems)};
}

namespace {

// Status values per run and entry slot (span * 3 + entry); a later row of the same slot replaces
// an earlier one, as loading the run would.
using CStatusSlots = std::map<int, std::array<std::int32_t, 4>>;

// Reads the whole extra-thickness table in one pass and groups it by run number, so that the list
// needs no query per run. If the table does not open, the map stays empty and every run shows no
// items.
std::map<std::int32_t, CStatusSlots> LoadAdditionStatus(const std::string& folder) {
  std::map<std::int32_t, CStatusSlots> status;
  CCtrlDBSingleGirderAdd rs;
  rs.m_strFolder = folder;
  CRecordsetOpen<CCtrlDBSingleGirderAdd> open(rs);
  if (!open) return status;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // Rows with an index outside the span or entry range are dropped, because the combined key
    // below would make them collide with another slot: entry 3 of span 0 would get the key of
    // entry 0 of span 1.
    if (rs.m_Index < 0 || rs.m_Index >= kMaxGirderSpans) continue;
    if (rs.m_SubIndex < 0 || rs.m_SubIndex >= kGirderAddEntries) continue;
    // Span 2, entry 1 gets key 2 * 3 + 1 = 7. Assigning to the slot instead of adding keeps
    // repeated rows from being counted twice.
    auto& slot = status[rs.m_RcdNo][rs.m_Index * kGirderAddEntries + rs.m_SubIndex];
    std::copy(std::begin(rs.m_Status), std::end(rs.m_Status), slot.begin());
  }
  return status;
}

}  // namespace

std::vector<CGirderListRow> LoadGirderListRows(const std::string& projectFolder,
                                               const CFloorTable& floors) {
  const auto status = LoadAdditionStatus(projectFolder);
  std::vector<CGirderListRow> rows;
  CCtrlDBSingleGirder rs;
  rs.m_strFolder = projectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBSingleGirder> open(rs);
  if (!open) return rows;
  rows.reserve(static_cast<size_t>(rs.GetRecordCount()));
  for (; !rs.IsEOF(); rs.MoveNext()) {
    int items = 0;
    // A run without extra-thickness rows is absent from the map and keeps 0 items. The count
    // follows the same non-zero rule as CountAdditionItems, without loading the run.
    if (auto found = status.find(rs.m_Head.RcdNo); found != status.end())
      for (const auto& [slot, values] : found->second)
        for (std::int32_t value : values) items += value != 0;
    rows.push_back({rs.m_Head.RcdNo, GirderListRowTexts(rs.m_Head, floors, items)});
  }
  return rows;
}

// Reserves nothing: a second call before the new run is saved gives the same number. Copy and move
// therefore call it once and count on by themselves.
std::int32_t NextGirderRcdNo(const std::string& projectFolder) {
  CCtrlDBSingleGirder rs;
  rs.m_strFolder = projectFolder;
  return rs.GetLastRcdNo() + 1;
}

// Changes only the run in memory; the caller saves it. The floor is passed separately because a
// copy is refreshed for its target floor before Head.Floor is changed.
void RefreshSupportSizes(CGirderRegistration& run, int floor, const CGirderApp& app) {
  const CSingleGirderRecord& head = run.Head;
  const int spans = std::clamp(head.Continuous, 0, kMaxGirderSpans);
  // Girders rest on the columns of the floor below; foundation girders on their own floor.
  const int columnFloor = std::max(1, head.PartIndex >= 2 ? floor - 1 : floor);

  for (int e = 0; e <= spans; ++e) {
    CGirderChainRecord& end = run.ColumnEnds[static_cast<size_t>(e)];
    std::int32_t size = 0;
    // The order of the tests decides when a mark fits several: digits are taken as the size
    // itself, then a column section wins over a girder section and that over a wall. If nothing
    // fits, the size is 0.
    if (rbtext::IsNumericText(end.ChainMark)) {
      // A mark too long for a size stays 0 rather than wrapping around.
      const char* text = end.ChainMark.data();
      std::from_chars(text, text + end.ChainMark.size(), size);
    } else if (int i = app.FindReadSection(end.ChainMark, columnFloor, kSectionColumn); i >= 0) {
      const CPartChainRecord& column = app.m_ColumnSections[static_cast<size_t>(i)];
      size = head.Direction == 0 ? column.SizeX : column.SizeY;
    } else if (int g = app.FindReadSection(end.ChainMark, columnFloor, kSectionGirder); g >= 0) {
      size = app.m_GirderSections[static_cast<size_t>(g)].SizeX[0];
    } else if (int w = app.FindReadSection(end.ChainMark, floor, kSectionWall); w >= 0) {
      size = app.m_WallSections[static_cast<size_t>(w)].Thickness;
    }
    // With an unchanged size the stored offsets stay exactly as they were entered. The spans
    // further down have no such test and are always worked out again.
    if (size == end.ChainSize) continue;
    end.ChainSize = size;
    // Cpos tells which offset is kept. If the size becomes 800, case 0 gives 400 and 400, while
    // case 1 with CposL 300 keeps it and sets CposR to 500.
    switch (end.Cpos) {
      case 0: end.CposL = end.CposR = size / 2; break;
      case 1: end.CposR = size - end.CposL; break;
      case 2: end.CposL = size - end.CposR; break;
      default: break;
    }
  }

  for (int s = 0; s < spans; ++s) {
    CGirderSpanRecord& span = run.Spans[static_cast<size_t>(s)];
    std::int32_t width = 0;
    if (int g = app.FindReadSection(span.GirderMark, floor, kSectionGirder); g >= 0)
      width = app.m_GirderSections[static_cast<size_t>(g)].SizeX[0];
    else
      rbui::Ui().WarningSound();
    switch (span.Gpos) {
      case 0: span.GposL = span.GposR = width / 2; break;
      case 1: span.GposR = width - span.GposL; break;
      case 2: span.GposL = width - span.GposR; break;
      default: break;
    }
  }
}

bool LoadGirderRunForCopy(const std::string& projectFolder, CGirderRegistration& run,
                          std::int32_t n) {
  // Callers reuse one run object in their loops, so it is emptied first; otherwise spans of the
  // run loaded before could remain in a shorter one.
  ClearGirderRegistration(run);
  {
    CCtrlDBSingleGirder rs;
    rs.m_strFolder = projectFolder;
    if (!rs.LoadRecord(n, &run.Head)) return false;
  }
  CCtrlDBSingleGirderChain ends;
  ends.m_strFolder = projectFolder;
  ends.LoadByRcdNo(n, run.ColumnEnds);
  CCtrlDBSingleGirderGirder spans;
  spans.m_strFolder = projectFolder;
  spans.LoadByRcdNo(n, run.Spans);
  CCtrlDBSingleGirderAdd additions;
  additions.m_strFolder = projectFolder;
  additions.LoadByRcdNo(n, run.Spans);
  return true;
}

namespace {

// Removes the number from all four tables. It opens no transaction itself and relies on the
// caller's, so that a run is not left half deleted.
void DeleteRunRows(const std::string& folder, std::int32_t n) {
  CCtrlDBSingleGirder head;
  head.m_strFolder = folder;
  head.DeleteByRcdNo(n);
  CCtrlDBSingleGirderChain ends;
  ends.m_strFolder = folder;
  ends.DeleteByRcdNo(n);
  CCtrlDBSingleGirderGirder spans;
  spans.m_strFolder = folder;
  spans.DeleteByRcdNo(n);
  CCtrlDBSingleGirderAdd additions;
  additions.m_strFolder = folder;
  additions.DeleteByRcdNo(n);
}

// Copy, move and delete begin their transaction on this connection, so it covers the other
// recordsets of the folder only as long as they share it.
std::shared_ptr<CDbConnection> ProjectConnection(const std::string& folder) {
  CCtrlDBSingleGirder rs;
  rs.m_strFolder = folder;
  return rs.Connection();
}

}  // namespace

// With 12 as the largest number, copying runs 3 and 5 to two floors gives 13 and 14 for the first
// floor, then 15 and 16 for the second.
std::vector<std::int32_t> CopyGirderRuns(const CGirderApp& app,
                                         const std::vector<std::int32_t>& numbers,
                                         const CCopyTarget& target) {
  const std::string& folder = app.m_strProjectFolder;
  std::vector<std::int32_t> created;
  const auto db = ProjectConnection(folder);
  CTransaction tx(db);
  std::int32_t next = NextGirderRcdNo(folder);
  CGirderRegistration run;
  for (int f : CopyTargetFloors(target)) {
    for (std::int32_t n : numbers) {
      // The run is read again for each floor, so sizes and offsets refreshed for one floor do not
      // carry over to the next copy.
      if (!LoadGirderRunForCopy(folder, run, n)) continue;
      const bool ownFloor = f == kCopyOwnFloor;
      RefreshSupportSizes(run, ownFloor ? run.Head.Floor : f, app);
      if (!ownFloor) run.Head.Floor = f;
      run.Head.RcdNo = next++;
      SaveGirderRun(folder, run);
      created.push_back(run.Head.RcdNo);
    }
  }
  // A deleted run's records name none of the copies' lines.
  ReleaseMemberRecords(*db, EMemberProgram::Girder, created);
  tx.Commit();
  return created;
}

// With runs up to 9, moving 3 and 5 saves them as 10 and 11 and then deletes 3 and 5. The old and
// new numbers are kept as pairs for MoveMemberRecords.
std::vector<std::int32_t> MoveGirderRunsToEnd(const CGirderApp& app,
                                              const std::vector<std::int32_t>& numbers) {
  const std::string& folder = app.m_strProjectFolder;
  std::vector<std::int32_t> moved;
  const auto db = ProjectConnection(folder);
  CTransaction tx(db);
  std::int32_t next = NextGirderRcdNo(folder);
  CGirderRegistration run;
  std::vector<std::pair<std::int32_t, std::int32_t>> renumbered;
  for (std::int32_t n : numbers) {
    if (!LoadGirderRunForCopy(folder, run, n)) continue;
    RefreshSupportSizes(run, run.Head.Floor, app);
    run.Head.RcdNo = next++;
    SaveGirderRun(folder, run);
    moved.push_back(run.Head.RcdNo);
    renumbered.emplace_back(n, run.Head.RcdNo);
  }
  // Deletes only after every run has been saved under its new number. Numbers skipped above for
  // want of a head are included, which clears any rows they have in the other tables.
  for (std::int32_t n : numbers) DeleteRunRows(folder, n);
  // A moved run is the same member under its new number: its records go with it.
  MoveMemberRecords(*db, EMemberProgram::Girder, renumbered);
  tx.Commit();
  return moved;
}

// Deleting the run with the largest number makes NextGirderRcdNo give that number out again, which
// is why the records must be released in the same transaction.
void DeleteGirderRuns(const std::string& projectFolder,
                      const std::vector<std::int32_t>& numbers) {
  const auto db = ProjectConnection(projectFolder);
  CTransaction tx(db);
  for (std::int32_t n : numbers) DeleteRunRows(projectFolder, n);
  // The deleted runs' lines are found by key from now on, never taken by a run given one of
  // their numbers again.
  ReleaseMemberRecords(*db, EMemberProgram::Girder, numbers);
  tx.Commit();
}
