#pragma once
// The batch calculation of a member program: every chosen registration is calculated, its
// fabrication lines replace those "[ProcData]" holds of it and "[LogData]" rows tell how it
// went. The launcher's calculation run starts the program with an argument for it; the
// registration list offers it as "一括計算". The program gives its step (which registrations,
// how one is read and calculated); the loop, the progress popup, the log rows and the grouped
// writes are shared (`RunMemberBatch`).
//
// The project database is resolved once. The progress popup and every other window call stay
// on the calling thread; only the database writes may run on a thread of their own (see
// `CalculatesApart`). The members are written unit by unit (a member alone, or the members
// sharing stored lines), each unit in one savepoint; the units are committed in groups
// (`CBatchTransaction`, a unit counting as one of its members: every 1,000 units or 250 ms, and
// at the end), so a batch killed midway leaves whole units, each member with its log row.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/db/batchreport.h"
#include "common/db/loggedmembers.h"
#include "common/db/dbfault.h"
#include "common/db/database.h"
#include "common/rebar/memberlines.h"
#include "common/rebar/plausible.h"
#include "common/rebar/procdatarecord.h"
#include "members/common/batchmarker.h"

class CDbConnection;

// Log texts of a member ("%d" = its registration number).
inline constexpr char kMemberLogCalcDone[] = "計算終了[%d]";
inline constexpr char kMemberLogNoLines[] = "明細生成不能[%d]";
inline constexpr char kMemberLogCalcFailed[] = "計算失敗[%d]";
// The reason of a member failed because settings it needs have no row (the batch's first row
// names the tables).
inline constexpr char kMemberLogNoSettings[] = "設定未登録";
inline constexpr char kMsgBatchAsk[] = "一括計算しますか？";
inline constexpr char kMemberLogNotRead[] = "一括計算中止：登録データを読めません";
inline constexpr char kMemberLogLinesUnreadable[] = "一括計算中止：計算結果（加工明細）を読めません";
inline constexpr char kMemberLogNothing[] = "一括計算：計算する登録データがありません";
// A member calculated whole that is not saved because a member sharing its stored lines failed
// is logged with kMemberLogUnitFailed, or kMemberLogUnreadShares where that member's
// registration could not be read (common/db/loggedmembers.h).
// The reason of a member that joined a unit but whose registration is gone.
inline constexpr char kMemberLogGone[] = "登録データがありません";
// Added to the replace question when members not chosen share lines with chosen ones ("%d" =
// how many): they are calculated with them.
inline constexpr char kMsgReplaceWithSharing[] =
    "（明細を共有する登録データ %d 件も一緒に計算して置き換えます）";
// The end message's first line when the batch stopped on a full disk ("%s" = the database
// file, "%d" = the members not calculated).
inline constexpr char kMsgBatchDiskFull[] =
    "ディスクの空き容量が足りないため、一括計算を中止しました（%s）。\n"
    "計算していない部材が %d 件あります。空き容量を確保してから、もう一度計算してください。";
// The same when the project's file or folder was gone or could not be written ("%s" = the
// database file, then why: `rbdb::DatabaseFaultBrief`, read-only "ファイルに書き込めません（読み
// 取り専用）。").
inline constexpr char kMsgBatchUnwritable[] =
    "プロジェクトのデータベースに書き込めないため、一括計算を中止しました（%s）。\n%s\n"
    "計算していない部材が %d 件あります。プロジェクトのフォルダがあり書き込めることを確かめてから、"
    "もう一度計算してください。";
// The same when a member's lines would be numbered past the largest number a line can hold
// ("%s" = RcdNoUsedUpReason(), "%d" = the members not calculated, then kMsgRcdNoStartAgain):
// that member's lines were not written, those saved before it are kept.
inline constexpr char kMsgBatchNumbersUsedUp[] =
    "%s一括計算を中止しました。\n計算していない部材が %d 件あります。\n%s";
// The reason after the text of a member's row when its calculation gave no line and the step
// knows no more, and when it gave none because it failed.
inline constexpr char kMemberNoLinesReason[] = "（配筋される鉄筋がありません）";
inline constexpr char kMemberNoLinesAfterFailure[] = "（計算失敗のため）";
// The same when the stored lines the batch was to replace could not be read ("%s" = why,
// `rbdb::DatabaseFaultBrief`; "%d" = the members not calculated; "%s" = what to do,
// `rbdb::ReadStopAdvice`): nothing was calculated, so no line is doubled.
inline constexpr char kMsgBatchLinesUnreadable[] =
    "計算結果（加工明細）を読めないため、一括計算を中止しました。\n%s\n"
    "計算していない部材が %d 件あります。%s";
