/*
 * Turns rows of the member tables into list texts and copies or deletes whole registrations. Each
 * list kind picks its recordset class in a switch, so a new kind needs a case in each of them.
 * Copies and deletes keep one order: take the project connection, open a transaction, handle the
 * rows, call ReleaseMemberRecords for the numbers concerned, commit. An exception on the way skips
 * the commit. A copy asks NextMemberRcdNo once, inside its transaction, and counts on in memory.
 * The general copy goes through LoadOne and SaveOne; walls and slabs also have copies that can
 * change the floor.
 */
#include "members/common/memberreglist.h"

#include <algorithm>
#include <memory>

#include "common/db/columntables.h"
#include "common/db/database.h"
#include "common/db/footingtables.h"
#include "common/db/procdataowner.h"
#include "common/db/recordops.h"
#include "common/db/walltables.h"
#include "common/platform/text.h"

namespace {

// `format` must hold exactly one int conversion, as only `value` is passed: "%04d" with 12 gives
// "0012".
std::string Fmt(const char* format, std::int32_t value) {
  return rbtext::Format(format, static_cast<int>(value));
}

template <class Rs>
void PrepareTable(Rs& rs, const std::string& folder) {
  rs.m_strFolder = folder;
  rs.m_strSort = "[RcdNo]";
}

// `texts` is called while the recordset stands on the current row and has to read the fields
// there, before MoveNext goes on. An open that yields false gives an empty list, the same result
// as a table without rows.
template <class Rs, class RowFn>
std::vector<CMemberListRow> ReadRows(const std::string& folder, RowFn texts) {
  std::vector<CMemberListRow> rows;
  Rs rs;
  PrepareTable(rs, folder);
  CRecordsetOpen<Rs> open(rs);
  if (!open) return rows;
  for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back({rs.m_RcdNo, texts(rs)});
  return rows;
}

// Reads registration n into `record`; false when its row is gone.
bool LoadOne(EMemberList kind, const std::string& folder, std::int32_t n,
             CSingleChainRecord& chain, CSingleBaseRecord& base, CSingleBaseChainRecord& pedestal,
             CSingleWallRecord& wall, CStructSlabRecord& slab) {
  // Only the record belonging to `kind` is filled; the other four stay as they came. A value
  // outside the enum reads nothing and gives false, which the copy counts as a skipped
  // registration.
  switch (kind) {
    case EMemberList::Slab: {
      CCtrlDBStructSlab rs;
      rs.m_strFolder = folder;
      return rs.LoadRecord(n, &slab);
    }
    case EMemberList::Column:
      return LoadSingleChain(folder, n, &chain);
    case EMemberList::Wall:
      return LoadSingleWall(folder, n, &wall);
    case EMemberList::Footing: {
      CCtrlDBSingleBase rs;
      rs.m_strFolder = folder;
      return rs.LoadRecord(n, &base);
    }
    case EMemberList::Pedestal: {
      CCtrlDBSingleBaseChain rs;
      rs.m_strFolder = folder;
      return rs.LoadRecord(n, &pedestal);
    }
  }
  return false;
}

// Writes the record that LoadOne filled for the same `kind` under number n, so both switches must
// pair a kind with the same record. On false the caller gives up the whole copy.
bool SaveOne(EMemberList kind, const std::string& folder, std::int32_t n,
             CSingleChainRecord& chain, CSingleBaseRecord& base, CSingleBaseChainRecord& pedestal,
             CSingleWallRecord& wall, CStructSlabRecord& slab) {
  switch (kind) {
    case EMemberList::Slab: {
      CCtrlDBStructSlab rs;
      rs.m_strFolder = folder;
      return rs.SaveRecord(n, &slab);
    }
    case EMemberList::Column:
      return SaveSingleChain(folder, n, &chain);
    case EMemberList::Wall:
      return SaveSingleWall(folder, n, &wall);
    case EMemberList::Footing: {
      CCtrlDBSingleBase rs;
      rs.m_strFolder = folder;
      return rs.SaveRecord(n, &base);
    }
    case EMemberList::Pedestal: {
      CCtrlDBSingleBaseChain rs;
      rs.m_strFolder = folder;
      // This SaveRecord takes no number, the pedestal carries it; without this line n would not
      // reach the save at all.
      pedestal.RcdNo = n;
      return rs.SaveRecord(&pedestal);
    }
  }
  return false;
}

// The connection of the project database, for the transaction around a whole selection.
std::shared_ptr<CDbConnection> ProjectConnection(const std::string& folder) {
  // The list kind plays no part here: the recordset serves only to reach the connection, which the
  // returned shared pointer keeps alive after `rs` is gone.
  CCtrlDBSingleBaseChain rs;
  rs.m_strFolder = folder;
  return rs.Connection();
}

// The program whose registrations the list holds.
EMemberProgram ListProgram(EMemberList kind) {
  switch (kind) {
    case EMemberList::Column:
      return EMemberProgram::Column;
    case EMemberList::Footing:
      return EMemberProgram::Footing;
    case EMemberList::Pedestal:
      return EMemberProgram::Pedestal;
    case EMemberList::Wall:
      return EMemberProgram::Wall;
    case EMemberList::Slab:
      return EMemberProgram::Slab;
  }
  // Reached only by a value outside the enum, as each kind returns above.
  return EMemberProgram::Footing;
}

}  // namespace

