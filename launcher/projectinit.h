#pragma once
// Project initialisation: a full initialisation replaces the project database by the
// installation's template "MDB/QVCONST.MDB"; a partial one empties chosen groups of tables
// (sections, structures, calculation results, take-off results, operation log) and leaves the
// project header and settings alone. The initialisation dialog gathers the choice and calls
// RunProjectInitialize; the steps below it are separate so that they can be used and tested on
// their own. Messages, the wait cursor and the progress popup go through rbui::Ui().
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/db/loggedmembers.h"
#include "common/db/schema.h"

class CDbConnection;

namespace rbinit {

enum EInitMode { kInitFull = 0, kInitPartial = 1 };

// The five table groups of the partial initialisation, in the dialog's order.
enum EInitGroup {
  kGroupSection = 0,     // "断面初期化"
  kGroupStructure = 1,   // "構造初期化"
  kGroupCalcResult = 2,  // "計算結果初期化"
  kGroupTakeOff = 3,     // "集計結果初期化"
  kGroupLog = 4,         // "動作記録初期化"
  kGroupCount = 5
};

// One step of a group: the progress messages shown before it and the tables it empties
// (`common/db/datatables.h` for the sections and registrations), all in one transaction; with
// `emptyTogether`, what empties the step's tables with what belongs to them (the lines with
// their numbering and hand marks: `DeleteEveryLine`). With `program`, its tables are that member
// program's registrations (the first) and their entries, and the same transaction releases the
// records naming the registrations' lines (`ReleaseProgramRecords`), so the lines stay, found by
// key, and no registration made later takes them. Any failure (a table missing or damaged, a
// refusal of the database, a full disk, the commit) leaves the whole step as it was: every table
// of it with its rows, every record of the program; the other steps are still emptied.
struct CInitStep {
  std::vector<std::string> messages;
  std::vector<RecordsetFactory> tables;
  void (*emptyTogether)(CDbConnection&) = nullptr;
  std::optional<EMemberProgram> program{};
};

// The steps of a group.
const std::vector<CInitStep>& InitGroupSteps(int group);

enum class EInitResult {
  NotRun,     // nothing chosen, or the question was not answered Yes
  Completed,  // "初期化が終了しました。" was shown
  Failed,     // the failure was shown; see the message for what failed
};

// Replaces the project database "QVCONST.MDB" of projectFolder with the template of
// programFolder through the database backup, so that programs that have it open see either the
// old or the new content. False, with the project database unchanged, when the template is
// missing or the project database is in use and cannot be replaced.
bool InitializeFull(const std::string& programFolder, const std::string& projectFolder);

// A step that could not be emptied and was left whole as it was: its tables ("[SingleGirder]",
// ...) and why, naming the table whose emptying failed (kMsgInitTableFault, with
// rbdb::DatabaseFaultReason's words).
struct CInitFailure {
  std::vector<std::string> tables;
  std::string reason;
};
inline constexpr char kMsgInitKept[] = "元のままの表：%s";
inline constexpr char kMsgInitTableFault[] = "%s を空にできません：%s";

// Empties the tables of every ticked group (targets indexed by EInitGroup), step by step, showing
// each step's messages in `progress` when there is one. Returns the steps that could not be
// emptied, each left as it was.
std::vector<CInitFailure> InitializePartial(const std::string& projectFolder,
                                           const std::array<int, kGroupCount>& targets,
                                           bool showProgress = true);

// The failure message of a partial initialisation: "初期化に失敗しました。", then for each step
// left as it was its tables (kMsgInitKept) and why.
std::string InitFailureText(const std::vector<CInitFailure>& failed);

// The initialisation run of the dialog's execute button: checks the choice ("選択が不十分です。"
// when a partial initialisation has no group ticked), asks "初期化を実行しますか？", runs it and
// reports the outcome. After a full initialisation that returns Completed, the caller marks the
// project header for re-reading (the top menu then shows the template's header).
EInitResult RunProjectInitialize(const std::string& programFolder,
                                 const std::string& projectFolder, int mode,
                                 const std::array<int, kGroupCount>& targets);

}  // namespace rbinit