// The same when the run log's numbers cannot be read (a damaged "[LogNo]"): no row could be
// numbered after them, so nothing is calculated.
inline constexpr char kMsgBatchLogUnreadable[] =
    "動作記録の番号を読めないため、一括計算を中止しました。\n%s\n"
    "計算していない部材が %d 件あります。%s";
// A batch stops before its first member when the project's database is read-only: the end
// message names the file (kMsgBatchUnwritable) with why, as the file system says of the file and
// its folder (kReasonFileNotWritable, kReasonFileNotPermitted, ...). A batch that stops later
// writes nothing more: the members it calculated ahead are counted as not calculated.
// The end message's last line when log rows could not be written ("%s" = why), and after it
// when members failed: their reasons are given in the message itself.
inline constexpr char kMsgBatchLogNotWritten[] = "動作記録を書き込めませんでした。%s";
inline constexpr char kMsgBatchReasonsHere[] = "計算できなかった原因を部材名の後に示しました。";

// A batch's sections by mark and floor: many members share one, so each is found, and checked,
// once for all of them. `Found` is what the step keeps of a section found.
template <class Found>
class CSectionsByMark {
 public:
  struct CEntry {
    std::optional<Found> Section;  // none: no section for the mark on that floor
    std::string Fault;             // the check of a section found; empty when it may be used
  };
  // The entry of `mark` on `floor`; at its first member `find()` (an optional Found) looks it up
  // and `check(found)` checks it.
  template <class Find, class Check>
  const CEntry& Get(const std::string& mark, std::int32_t floor, Find find, Check check) {
    auto key = std::make_pair(mark, floor);
    auto known = m_entries.find(key);
    if (known == m_entries.end()) {
      CEntry entry;
      entry.Section = find();
      if (entry.Section) entry.Fault = check(*entry.Section);
      known = m_entries.emplace(std::move(key), std::move(entry)).first;
    }
    return known->second;
  }
  void Clear() { m_entries.clear(); }

 private:
  std::map<std::pair<std::string, std::int32_t>, CEntry> m_entries;
};

// Reads every row of a registration table (`Recordset`, whose GetRecord fills a `Record`) in
// number order into `rows`, from which each member is calculated: every row is kept, since a
// member sharing stored lines with a chosen one is calculated with it. Returns the numbers
// `chosen(n)` takes, in order. A row holding a damaged value is kept too and its damage noted
// in `damage` under its number, which fails that member alone (`IMemberBatchStep::Damage`).
// Raises CDBException, and CDamagedDataException for a damaged "[RcdNo]", whose member cannot
// be named.
template <class Recordset, class Record, class Chosen>
std::vector<std::int32_t> ReadRegistrations(const std::shared_ptr<CDbConnection>& db,
                                            std::map<std::int32_t, Record>& rows,
                                            const Chosen& chosen, CDamageByMember& damage) {
  std::vector<std::int32_t> numbers;
  rows.clear();
  Recordset rs;
  rs.UseConnection(db);
  rs.m_strSort = "[RcdNo]";
  auto take = [&] {
    Record row;
    rs.GetRecord(&row);
    const std::int32_t n = row.RcdNo;
    rows[n] = std::move(row);
    if (chosen(n)) numbers.push_back(n);
    return n;
  };
  rs.ScanRows([&] { take(); }, {"[RcdNo]"},
              [&](const CDamagedDataException& e) { damage.Note(take(), e); });
  return numbers;
}

