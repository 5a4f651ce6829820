#pragma once
// The take-off run as a step machine: each Step() call does one step and sets the next, so a
// window timer can drive it one step per tick while the window shows the progress text and bar
// and offers a cancel between steps.
//
// The run first holds the project's calculation marker (it waits while a member program's batch
// runs), reads the detail lines once in one read transaction, merging the equal bars of the
// lines that pass the search condition per member kind and floor (a cell), then visits the cells
// that hold rows: weighs the rows and chooses their stock lengths in memory. Only at its end
// does it take the write lock, for one short transaction that deletes the old results, stores
// the new ones in "[AmountResult]" with running record numbers and writes its progress and
// failure rows into "[LogData]". Up to then it holds no lock that keeps another program from
// writing, so a batch started meanwhile loses nothing, and a cancel (or the question before it)
// leaves the previous results as they were; so does a failed write. A write lock held by
// another program is waited for between steps (`Waiting()`), at most `kWriteWaitLimit`.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/takeoffsettings.h"
#include "takeoff/barmerge.h"
#include "common/db/searchcondition.h"
#include "takeoff/stocklength.h"
#include "takeoff/takeoffmasters.h"
#include "takeoff/takeoffstore.h"

// Member-kind code as the log rows carry it: codes below 1014 as they are, 2004..2008 as
// 1004..1008, every other code as 1014.
std::int32_t LogPartCode(std::int32_t partCode);

// What a run's end notice tells (`TakeoffEndMessage`); each count but the first is that of its
// log rows.
struct CTakeoffEndCounts {
  // Detail lines the search condition leaves out (no log row each: a condition may leave out
  // most of a project on purpose), counted by TallySearchCondition, whatever else is wrong with
  // them. Lines of a floor outside 0..50 are counted below instead.
  std::int64_t ConditionLeftOutLines = 0;
  // Detail lines left out as "集計対象外", by cause: a member kind that is not loaded, outside
  // the merged mode, of a line the condition passes ("（部位異常）"), of them those of a kind a
  // member program writes, which the top menu adds to the master at its start; a floor outside
  // 0..50, outside the merged mode always, in it where the condition leaves the line out
  // ("（階層異常）"); counts that are negative or pass 32 bits when added up, of a line the
  // condition passes ("（本数異常）").
  int NoKindLines = 0;
  int ProgramKindLines = 0;
  int NoFloorLines = 0;
  int BadCountLines = 0;
  int UnweighableRows = 0;  // result rows left out: "重量算出不能"
  // Result rows kept at weight 0 and logged as errors: "実重量異常" (a special size that has no
  // weight per metre).
  int ZeroWeightRows = 0;
  // Result rows whose lines carry a stock code that names no stock length of the table
  // ("定尺コード異常"): they get the ordinary choice.
  int BadStockCodeRows = 0;
  // Result rows without a stock length: "定尺設定不良", every kind of it. Of them:
  int NoStockLengthRows = 0;
  // rows of a grade and size of the masters without stock lengths in use
  // ("定尺設定不良（在庫認識）[... に使用する定尺がありません]"), which the materials-in-use
  // setting mends;
  int NoStockUseRows = 0;
  // rows whose size is not in the masters: a size code the masters lack
  // ("定尺設定不良（在庫認識）[... 径 999 はマスタにありません]") or a negative one
  // ("定尺設定不良（径異常）", or "（材種異常）" when the grade is negative too); they weigh
  // 0 kg, as their size has no weight per metre;
  int UnknownSizeRows = 0;
  // rows of a size of the masters whose grade is not in them (likewise "（在庫認識）" with the
  // code missing in the bracket, or "（材種異常）"); no setting of the stock lengths in use
  // mends these two kinds;
  int UnknownGradeRows = 0;
  // rows longer than the longest bar the stock choice cuts ("定尺設定不良（定尺超過）"): the
  // longest stock length, at most kMaxCutLength; no setting of the stock lengths in use mends
  // them: the bar is to be cut shorter (joints of the member, or the line in the fabrication
  // book);
  int OverlongRows = 0;
  // rows of length 0 ("定尺設定不良[... 長さが 0]") and of count 0 ("[... 本数が 0]"): they weigh
  // 0 kg;
  int ZeroLengthRows = 0;
  int ZeroCountRows = 0;
  // rows of more pieces than the stock choice cuts (kMaxStockPieces).
  int TooManyPiecesRows = 0;
  // Detail lines of count 0 merged into a result row that holds pieces of other lines of the
  // same bar ("本数異常[加工明細 登録番号 ... 本数が 0]"): they add nothing to it, and get the
  // advice a row of count 0 gets. A row of lines of count 0 alone is told among the rows above.
  int ZeroCountMergedLines = 0;
  std::int32_t LongestStock = 0;  // mm: the longest length of the stock-length table
  int LeftOutLines() const { return NoKindLines + NoFloorLines + BadCountLines; }
  bool operator==(const CTakeoffEndCounts&) const = default;
};