// The counts must equal the number of texts LoadMemberListRows builds for the same kind, such as
// seven for a wall: number, mark, floor, group, size, multiple and opening count. A text added
// there needs its count raised here.
int MemberListColumns(EMemberList kind) {
  switch (kind) {
    case EMemberList::Column:
      return 6;
    case EMemberList::Footing:
      return 5;
    case EMemberList::Pedestal:
      return 6;
    case EMemberList::Wall:
      return 7;
    case EMemberList::Slab:
      return 6;
  }
  return 0;
}

std::string MemberFloorText(int floor, const CMasterStore& masters) {
  // Tested before the range, which would otherwise turn -1 into the text for an unknown floor.
  if (floor == -1) return "各階共通";
  if (floor < 0 || floor >= kMaxFloors) return "不明";
  return masters.m_FloorNames[static_cast<size_t>(floor)];
}

std::vector<CMemberListRow> LoadMemberListRows(EMemberList kind, const std::string& projectFolder,
                                               const CMasterStore& masters) {
  switch (kind) {
    case EMemberList::Column:
      // The column list shows the head floor as a plain number, so this lambda needs no floor
      // names and captures nothing.
      return ReadRows<CCtrlDBSingleChain>(projectFolder, [](CCtrlDBSingleChain& rs) {
        return std::vector<std::string>{Fmt("%06d", rs.m_RcdNo), rs.m_HeadGroupInfo,
                                        Fmt("%2d", rs.m_HeadFloor), rs.m_HeadStdMark,
                                        Fmt("%3d", rs.m_HeadMultiple),
                                        Fmt("%2d", rs.m_HeadContinuous)};
      });
    case EMemberList::Footing:
      return ReadRows<CCtrlDBSingleBase>(projectFolder, [&](CCtrlDBSingleBase& rs) {
        return std::vector<std::string>{Fmt("%06d", rs.m_RcdNo), rs.m_Mark,
                                        MemberFloorText(rs.m_Floor, masters), rs.m_BaseInfo,
                                        Fmt("%3d", rs.m_Multiple)};
      });
    case EMemberList::Pedestal:
      return ReadRows<CCtrlDBSingleBaseChain>(projectFolder, [&](CCtrlDBSingleBaseChain& rs) {
        return std::vector<std::string>{Fmt("%06d", rs.m_RcdNo),
                                        rs.m_Mark,
                                        MemberFloorText(rs.m_Floor, masters),
                                        rs.m_StandardPos,
                                        Fmt("%3d", rs.m_Multiple),
                                        Fmt("%5d mm", rs.m_Height)};
      });
    case EMemberList::Wall:
      // Wall numbers have four digits and the other kinds six: registration 12 is "0012" here and
      // "000012" elsewhere. WallCopyQuestion uses the same four digits, so its numbers match the
      // list.
      return ReadRows<CCtrlDBSingleWall>(projectFolder, [&](CCtrlDBSingleWall& rs) {
        return std::vector<std::string>{
            Fmt("%04d", rs.m_RcdNo),
            rs.m_Mark,
            MemberFloorText(rs.m_Floor, masters),
            rs.m_GroupInfo,
            rbtext::Format("%4d × %5d", static_cast<int>(rs.m_Height),
                           static_cast<int>(rs.m_SpanLength)),
            Fmt("%3d", rs.m_Multiple),
            Fmt("%2d", rs.m_OpenCount)};
      });
    case EMemberList::Slab:
      return ReadRows<CCtrlDBStructSlab>(projectFolder, [&](CCtrlDBStructSlab& rs) {
        return std::vector<std::string>{
            Fmt("%06d", rs.m_RcdNo),
            rs.m_Mark,
            MemberFloorText(rs.m_Floor, masters),
            rbtext::Format("%6d × %6d", static_cast<int>(rs.m_ShortLength),
                           static_cast<int>(rs.m_LongLength)),
            rs.m_GroupInfo,
            Fmt("%3d", rs.m_Multiple)};
      });
  }
  return {};
}