// One program's part of the batch.
class IMemberBatchStep {
 public:
  virtual ~IMemberBatchStep() = default;
  // The numbers of the registrations to calculate, in order. Raises CDBException.
  virtual std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) = 0;
  // Called once when ChooseMembers chose at least one member, before anything else of them: the
  // step sets up what only their calculation needs (its engine, the tables and settings its
  // program leaves out of a batch's start-up, `CMemberApp::ReadMemberContext`), so a batch
  // without members never pays for it. A failure counts as registrations that cannot be read.
  // Raises CDBException.
  virtual void MembersChosen(const std::shared_ptr<CDbConnection>& db) { (void)db; }
  // How "[ProcData]" stores the lines of every registered member, chosen or not, by number
  // (`CMemberLinesKey`); called after ChooseMembers. Empty: the batch adds its lines, never
  // replacing stored ones. A member whose key reads damaged and whose rows `Damage` names (it
  // fails) has `UnreadLinesKey`, so its records keep its lines. Raises CDBException.
  virtual std::map<std::int32_t, CMemberLinesKey> LinesKeys(
      const std::shared_ptr<CDbConnection>& db) {
    (void)db;
    return {};
  }
  // Reads registration n: a chosen one, or any other registered one (a member sharing stored
  // lines with a chosen one is calculated with it). Raises CDBException, or std::out_of_range
  // for a number not registered.
  virtual void Load(const std::shared_ptr<CDbConnection>& db, std::int32_t n) = 0;
  // The floor and member kind the loaded registration's log rows carry.
  virtual std::int32_t LogFloor() const = 0;
  virtual std::int32_t LogPartCode() const = 0;
  // What the loaded registration needs before its calculation (the footing program: its
  // section). False passes over it with one error row (1002) of the text `logFormat` gives
  // ("%d" = its number): no calculation and no further row. Raises CDBException.
  virtual bool Prepare(const std::shared_ptr<CDbConnection>& db, std::string& logFormat) {
    (void)db;
    (void)logFormat;
    return true;
  }
  // The loaded registration as the end message names one that failed: its floor and mark
  // (`MemberDisplayName`); empty: its number.
  virtual std::string MemberName() const { return {}; }
  // The log text of the loaded registration when it gives no line ("%d" = its number; a "%" of
  // its own doubled); empty: the batch's text (CMemberBatchTexts::NoLinesLog).
  virtual std::string NoLinesLog() const { return {}; }
  // Why the calculated registration gave no line, written after that text; empty: the batch's
  // kMemberNoLinesReason.
  virtual std::string NoLinesReason() const { return {}; }
  // What the "計算終了" row of the calculated registration adds after its text: the bars its
  // values lay none of (`BarsNotLaidLogText`), although other lines came out; empty when none.
  virtual std::string DoneNote() const { return {}; }
  // Whether the loaded registration's values lie within their plausible ranges
  // (`common/rebar/plausible.h`). False fails the member before its calculation, logged as
  // "計算失敗[n]" followed by the reason in `why`. Runs after Prepare. Raises CDBException.
  virtual bool CheckInput(const std::shared_ptr<CDbConnection>& db, std::string& why) {
    (void)db;
    (void)why;
    return true;
  }
  // Calculates the loaded registration into `lines` (emptied before) with finished codes. False
  // when it could not be calculated, with the cause in `why`. Raises CDBException.
  virtual bool Calculate(const std::shared_ptr<CDbConnection>& db, CProcDataArray& lines,
                         std::string& why) = 0;

  // Why the calculated lines may not be stored (`CheckFabLines`), in the step's own words where
  // it knows more than the lines show; empty when they may. An override must still refuse what
  // CheckFabLines refuses: the batch saves the lines it lets through without checking them again.
  virtual std::string LinesFault(const CProcDataArray& lines) const { return CheckFabLines(lines); }

  // True when Load, Prepare and Calculate use nothing of the project database (the column
  // program reads every run in ChooseMembers) and its members are large enough to gain from
  // being saved apart: they are given no connection then, and each member is saved on a thread
  // of its own while the next ones are calculated.
  virtual bool CalculatesApart() const { return false; }

  // Set by the batch while it runs: shows a further progress text of the step's own (the girder
  // program's "計算結果補正中" between its calculation and the save).
  std::function<void(const std::string&)> OnStage;

  // The damage the step found in members' own rows as it read its tables once for every member
  // (ChooseMembers, MembersChosen: a registration, its entries or openings; a section is told
  // by the members that use it, as their Prepare or CheckInput reads it): each such member fails
  // with it before Load, "計算失敗[n]" naming the table, the column and the row, and the other
  // members are calculated as usual. Damage of what every member shares (settings, floors) still
  // fails them all.
  CDamageByMember Damage;
};

