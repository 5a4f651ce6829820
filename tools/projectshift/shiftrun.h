#pragma once
// The transfer of registered data from one project (the source) into another (the destination)
// as a plain step machine: sixteen groups in a fixed order, each group counted, then read one
// record number or one row per step, then written. The first steps copy the source's database
// into a temporary file (its snapshot, which every later step reads), then check the chosen
// groups' tables in the snapshot and in the destination for damage, so a damaged source or
// destination is refused before anything is written. A window drives it on a timer; tests and
// the benchmark call Step until it is over.
//
// Copies are added to the destination under new record numbers after its highest (fabrication
// lines after the largest number the destination has given, which their write raises; a line
// the source marks as entered by hand is marked so under its new number, and a calculated line
// whose member's save the source records is recorded so under its copied member, where the run
// copied that member's registration); only the labour-rate group replaces the destination's
// table. A group's rows are read first (a large
// table a part at a time) and written at its end in one transaction on the destination,
// numbered after the highest number read inside that transaction; a large group's write spans
// several steps of about kWriteStepMs inside that transaction and its commit a step of its own,
// so no step blocks a window for long. A large numbered table is counted, read and let go over
// steps of their own as well. Stopping in the middle of a group or a failed write leaves that group's tables as they
// were. One read transaction on the source lasts while its snapshot is made (a part of its
// pages a step): the source copied is the source as it stood then, and another program's write
// to it waits only for the snapshot. The snapshot is removed at the run's end (done, stopped or
// failed). A write lock on the destination is held only by a group's write in progress: Suspend
// (called before the user is asked whether to stop) rolls it back, and drops a snapshot not yet
// complete with its read of the source; the next step writes the group, or makes the snapshot,
// again from its start. The groups written before stay written.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/loggedmembers.h"
#include "common/platform/replacefile.h"

namespace rbshift {

inline constexpr int kShiftGroups = 16;
// The group flags handed from the main dialog: entries 0..15 choose the groups, 16..19 stay
// false.
inline constexpr int kShiftFlagCount = 20;
using CShiftFlags = std::array<bool, kShiftFlagCount>;

enum EShiftGroup : int {
  kGroupPartBase = 0,      // "[PartBase]" with "[PartBaseDetail]"
  kGroupPartChain = 1,     // "[PartChain]"
  kGroupPartGirder = 2,    // "[PartGirder]" with "[PartGirderStr]"
  kGroupPartSlab = 3,      // "[PartSlab]" with "[PartSlabSub]"
  kGroupPartWall = 4,      // "[PartWall]"
  kGroupSingleBase = 5,    // "[SingleBase]"
  kGroupBaseChain = 6,     // "[SingleBaseChain]"
  kGroupSingleChain = 7,   // "[SingleChain]" with its columns and girders
  kGroupSingleGirder = 8,  // "[SingleGirder]" with column ends, spans, extra thickness
  kGroupSingleSlab = 9,    // "[SingleSlab]"
  kGroupSingleWall = 10,   // "[SingleWall]" with "[SingleWallOpening]"
  kGroupMulti = 11,        // "[MultiHead]" with "[MultiPara]" and "[MultiData]"
  kGroupProcData = 12,     // "[ProcData]"
  kGroupAmount = 13,       // "[AmountResult]"
  kGroupLabourRate = 14,   // "[AmountMultiValue]", replaced
  kGroupProcDataNormal = 15,  // "[ProcData]" again (the same copy as group 12)
};

// The registrations a run copied, by member program ("[SingleBase]" the footings' ...): each
// source number with its copy's.
using CCopiedMembers = std::array<std::map<std::int32_t, std::int32_t>, kMemberPrograms>;

// The text of the group's check box ("基礎断面" ...), used in the closing messages.
const char* GroupName(int group);
// The progress texts of a group: while counting ("基礎断面の転送中 [00:(件数取得)]") and while
// copying ("基礎断面の転送中 [0003:0007]").
std::string CountingText(int group);
std::string CopyingText(int group, std::int32_t current, std::int32_t highest);

enum class EShiftOutcome { Running, Done, Stopped, Failed };

class CShiftGroup;

class CShiftRun {
 public:
  static constexpr int kActivityRange = 150;
  static constexpr int kEndGroup = kShiftGroups;  // the step after group 15 ends the run
  // The time one write step goes on for before it hands back (at least one row).
  static constexpr int kWriteStepMs = 20;

  // Folders of the two project databases. When both "[ProcData]" groups (12 and 15) are chosen
  // the lines are copied once, by group 12.
  CShiftRun(std::string sourceFolder, std::string destFolder, const CShiftFlags& flags);
  ~CShiftRun();
  CShiftRun(const CShiftRun&) = delete;
  CShiftRun& operator=(const CShiftRun&) = delete;