// Gaps are not filled: with 1, 2 and 5 present the answer is 6. Once the highest registration is
// deleted, its number is given out again, which is why copies and deletes release the records
// naming a number. Nothing is reserved by asking, so the copies ask inside their transaction.
std::int32_t NextMemberRcdNo(EMemberList kind, const std::string& projectFolder) {
  switch (kind) {
    case EMemberList::Column: {
      CCtrlDBSingleChain rs;
      PrepareTable(rs, projectFolder);
      return rbdb::LastRcdNo(rs) + 1;
    }
    case EMemberList::Footing: {
      CCtrlDBSingleBase rs;
      PrepareTable(rs, projectFolder);
      return rbdb::LastRcdNo(rs) + 1;
    }
    case EMemberList::Pedestal: {
      CCtrlDBSingleBaseChain rs;
      PrepareTable(rs, projectFolder);
      return rbdb::LastRcdNo(rs) + 1;
    }
    case EMemberList::Wall: {
      CCtrlDBSingleWall rs;
      PrepareTable(rs, projectFolder);
      return rbdb::LastRcdNo(rs) + 1;
    }
    case EMemberList::Slab: {
      CCtrlDBStructSlab rs;
      PrepareTable(rs, projectFolder);
      return rbdb::LastRcdNo(rs) + 1;
    }
  }
  return 1;
}

// With 12 as the highest number and {3, 9, 4} selected, 9 being gone, Created becomes {13, 14} and
// Skipped {9}. A number given twice is copied twice, and named twice when it cannot be read.
CMemberCopyResult CopyMemberRegistrations(EMemberList kind, const std::string& projectFolder,
                                          const std::vector<std::int32_t>& numbers) {
  CMemberCopyResult result;
  const auto db = ProjectConnection(projectFolder);
  CTransaction tx(db);
  std::int32_t next = NextMemberRcdNo(kind, projectFolder);
  // A column run is about 100 entries: one record reused for every copy.
  auto chain = std::make_unique<CSingleChainRecord>();
  for (std::int32_t n : numbers) {
    *chain = CSingleChainRecord();
    // Built anew in each round, like the reset of the reused chain above, so that no content of an
    // earlier registration can carry over into the next copy.
    CSingleBaseRecord base;
    CSingleBaseChainRecord pedestal;
    CSingleWallRecord wall;
    CStructSlabRecord slab;
    if (!LoadOne(kind, projectFolder, n, *chain, base, pedestal, wall, slab)) {
      result.Skipped.push_back(n);
      continue;
    }
    // A failed write, unlike a failed read, ends the whole run: the exception passes over Commit,
    // so the copies made before it are not committed either.
    if (!SaveOne(kind, projectFolder, next, *chain, base, pedestal, wall, slab))
      throw CDBException(Fmt("registration %d could not be written", next));
    // The number moves on only after a successful write, so a skipped registration leaves no gap
    // between the copies.
    result.Created.push_back(next++);
  }
  // A deleted registration's records name none of the copies' lines.
  ReleaseMemberRecords(*db, ListProgram(kind), result.Created);
  tx.Commit();
  return result;
}