// What differs between the programs' batches: texts, and the girder program's own rules.
struct CMemberBatchTexts {
  std::string Program;  // the program's name, for the messages on standard error
  std::string Title;    // title line of the progress popup ("基礎柱構造計算")
  // The popup's first message, and the one shown once the registrations are chosen (none when
  // empty).
  std::string OpeningMessage = "計算中．．．";
  std::string ChosenMessage{};
  // A line under the interactive question (kMsgBatchAsk): the range the batch is limited to
  // (`BatchAskNote`); none when empty.
  std::string AskNote{};
  // The progress message while the registrations are chosen (none when empty).
  std::string ChooseMessage{};
  // The progress messages of one member ("%d" = its number): read, Prepare (none when empty),
  // calculation, save.
  std::string ReadMessage = "計算中．．．読み込み中[%d]";
  std::string PrepareMessage{};
  std::string CalcMessage = "計算中．．．計算中[%d]";
  std::string SaveMessage = "計算中．．．計算結果保存中[%d]";
  // The log text of a member without a line, and whether a member whose calculation failed is
  // logged so as well (the member programs do; the girder program logs its failure only).
  std::string NoLinesLog = kMemberLogNoLines;
  bool NoLinesAfterFailure = true;
  // Shown while a begin or commit waits for another program's write ("%d" = the attempt; none
  // when empty).
  std::string BusyMessage{};
  // How long a batch without a window waits for another batch of the program on the project.
  std::chrono::milliseconds WaitLimit = kBatchMarkerWaitLimit;
  // Not empty when settings the members need have no row (EmptySettingsLogText): the batch logs
  // it once (1002) and fails every member without calculating it.
  std::string EmptySettingsLog{};
  // A setting the members use as a length or multiple found below 0 (FindNegativeSetting,
  // named), asked once the step's MembersChosen has run: when it gives a text, every member read
  // fails with it as its reason, before the step's CheckInput, and none is calculated. Not asked
  // when no member is chosen.
  std::function<std::string()> UnusableSetting{};
  // What every member needs that the program could not read (a setting, the girder sections:
  // `CMemberApp::UnreadableContext`), in words naming it, its table and column and the file;
  // empty when all of it was read. A text refuses the batch before it asks anything: no row is
  // written and the stored lines stay (`EWriteStop::Refused`, the text as the stop's reason).
  // A window's batch asks it before its first question and tells it in one error box
  // (kMsgBatchRefused); a batch without a window, which reads what only members need once it
  // has chosen one, asks it after the step's MembersChosen, and only then.
  std::function<std::string()> Unreadable{};
  // A batch without a window asked only whether it could go on to its members
  // (`CMemberCommandLine::Check`): it runs the batch's read phase, the one list of reads the
  // batch itself runs before its first write (its registrations, Unreadable, the log's last
  // number, the stored lines' keys, the largest number given and the units), less what the check
  // says 初期化 empties first (the log; every line; the program's own lines and records,
  // `EProgramLines::Emptied`), and ends with the batch's result at the first stop, holding no
  // batch marker, asking nothing and writing nothing.
  CBatchCheck Check{};
};

struct CMemberBatchResult {
  bool MembersRead = false;  // the registrations could be read
  bool Asked = true;         // interactive only: false when the question was answered No
  int Calculated = 0;        // members whose lines were saved
  int WithoutLines = 0;      // members without a line (also after a failed calculation)
  int Failed = 0;            // members not read, not calculated or not saved
  int PassedOver = 0;        // members the step's Prepare passed over
  int NotSaved = 0;          // of the failed, members calculated whose lines could not be kept
  int LogRowsLost = 0;       // failure log rows that could not be written
  std::string LogFault;      // why the first of them could not be
  // Not None when the batch stopped because no later write could succeed (a full disk, a
  // project gone or unwritable, the lines' numbers used up): why (`rbdb::DatabaseFaultBrief`)
  // and the file; NotCalculated members were not calculated after it.
  EWriteStop Stop = EWriteStop::None;
  std::string StopReason, StopFile;
  // With Stop LinesUnreadable: it was the run log's numbers that could not be read.
  bool LogNumbersUnreadable = false;
  // The kind of the read fault of a stop on lines it could not read, which decides the advice.
  rbdb::EFaultKind StopKind = rbdb::EFaultKind::Other;
  int NotCalculated = 0;
  // Of NotCalculated and NotSaved, the members no log row names: the calculation run counts
  // these (`CBatchStopReport`) and names the others from their rows, so none is told twice.
  int UnloggedNotCalculated = 0;
  int UnloggedNotSaved = 0;
  std::int32_t LastRcdNo = 0;  // the last "[ProcData]" number written
  int ReplacedLines = 0;       // stored lines of the units deleted with their new ones
  // The members that failed, were passed over or gave no line, each once in member order, as
  // the step names them (`MemberName`), followed by kMemberKeptLines when they kept lines that
  // were to be replaced.
  std::vector<std::string> FailedMembers;
  std::vector<std::string> FailedReasons;  // each one's first log text, by FailedMembers
  // Why the registrations could not be read (MembersRead false), on StopFile.
  std::string Error;
};