  // One step: one record number or one row of the group in progress, or one move between
  // groups and sub-steps. False once the run is over (done, stopped or failed).
  bool Step();
  // Ends the run: the group in progress is dropped unwritten and its source rows let go.
  void Stop();
  // Lets go of the destination's write lock: a group's write in progress is rolled back and
  // begins again at the next step. Nothing is lost.
  void Suspend();
  // The time a write step goes on for; 0 writes one part (a record, or 256 rows) a step (tests).
  void SetWriteStepMs(int ms) { m_writeStepMs = ms; }
  // True while a group's write holds the destination's write transaction between steps.
  bool Writing() const { return m_write != nullptr; }

  EShiftOutcome Outcome() const { return m_outcome; }
  int Group() const { return m_group; }
  int SubStep() const { return m_subStep; }
  // The step's text for the message field ("データ転送準備中！" before the first step).
  const std::string& Message() const { return m_message; }
  // 0..150, raised by every step and wrapping: an activity indicator, not a measure of work.
  int Activity() const { return m_activity; }
  // The groups written to the end, in order.
  const std::vector<int>& GroupsCopied() const { return m_copied; }
  // Why a failed run failed (the database's own words). A source that could not be read fails
  // the group being read, nothing of it written: kMsgSettingUnreadable naming the group
  // ("梁構造を読めません。"), the source's database file and why (SourceFailed). A damaged source
  // (a value not of its column's kind, a column of a table's first layout missing) fails so in
  // the first steps, which check the chosen groups' tables a part at a time: nothing is written.
  // A snapshot that cannot be made fails so too (kMsgSnapshotFailed, the temporary file and
  // why). The check reads the destination's tables that the groups write or number by (a group's
  // tables, the lines' numbering and the records of members' lines): damage there fails the run
  // before anything is written, kMsgSettingUnreadable naming "転送先の" and the group, the
  // destination's file and why (DestinationFailed).
  const std::string& FailureReason() const { return m_failure; }
  bool SourceFailed() const { return m_sourceFailed; }
  bool DestinationFailed() const { return m_destFailed; }
  // The folder of the source's snapshot while the run has one (empty before it is begun and once
  // the run is over).
  const std::string& SnapshotFolder() const { return m_snapshotFolder.Path(); }
  // True while a group holds source rows read for it (row-cursor and replace groups).
  bool CursorsOpen() const;

  const std::string& SourceFolder() const { return m_source; }
  const std::string& DestFolder() const { return m_dest; }

 private:
  void Fail(const std::string& reason);
  void NextGroup();
  // One step of the snapshot's making; false when it failed the run.
  bool SnapshotStep();
  // One step of the check; false when it failed the run.
  bool CheckStep();
  // Lets go of the source's read and removes the snapshot.
  void DropSnapshot();

  std::string m_source, m_dest;
  CShiftFlags m_flags{};
  int m_group = 0;
  int m_subStep = 0;
  // The snapshot: its folder (made at the first step), the copy in progress, the read
  // transaction on the source while it lasts, and whether it is complete.
  rbfs::CHeldTempFolder m_snapshotFolder;
  std::unique_ptr<CDatabaseCopy> m_snapshot;
  std::unique_ptr<CReadTransaction> m_sourceRead;
  bool m_snapshotMade = false;
  // The check before the first write: the groups checked, and in the group being checked its
  // table (the snapshot's, then the destination's) and the last row checked.
  int m_checked = 0;
  std::size_t m_checkTable = 0;
  std::int64_t m_checkAfter = 0;
  int m_activity = 0;
  std::string m_message = "データ転送準備中！";
  std::unique_ptr<CShiftGroup> m_current;
  std::unique_ptr<CTransaction> m_write;  // the group's write in progress
  bool m_writeDone = false;  // every row of m_write is written: the next step commits
  int m_writeStepMs = kWriteStepMs;
  std::vector<int> m_copied;
  CCopiedMembers m_members;  // the registrations copied by the groups written
  EShiftOutcome m_outcome = EShiftOutcome::Running;
  std::string m_failure;
  bool m_sourceFailed = false;
  bool m_destFailed = false;
};

// The failure of a snapshot that could not be made: "%s" = the temporary file, then why.
inline constexpr char kMsgSnapshotFailed[] = "転送元データの一時ファイルを作れません。\n%s\n%s";

// The closing message of a run stopped by the user ("転送はユーザーにより中断されました！") or
// failed (the failed write and its reason, or the source or destination that could not be read),
// each followed by the groups that were copied.
std::string ClosingText(const CShiftRun& run);

}  // namespace rbshift