void DeleteMemberRegistrations(EMemberList kind, const std::string& projectFolder,
                               const std::vector<std::int32_t>& numbers) {
  const auto db = ProjectConnection(projectFolder);
  CTransaction tx(db);
  for (std::int32_t n : numbers) {
    switch (kind) {
      // A column run lies in three tables tied together by the number. Rows left behind in one of
      // them would turn up again under a later registration given that number.
      case EMemberList::Column: {
        CCtrlDBSingleChain head;
        head.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(head, n);
        CCtrlDBSingleChainChain chains;
        chains.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(chains, n);
        CCtrlDBSingleChainGirder girders;
        girders.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(girders, n);
        break;
      }
      case EMemberList::Footing: {
        CCtrlDBSingleBase rs;
        rs.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(rs, n);
        break;
      }
      case EMemberList::Pedestal: {
        CCtrlDBSingleBaseChain rs;
        rs.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(rs, n);
        break;
      }
      // The openings have a table of their own under the wall's number and have to go together
      // with the wall.
      case EMemberList::Wall: {
        CCtrlDBSingleWall rs;
        rs.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(rs, n);
        CCtrlDBWallOpening openings;
        openings.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(openings, n);
        break;
      }
      case EMemberList::Slab: {
        // Each number on its own: one already gone deletes nothing and stops no later one.
        CCtrlDBStructSlab rs;
        rs.m_strFolder = projectFolder;
        rbdb::DeleteRowsOf(rs, n);
        break;
      }
    }
  }
  // The deleted members' lines are found by key from now on, never taken by a registration
  // given one of their numbers again.
  ReleaseMemberRecords(*db, ListProgram(kind), numbers);
  tx.Commit();
}