// The longest bar the stock choice cuts from `counts`' stock lengths (mm).
std::int32_t LongestCut(const CTakeoffEndCounts& counts);

// The bracket of a result row's stock log rows, naming the row so the lists find it: its number
// among the take-off results ("集計結果 No.n", the number the export list numbers it by when it
// shows every row), its length, and its grade and size as the lists name them ("SD345 D13"; a
// code the masters lack as "材種 1999" / "径 999"), then `cause` where it is given:
// "[集計結果 No.21 長さ 3000 SD345 径 999 はマスタにありません]".
std::string StockRowBracket(const CTakeoffMasters& masters, const CAmountDataRecord& row,
                            std::int32_t resultNo, const std::string& cause = {});
// The bracket of a row the run leaves out unweighed, which has no number among the results: the
// first detail line merged into it, by the number the fabrication book shows and finds it by,
// then the row's grade and size as StockRowBracket names them:
// "[加工明細 登録番号 000031 から SD345 D25]".
std::string LeftOutRowBracket(const CTakeoffMasters& masters, const CAmountDataRecord& row,
                              std::int32_t firstLineNo);
// The log text of a detail line of count 0 merged into the row `row` of the same bar that holds
// pieces: the line by its number, then the bar's length, grade and size as StockRowBracket names
// them: "本数異常[加工明細 登録番号 000031 長さ 3000 SD345 D25 本数が 0]".
std::string ZeroCountLineText(const CTakeoffMasters& masters, const CAmountDataRecord& row,
                              std::int32_t lineNo);

class CTakeoffRun {
 public:
  enum EState : int {
    kCheckArea = 0,
    kStart = 1,
    kLoadShapes = 2,
    kClearResults = 3,
    kCountLines = 4,
    kFirstCell = 5,
    kTestCell = 6,
    kMergeCell = 7,
    kAfterMerge = 8,
    kWeighCell = 9,
    kSaveCell = 10,
    kFreeCell = 11,
    kNextCell = 12,
    kFinish = 13,
    kDone = 14,
    kError = 99,
  };
  static constexpr int kCellKinds = 100;
  // How long one step waits for another program's write lock, and how long the run waits in all.
  static constexpr int kWriteWaitStepMs = 100;
  static constexpr std::chrono::seconds kWriteWaitLimit{120};
  static constexpr int kCellFloors = kFloorCount;  // floors 0..50

  // The masters, condition and store must outlive the run.
  CTakeoffRun(const CTakeoffMasters& masters, const CSearchCondition& condition,
              ITakeoffStore& store);
  // A run destroyed before its end is cancelled.
  ~CTakeoffRun();
  CTakeoffRun(const CTakeoffRun&) = delete;
  CTakeoffRun& operator=(const CTakeoffRun&) = delete;

  // Performs the step of the current state and sets the next state. Nothing once the run is
  // over.
  void Step();
  // Steps until the run is over (batch use and tests).
  void RunToEnd();
  // Stops the run: "[AmountResult]" keeps its previous rows (an open write transaction is rolled
  // back); the log rows of the steps so far are written. The marker is let go.
  void Cancel();