// A member as the end message names it (`MemberIdentityText`): the display name of its floor,
// its mark, registration n as `program`'s list shows its number, and its reference position, so
// two members of one mark on one floor are told apart.
class CMasterStore;
std::string MemberDisplayName(const CMasterStore& masters, EMemberProgram program,
                              std::int32_t n, std::int32_t floor, const std::string& mark,
                              const std::string& position);

// The error box of a window's batch that refuses (`CMemberBatchTexts::Unreadable`; "%s" = what
// could not be read).
inline constexpr char kMsgBatchRefused[] =
    "部材の計算に使うデータを読めないため、一括計算しません（保存されている明細は変更していません）。\n%s";

// The message shown instead of "計算は終了しました。" when the registrations could not be read
// ("%s" = the reason).
inline constexpr char kMsgBatchNotRead[] = "登録データを読めないため計算できませんでした。\n%s";

// The exit status of a batch run without a window: EXIT_FAILURE when the registrations could
// not be read (or the wait for another batch was given up), rbapp::kExitNotSaved when members'
// lines or failure rows could not be written or the batch stopped (standard error says how many
// of each), else 0.
// Members that failed and were logged are no failure of the run: the launcher's run goes on.
// How the batch ended goes to the calculation run that started it (`SendBatchStopReport`).
int MemberBatchExitStatus(const std::string& program, const CMemberBatchResult& result);

// The end message of an interactive batch that did not end plainly: why it stopped, the
// members that failed (`BatchEndMessage`), a member held back for another's failure followed by
// why (`HeldBackNameNote`, as the calculation run names it), and where the log could not be
// written, each member's reason instead of the log's place.
std::string MemberBatchEndMessage(const CMemberBatchResult& result);

// The batch over the project of `projectFolder`; `lines` is the program's result array, empty
// again afterwards.
//
// Asking: in batch mode nothing is asked and no message shown. Interactively the user confirms
// first and is told at the end (`MemberBatchEndMessage`, or kMsgBatchNotRead); where
// "[ProcData]" holds lines of the chosen members (`LinesKeys`, `FindMemberUnits`) the user is
// asked whether to replace them (kMsgReplaceLinesAsk, kMsgReplaceWithSharing): No adds the new
// lines member by member.
//
// Replacing (batch mode, or Yes): members claiming a stored line equally form one unit, with
// the members not chosen that share lines with them. A unit's stored lines, those found at the
// start and those stored since by another program (looked at in the group's write transaction
// before the unit's savepoint), each looked at again by the unit's keys, are deleted in the
// savepoint that saves its members' new lines: a unit is replaced whole or not at all. A unit
// one of whose members gives no line keeps its lines, each member named so (kMemberKeptLines,
// kMemberLogUnitFailed, or kMemberLogUnreadShares where a member of the unit could not be read
// and its key claims every line of its kinds found by key); a unit whose records name no stored
// line and that has no line found by key keeps none, and saves the members that gave lines.
// Lines no member claims stay.
//
// Log rows: kMemberLogNotRead followed by why (`rbdb::DatabaseFaultBrief`) when the registrations
// cannot be read; kMemberLogNothing (also on
// standard error) when none is chosen. Per member: the step's own row (1002) when its Prepare
// passes over it; "計算失敗[n]" (1002) when it cannot be read, prepared, calculated or saved,
// followed by its reason (`CheckInput`, `LinesFault`, the calculation's own, "設定未登録", a
// database error "データベースエラー: ..." or a save "保存できません: ...", told in the shared
// wording of `rbdb::DatabaseFaultText`, the engine's message on standard error); then, when it
// gave no line, "明細生成不能[n]" (1002) with its reason;
// otherwise its lines and "計算終了[n]" (1000) with `DoneNote`.
//
// Failures: a group SQLite took back by itself, or whose commit failed, ends there: its saved
// members are failed, their rows written again, and the batch goes on in a new group. A write
// that fails because the disk is full or the project's file or folder is gone or unwritable
// (`WriteStopOf`, by SQLite's result code), or a save whose lines would be numbered past the
// largest number a line can hold, stops the batch before its next unit (kMsgBatchDiskFull,
// kMsgBatchUnwritable, kMsgBatchNumbersUsedUp); what was written before it is committed.
CMemberBatchResult RunMemberBatch(const std::string& projectFolder, IMemberBatchStep& step,
                                  const CMemberBatchTexts& texts, CProcDataArray& lines,
                                  bool batchMode);

// A member's log text: `format` ("%d" = its number) followed by its mark as names are shown
// (`ShownName`), a "%" of the mark doubled so that the mark is written as it is.
std::string MemberLogFormat(const char* format, const std::string& mark);