// Walls 3 and 7 copied to floors 2 and 3, with 20 as the next number, give 20 and 21 on floor 2,
// then 22 and 23 on floor 3. The rows go through two recordsets opened once on the transaction's
// connection, not through SaveOne.
CMemberCopyResult CopyWallRegistrations(const std::string& projectFolder,
                                        const std::vector<std::int32_t>& numbers,
                                        const CCopyTarget& target, bool keepHeight,
                                        const CMasterStore& masters,
                                        const CSectionCaches& sections) {
  CMemberCopyResult result;
  const auto db = ProjectConnection(projectFolder);
  CTransaction tx(db);
  std::int32_t next = NextMemberRcdNo(EMemberList::Wall, projectFolder);
  // The selected walls are read once: inside the transaction the copies of every floor start
  // from the same rows. A wall gone meanwhile is named once.
  std::vector<CSingleWallRecord> walls;
  for (std::int32_t n : numbers) {
    CSingleWallRecord wall;
    if (LoadSingleWall(projectFolder, n, &wall)) {
      walls.push_back(std::move(wall));
    } else if (std::find(result.Skipped.begin(), result.Skipped.end(), n) ==
               result.Skipped.end()) {
      result.Skipped.push_back(n);
    }
  }
  // Only rows are added: the open reads none of the existing ones.
  CCtrlDBSingleWall rows;
  rows.UseConnection(db);
  rows.SetFilter("0");
  CRecordsetOpen<CCtrlDBSingleWall> openRows(rows);
  CCtrlDBWallOpening openings;
  openings.UseConnection(db);
  openings.SetFilter("0");
  CRecordsetOpen<CCtrlDBWallOpening> openOpenings(openings);
  // Both tables are checked before the first AddNew, even when none of the selected walls has an
  // opening.
  if (!openRows || !openOpenings || !rows.CanUpdate() || !openings.CanUpdate())
    throw CDBException("[SingleWall] cannot be written");
  for (const int floor : CopyTargetFloors(target)) {
    // Taken by value: floor, height and thickness set below belong to this copy alone, and the
    // next floor starts again from the wall as it was read.
    for (CSingleWallRecord wall : walls) {
      // kCopyOwnFloor is a marker and must not be stored as a floor; such a copy keeps its floor,
      // height and upper thickness.
      if (floor != kCopyOwnFloor) {
        wall.Floor = floor;
        // The range test guards the index into FloorLevel. A target outside it, such as -1 for the
        // common floor, has no storey height to take, so that copy changes its floor and keeps the
        // rest.
        if (!keepHeight && floor >= 0 && floor < kMaxFloors) {
          wall.Height = masters.m_Floors.FloorLevel[static_cast<size_t>(floor)];
          // With a mark of digits only, the thickness stays as read and no section is looked up.
          if (!rbtext::IsNumericText(wall.UpperMark)) {
            // Set to 0 first, so that an empty mark, or one found in neither cache, does not keep
            // the thickness that applied above the wall's old floor.
            wall.UpperThickness = 0;
            if (!wall.UpperMark.empty()) {
              // For a copy on floor 4 the mark is looked up on floor 5, first among the girders.
              // The slabs are asked only when no girder matches, so an unreadable slab table stops
              // the copy only in that case.
              if (int g = sections.FindReadSection(wall.UpperMark, floor + 1, kSectionGirder);
                  g >= 0)
                wall.UpperThickness = sections.m_GirderSections[static_cast<size_t>(g)].SizeY[0];
              else if (int s = sections.FindReadSection(wall.UpperMark, floor + 1, kSectionSlab);
                       s >= 0)
                wall.UpperThickness = sections.m_SlabSections[static_cast<size_t>(s)].Thickness;
            }
          }
        }
      }
      wall.RcdNo = next;
      rows.AddNew();
      rows.SetRecord(&wall);
      // Set after SetRecord, so the row has the new number whatever SetRecord has put there.
      rows.m_RcdNo = next;
      if (!rows.Update()) throw CDBException(Fmt("registration %d could not be written", next));
      // The clamp keeps the index inside the Openings array: a negative count writes no opening
      // rows, and one above kWallOpenings stops at the array's end.
      for (int i = 0; i < std::clamp(wall.OpenCount, 0, kWallOpenings); ++i) {
        const CWallOpeningEntry& o = wall.Openings[i];
        openings.AddNew();
        openings.m_RcdNo = next;
        openings.m_Index = i;
        openings.m_Width = o.Width;
        openings.m_Height = o.Height;
        openings.m_Horiz = o.Horiz;
        openings.m_Vert = o.Vert;
        openings.m_Type = o.Type;
        if (!openings.Update())
          throw CDBException(Fmt("the openings of registration %d could not be written", next));
      }
      result.Created.push_back(next++);
    }
  }
  ReleaseMemberRecords(*db, EMemberProgram::Wall, result.Created);
  tx.Commit();
  return result;
}

CMemberCopyResult CopySlabRegistrations(const std::string& projectFolder,
                                        const std::vector<std::int32_t>& numbers,
                                        const CCopyTarget& target) {
  CMemberCopyResult result;
  const auto db = ProjectConnection(projectFolder);
  CTransaction tx(db);
  std::int32_t next = NextMemberRcdNo(EMemberList::Slab, projectFolder);
  // The selected slabs are read once: inside the transaction every floor copies the same rows.
  std::vector<CStructSlabRecord> slabs;
  // One recordset serves the loads and the later saves. All loads are finished before the first
  // save, so a copy written here cannot be read back as a source.
  CCtrlDBStructSlab rs;
  rs.m_strFolder = projectFolder;
  for (std::int32_t n : numbers) {
    CStructSlabRecord slab;
    if (rs.LoadRecord(n, &slab)) {
      slabs.push_back(std::move(slab));
    } else if (std::find(result.Skipped.begin(), result.Skipped.end(), n) ==
               result.Skipped.end()) {
      result.Skipped.push_back(n);
    }
  }
  for (const int floor : CopyTargetFloors(target)) {
    // A fresh copy for each floor; with kCopyOwnFloor the slab keeps the floor it was read with,
    // not one set in an earlier round.
    for (CStructSlabRecord slab : slabs) {
      if (floor != kCopyOwnFloor) slab.Floor = floor;
      if (!rs.SaveRecord(next, &slab))
        throw CDBException(Fmt("registration %d could not be written", next));
      result.Created.push_back(next++);
    }
  }
  ReleaseMemberRecords(*db, EMemberProgram::Slab, result.Created);
  tx.Commit();
  return result;
}