  bool IsOver() const { return m_counter > 1000 || m_counter < 0 || m_cancelled; }
  // The last step found the project held by another program (a batch holding the calculation
  // marker, or the write lock): the next step tries again, so a driver may pause first.
  bool Waiting() const { return m_waiting; }
  bool Failed() const { return m_state == kError; }
  bool Cancelled() const { return m_cancelled; }
  int State() const { return m_state; }
  // 0..1000 for the progress bar.
  int Progress() const { return m_bar; }
  const std::string& Text() const { return m_text; }
  // The database's message of the failure that led to the error step; for take-off modes that
  // cannot be read, kMsgSettingUnreadable (the run then ends at its first step, writing nothing).
  const std::string& ErrorMessage() const { return m_error; }
  const CAmountModeRecord& Modes() const { return m_modes; }
  std::int32_t NextRecordNo() const { return m_nextRcdNo; }
  // Result rows that should have had a stock length and got none, each with its row
  // "定尺設定不良..." in the log.
  int NoStockLengthRows() const { return m_end.NoStockLengthRows; }
  // Detail lines the run left out, each with its row "集計対象外..." in the log: outside the
  // merged mode lines of a member kind that is not loaded that the condition passes; lines of a floor outside 0..50 that
  // the mode or the condition does not take off; lines with a negative count or whose counts
  // pass 32 bits when merged.
  int LeftOutLines() const { return m_end.LeftOutLines(); }
  // Result rows (merged lines) the run left out because they cannot be weighed, each with its
  // row "重量算出不能..." in the log: a length outside 0..1,000 m, or a weight "[RealWeight]"
  // cannot hold. A row of weight 0 is kept ("実重量", "実重量異常").
  int UnweighableRows() const { return m_end.UnweighableRows; }
  // What the end notice counts.
  const CTakeoffEndCounts& EndCounts() const { return m_end; }

  // Called inside long steps every few thousand records so a window can repaint its text and bar.
  std::function<void()> OnProgress;
  // How long the run waits in all for another program's write lock before it fails.
  std::chrono::milliseconds WriteWaitLimit = kWriteWaitLimit;

 private:
  void Advance();
  void Tick();
  void SetText(std::string text);
  void Log(std::int32_t status, std::int32_t floor, std::int32_t partIndex,
           const std::string& document);
  void FlushLogs();
  void Fail(const std::string& document, const std::string& message);
  bool Merged() const { return m_modes.SortMode != 0; }
  std::string CellText(const char* format) const;

  void DoCheckArea();
  void DoLoadShapes();
  void DoClearResults();
  void DoCountLines();
  // The lines read are handled a batch at a time: first each line's cell, result row and hash
  // are found and its lookup slot asked for, then the batch is merged (and its refusals logged)
  // in the order of the lines, so the lookups of a batch come from memory together.
  enum ELineWhat : int { kLineOutsideCondition, kLineMerge, kLineNoKind, kLineNoFloor };
  struct CBatchLine {
    int What = kLineOutsideCondition;
    std::int32_t RcdNo = 0, FloorIndex = 0, PartCode = 0;
    size_t Cell = 0;
    std::uint32_t Hash = 0;
    CAmountDataRecord Row;
  };
  static constexpr size_t kBatchLines = 16;
  // The row of a line to merge into `cell`; `modeFlag`: the line's member kind is marked to be
  // taken off one floor lower. Until the row is weighed its "[RealWeight]", which the merge
  // neither compares nor adds up, holds the number of the first line merged into it, so a row
  // left out unweighed names a line the fabrication book finds.
  void FormRow(CBatchLine& b, size_t cell, const CAmountDataRecord& formed, bool modeFlag);
  void MergeBatch();
  // Logs and counts the lines of count 0 merged into a row that holds pieces once every line is
  // merged (ZeroCountMergedLines).
  void TellZeroCountLines();
  struct CZeroCountLine {
    const CAmountDataRecord* Row;  // the row it went into
    std::int32_t RcdNo, FloorIndex, PartCode;
  };
  std::vector<CZeroCountLine> m_zeroCountLines;  // in the order they were read
  CBarMerger::CPieces& Pieces();  // the rows of the cell at work (none yet: empty)
  void DoTestCell();
  void DoMergeCell();
  void DoWeighCell();
  void DoSaveCell();
  void DoNextCell();
  void DoFinish();
  void WriteResults();
  // `resultNo`: the number the row is stored under, named by its log rows.
  void ChooseStock(CAmountDataRecord& row, std::int32_t resultNo);
  // The stock-length flags in use for a grade and size, or null when the grid has none.
  const std::int32_t* StockFlags(std::int32_t matrialCode, std::int32_t sizeCode);
  struct CStockFlagsMemo {
    bool Known = false;
    bool Found = false;
    std::int32_t MatrialCode = 0, SizeCode = 0;
    std::array<std::int32_t, kStockSlots> Flags{};
  };
  // Frees every row of the run (cells, the cell at work, the weighed results) and their storage.
  void FreeRows();
  void EndOfRun();