namespace {

// A floor as the copy question names it: its name, else its number.
std::string CopyFloorName(int floor, const CMasterStore& masters) {
  // Only a floor inside the range can come back without a name; -1 and unknown floors have texts
  // of their own.
  const std::string name = MemberFloorText(floor, masters);
  return name.empty() ? Fmt("%d 階", floor) : name;
}

}  // namespace

std::string WallCopyQuestion(const std::vector<CSingleWallRecord>& walls,
                             const CCopyTarget& target, const CMasterStore& masters) {
  const std::vector<int> floors = CopyTargetFloors(target);
  // True only when the list is the single marker; a list of real floors is described by its first
  // and last entry.
  const bool ownFloor = floors == std::vector<int>{kCopyOwnFloor};
  std::string where;
  if (ownFloor) {
    // Holds each floor once, in the order the walls first name it: walls on floors 2, 1 and 2 give
    // two names, floor 2 first.
    std::vector<std::int32_t> own;
    for (const CSingleWallRecord& w : walls)
      if (std::find(own.begin(), own.end(), w.Floor) == own.end()) own.push_back(w.Floor);
    std::string names;
    for (std::int32_t f : own) names += (names.empty() ? "" : "・") + CopyFloorName(f, masters);
    where = names.empty() ? std::string("同一階層") : "同一階層（" + names + "）";
  } else {
    where = CopyFloorName(floors.front(), masters);
    if (floors.size() > 1) where += " ～ " + CopyFloorName(floors.back(), masters);
  }
  std::string text = where + " へ複写しますか？\n";
  for (std::size_t i = 0; i < walls.size() && i < kCopyQuestionWalls; ++i) {
    const CSingleWallRecord& w = walls[i];
    text += "  " + Fmt("%04d", w.RcdNo) + "  " + CopyFloorName(w.Floor, masters) + "  " +
            (w.GroupInfo.empty() ? "" : w.GroupInfo + "  ") + w.Mark + "\n";
  }
  // With 12 walls, ten lines are followed by a count of 2.
  if (walls.size() > kCopyQuestionWalls)
    text += Fmt("  （ほか %d 件）\n", static_cast<std::int32_t>(walls.size() - kCopyQuestionWalls));

  // Gathers the walls whose copy lands on their own floor: all of them for an own-floor copy, else
  // those whose floor is among the targets. For walls on floors 1, 2 and 3 copied to floor 3, that
  // is the last one alone.
  std::vector<const CSingleWallRecord*> sharing;
  for (const CSingleWallRecord& w : walls)
    if (ownFloor || std::find(floors.begin(), floors.end(), w.Floor) != floors.end())
      sharing.push_back(&w);
  if (sharing.empty()) return text;
  std::string who = "複写";
  // Walls are named only when some of the selection is unaffected; otherwise the general wording
  // covers them all.
  if (sharing.size() < walls.size()) {
    std::string named;
    for (std::size_t i = 0; i < sharing.size() && i < kCopyQuestionWalls; ++i)
      named += (named.empty() ? "" : "、") + Fmt("%04d ", sharing[i]->RcdNo) + sharing[i]->Mark;
    if (sharing.size() > kCopyQuestionWalls)
      named += Fmt(" ほか %d 件", static_cast<std::int32_t>(sharing.size() - kCopyQuestionWalls));
    who = named + " の同じ階への複写";
  }
  return text + "\n※ " + who +
         "は元の壁と階・グループ・符号が同じになり、計算結果（加工明細）を元の壁の明細と"
         "見分けられなくなります。";
}

// Skipped numbers appear in the order they were met and without leading zeros: {9, 12} is shown as
// "[9, 12]".
std::string MemberCopyDoneText(const CMemberCopyResult& result) {
  std::string text = "複写しました！";
  if (result.Skipped.empty()) return text;
  std::string numbers;
  for (std::int32_t n : result.Skipped) numbers += (numbers.empty() ? "" : ", ") + Fmt("%d", n);
  return text + "\n読み込めなかった登録 [" + numbers + "] は複写していません。";
}