  const CTakeoffMasters& m_masters;
  const CSearchCondition& m_condition;
  ITakeoffStore& m_store;
  CSearchScope m_scope;

  int m_state = kCheckArea;
  int m_counter = 0;
  int m_bar = 0;
  std::string m_text = "集計の準備中！";
  std::string m_error;
  bool m_cancelled = false;
  long m_tick = 0;
  CTakeoffEndCounts m_end;

  int m_kind = 0;
  int m_floor = 0;
  CAmountModeRecord m_modes;
  std::int32_t m_nextRcdNo = 1;
  CShapeFolding m_folding;
  CStockLengthChooser m_chooser;
  // The storage of every merged row of the run and of the cells' lookups (declared before the
  // rows, so it outlives them).
  CRowBlocks m_rowBlocks;
  // The merged rows of each cell (member-kind index, floor index), built while the lines are
  // read; in the merged mode every row is in cell (0, 0). Empty cells hold none.
  std::vector<std::unique_ptr<CBarMerger>> m_cells;
  std::unique_ptr<CBarMerger> m_rows;  // the rows of the cell being weighed and stored
  // The rows of every cell weighed so far, in the merger's pieces, in the order they are
  // stored.
  std::vector<CRowPiece> m_results;
  std::array<CStockFlagsMemo, 64> m_stockFlags;  // by grade and size, filled as rows ask
  std::array<CBatchLine, kBatchLines> m_batch;
  size_t m_batchSize = 0;
  // The log rows of the run, written with its results (or when it ends otherwise).
  std::vector<CLogEntry> m_pendingLogs;
  bool m_markerHeld = false;
  bool m_waiting = false;
  bool m_finishing = false;  // the last step has begun: its log row is written, cells freed
  std::chrono::steady_clock::time_point m_writeWaitSince;
};

// The notice at the end of a run: "集計作業終了！"; how many lines the search condition left out
// and where it is set; when lines or rows were left out, kept at weight 0 as errors or given
// another stock length than their lines name, how many of each, each cause of a left-out line
// with its own advice (a kind the top menu adds to the master, or one to mend in the
// fabrication book; a floor outside 0..50 and how the book's search lists such lines; counts to
// mend), lines of count 0 merged into a bar of pieces (to mend), what an unweighable row is and
// how its log row names it, rows of a special size without a unit weight (to mend), and where the
// log shows them;
// when rows got no stock length, how many, and each cause with its own advice: rows longer than
// the longest bar the stock choice cuts (naming the longest stock length, or the cut length where
// that is shorter; cut the bar shorter), rows with a size or grade not in the masters (each its
// own: recalculate, or the book's 径 or 規格 again; no size weighs 0 kg), rows of length 0 or count 0
// (they weigh 0 kg) and rows of too many pieces (recalculate or mend the lines), and, for those
// without stock lengths in use, where these are set.
std::string TakeoffEndMessage(const CTakeoffEndCounts& counts);
