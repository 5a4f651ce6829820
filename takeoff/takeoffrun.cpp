#include "takeoff/takeoffrun.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>
#include <thread>
#include <utility>

#include <sqlite3.h>

#include "common/db/batchreport.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/projectlock.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "takeoff/amountweight.h"

namespace {

constexpr int kProgressEvery = 4096;  // records between repaints inside a step
constexpr size_t kWritePiece = 1024;  // result rows handed to the store at once
constexpr size_t kBlocksAhead = 8;     // storage blocks prepared ahead while the lines are read

bool GetsNoStockLength(const CAmountDataRecord& r) {
  if (r.MatrialTypeIndex != 0 || r.SizeCode >= 2001) return true;
  switch (r.TypeCode) {
    case 1101:  // spirals and the other shapes that are not cut from stock
    case 5071:
    case 9971:
    case 9981:
      return true;
    default:
      return false;
  }
}

void ClearStock(CAmountDataRecord& r) {
  r.StandardLengthCodeA = -1;
  r.StandardCutA = 0;
  r.StandardPieceA = 0;
  r.StandardLengthCodeB = -1;
  r.StandardCutB = 0;
  r.StandardPieceB = 0;
}

void TakeChoice(CAmountDataRecord& r, const CStockChoice& c) {
  r.StandardLengthCodeA = c.IndexA;
  r.StandardCutA = c.PiecesA;
  r.StandardPieceA = c.BarsA;
  r.StandardLengthCodeB = c.IndexB;
  r.StandardCutB = c.PiecesB;
  r.StandardPieceB = c.BarsB;
}

}  // namespace

std::int32_t LogPartCode(std::int32_t partCode) {
  if (partCode < 1014) return partCode;
  if (partCode >= 2004 && partCode <= 2008) return partCode - 1000;
  return 1014;
}

CTakeoffRun::CTakeoffRun(const CTakeoffMasters& masters, const CSearchCondition& condition,
                         ITakeoffStore& store)
    : m_masters(masters), m_condition(condition), m_store(store) {
  m_scope.FloorCount = masters.FloorCount;
  m_scope.Parts = &masters.Parts;
  m_chooser.SetStockLengths(masters.Stock);
  m_end.LongestStock = masters.Stock.Longest();
}

CTakeoffRun::~CTakeoffRun() {
  if (!IsOver()) Cancel();
}

void CTakeoffRun::Cancel() {
  if (IsOver()) return;
  m_cancelled = true;
  try {
    m_store.Rollback();
  } catch (const std::exception&) {
    // The transaction is gone either way; the previous results are what the file holds.
  }
  FlushLogs();
  FreeRows();
  EndOfRun();
}

void CTakeoffRun::EndOfRun() {
  m_waiting = false;
  if (!m_markerHeld) return;
  m_store.ReleaseMarker();
  m_markerHeld = false;
}

void CTakeoffRun::RunToEnd() {
  while (!IsOver()) {
    Step();
    if (m_waiting && m_state == kCheckArea) std::this_thread::sleep_for(rbdb::kLockPoll);
  }
}

void CTakeoffRun::Advance() { m_counter = m_counter >= 1000 ? 0 : m_counter + 1; }

void CTakeoffRun::Tick() {
  Advance();
  m_bar = m_counter;
  if (OnProgress && (++m_tick % kProgressEvery) == 0) OnProgress();
}

void CTakeoffRun::SetText(std::string text) { m_text = std::move(text); }

std::string CTakeoffRun::CellText(const char* format) const {
  return rbtext::Format(format, m_kind, m_floor);
}

void CTakeoffRun::Log(std::int32_t status, std::int32_t floor, std::int32_t partIndex,
                      const std::string& document) {
  CLogEntry e;
  e.Movement = kLogMoveTakeOff;
  e.ObjectIndex = kLogObjTakeOff;
  e.StatusCode = status;
  e.Floor = floor;
  e.PartIndex = partIndex;
  e.Document = document;
  // The rows wait for the run's write at its end (or for its failure or cancel): a row written
  // at once would take the write lock in the middle of the run.
  m_pendingLogs.push_back(std::move(e));
}

void CTakeoffRun::FlushLogs() {
  std::vector<CLogEntry> logs;
  logs.swap(m_pendingLogs);
  try {
    m_store.AppendLogs(logs);
  } catch (const std::exception&) {
    // The log is a record of the run, not part of it: rows that cannot be written do not stop
    // the take-off.
  }
}

void CTakeoffRun::Fail(const std::string& document, const std::string& message) {
  m_error = message;
  try {
    m_store.Rollback();
  } catch (const std::exception&) {
  }
  Log(kLogStatusError, -1, 1000, document);
  FlushLogs();
  m_state = kError;
  m_waiting = false;
}

void CTakeoffRun::Step() {
  if (IsOver()) return;
  const int state = m_state;
  try {
    switch (state) {
      case kCheckArea:
        DoCheckArea();
        break;
      case kStart:
        m_state = kLoadShapes;
        Advance();
        SetText("集計フォルダの設定中");
        Log(kLogStatusNormal, -1, 1000, "集計開始");
        break;
      case kLoadShapes:
        DoLoadShapes();
        break;
      case kClearResults:
        DoClearResults();
        break;
      case kCountLines:
        DoCountLines();
        break;
      case kFirstCell:
        m_state = kTestCell;
        Advance();
        m_kind = 0;
        m_floor = 0;
        break;
      case kTestCell:
        DoTestCell();
        break;
      case kMergeCell:
        DoMergeCell();
        break;
      case kAfterMerge:
        m_state = kWeighCell;
        Advance();
        break;
      case kWeighCell:
        DoWeighCell();
        break;
      case kSaveCell:
        DoSaveCell();
        break;
      case kFreeCell:
        m_state = kNextCell;
        Advance();
        SetText("作業領域の開放中");
        m_rows.reset();
        break;
      case kNextCell:
        DoNextCell();
        break;
      case kFinish:
        DoFinish();
        break;
      case kError:
        SetText("エラーの発生");
        m_bar = 1000;
        FreeRows();
        m_counter = 1001;
        EndOfRun();
        break;
      default:  // the final step of a normal run
        SetText("集計終了（正常工程）");
        m_bar = 1000;
        m_counter = 1001;
        Log(kLogStatusNormal, -1, 1000, "正常終了");
        FlushLogs();
        EndOfRun();
        break;
    }
  } catch (const std::exception& ex) {
    // Reads that fail end the run as a failure; a write that fails is a lost save. The log row
    // says why as the notice does (a damaged value: the file, table, row and column), so the
    // log viewer shows it as it shows a batch's.
    const bool saving = state == kSaveCell || state == kFinish;
    const auto* db = dynamic_cast<const CDBException*>(&ex);
    const std::string row = saving ? "集計異常終了（保存不能）" : "集計異常終了";
    Fail(db ? row + " " + rbdb::DatabaseFaultBrief(*db) : row,
         db ? rbdb::DatabaseFaultReason(*db, rbdb::EDatabaseFile::Project) : ex.what());
  }
}

void CTakeoffRun::DoCheckArea() {
  // A batch that writes lines while the run reads them would leave the take-off short: the run
  // starts once no batch holds the project, and the batches started after it need not wait.
  if (!m_markerHeld) {
    if (!m_store.TryHoldMarker()) {
      m_waiting = true;
      SetText("一括計算の終了待ち．．．");
      return;
    }
    m_markerHeld = true;
    m_waiting = false;
  }
  m_state = kStart;
  ++m_counter;  // the first step does not wrap
  m_bar = m_counter;
  SetText("領域のチェック中");
  m_modes = CAmountModeRecord{};
  try {
    m_store.LoadModes(&m_modes);
  } catch (const CSettingUnreadable& e) {
    // Modes that cannot be read are never replaced by the defaults: the run ends before it has
    // read a line or written anything, the log included.
    m_error = e.what();
    m_state = kError;
  }
}

void CTakeoffRun::DoLoadShapes() {
  m_state = kClearResults;
  Advance();
  SetText("加工形状データの取得中");
  m_folding.Build(m_store.LoadShapeCodes());
  SetText("集計結果の初期化中");
}

void CTakeoffRun::DoClearResults() {
  m_state = kCountLines;
  Advance();
  SetText("集計結果の初期化中");
  Log(kLogStatusNormal, -1, 1000, "集計結果初期化開始");
  // The old results are deleted in the write at the end, together with storing the new ones.
  m_results.clear();
  m_nextRcdNo = 1;
}

void CTakeoffRun::DoCountLines() {
  m_state = kFirstCell;
  Advance();
  SetText("加工明細を確認中");
  m_cells.clear();
  m_cells.resize(static_cast<size_t>(kCellKinds * kCellFloors));
  Log(kLogStatusNormal, -1, 1000, "集計対象確認");
  long number = 0;
  // Every row of the merged mode is taken off as member kind 1001.
  const bool mergedFlag = Merged() && m_masters.HasModeFlag(1001);
  m_batchSize = 0;
  // The rows and lookups of a large project take fresh memory as fast as the lines come: its
  // pages are prepared beside the reading.
  m_rowBlocks.StartAhead(kBlocksAhead);
  m_store.ReadLines([&](const CSearchLine& line, const CAmountDataRecord& formed) {
    Tick();
    if ((number++ % kProgressEvery) == 0)
      SetText(rbtext::Format("加工明細を確認中[%ld]", number - 1));
    CBatchLine& b = m_batch[m_batchSize++];
    b.RcdNo = line.RcdNo;
    b.FloorIndex = line.FloorIndex;
    b.PartCode = line.PartCode;
    const bool floorOutside = line.FloorIndex < 0 || line.FloorIndex >= kCellFloors;
    if (Merged()) {
      // Every line that passes the condition goes into the one merged cell as kind 1001,
      // floor 0, whatever its own kind and floor. A line of a floor outside 0..50 that the
      // condition leaves out is reported as in the other mode: the search window's floors
      // reach it only by excluding 00..50, so its floor, not the condition, is to be mended.
      if (floorOutside ? MatchSearchCondition(line, m_condition, m_scope)
                       : TallySearchCondition(line, m_condition, m_scope,
                                              m_end.ConditionLeftOutLines)) {
        b.What = kLineMerge;
        FormRow(b, 0, formed, mergedFlag);
      } else {
        b.What = floorOutside ? kLineNoFloor : kLineOutsideCondition;
      }
    } else {
      // A line of a floor outside 0..50 has no cell and could never be taken off, whatever the
      // condition: it is reported and left out (the search window's floors reach it only by
      // excluding 00..50). Every other line the condition leaves out is the condition's,
      // whatever else is wrong with it; of the lines it passes, one of a kind that is not loaded
      // has no cell either: it is reported and left out.
      if (floorOutside) {
        b.What = kLineNoFloor;
      } else if (!TallySearchCondition(line, m_condition, m_scope,
                                       m_end.ConditionLeftOutLines)) {
        b.What = kLineOutsideCondition;
      } else if (const int kind = m_masters.FindPartIndex(line.PartCode);
                 kind < 0 || kind >= kCellKinds) {
        b.What = kLineNoKind;
      } else {
        b.What = kLineMerge;
        FormRow(b, static_cast<size_t>(kind * kCellFloors + line.FloorIndex), formed,
                m_masters.Parts[static_cast<size_t>(kind)].ModeFlag != 0);
      }
    }
    if (m_batchSize == kBatchLines) MergeBatch();
  });
  MergeBatch();
  TellZeroCountLines();
  m_rowBlocks.StopAhead();
  size_t pieces = 0;
  for (auto& cell : m_cells)
    if (cell) {
      cell->DropIndex();
      pieces += cell->Pieces().size();
    }
  m_results.reserve(pieces);
}

void CTakeoffRun::FormRow(CBatchLine& b, size_t cell, const CAmountDataRecord& formed,
                          bool modeFlag) {
  CAmountDataRecord& row = b.Row;
  row = formed;
  if (Merged()) {
    row.PartCode = 1001;
    row.FloorIndex = 0;
  }
  // Kinds marked in the member-kind master are taken off one floor lower (not below the lowest
  // floor) unless the modes count floors as they are. The row stays in the cell of its line.
  if (m_modes.UpMode == 0 && row.FloorIndex > 0 && modeFlag) --row.FloorIndex;
  row.TypeCode = m_folding.Fold(row.TypeCode);
  row.RealWeight = b.RcdNo;  // the first line's number, until the row is weighed
  b.Cell = cell;
  auto& merger = m_cells[cell];
  if (!merger) merger = std::make_unique<CBarMerger>(Merged(), &m_rowBlocks);
  __builtin_prefetch(merger.get());  // its lookup is asked for when the batch is merged
}

void CTakeoffRun::MergeBatch() {
  // First every line's hash and lookup slot, the slots fetched from memory together.
  for (size_t i = 0; i < m_batchSize; ++i) {
    CBatchLine& b = m_batch[i];
    if (b.What != kLineMerge) continue;
    const CBarMerger& merger = *m_cells[b.Cell];
    b.Hash = merger.HashOf(b.Row);
    merger.Prefetch(b.Hash);
  }
  // Then the lines in the order they were read, so the log rows keep that order.
  for (size_t i = 0; i < m_batchSize; ++i) {
    const CBatchLine& b = m_batch[i];
    const char* refused = nullptr;
    switch (b.What) {
      case kLineNoKind:
        refused = "集計対象外（部位異常）";
        ++m_end.NoKindLines;
        if (ProgramOfKind(b.PartCode)) ++m_end.ProgramKindLines;
        break;
      case kLineNoFloor:
        refused = "集計対象外（階層異常）";
        ++m_end.NoFloorLines;
        break;
      case kLineMerge:
        // A line whose counts are negative or would pass 32 bits when added up is reported
        // and left out, so no negative or wrapped piece count or weight is stored.
        if (const CAmountDataRecord* into = m_cells[b.Cell]->Merge(b.Row, b.Hash)) {
          if (b.Row.SumPiece == 0)
            m_zeroCountLines.push_back({into, b.RcdNo, b.FloorIndex, b.PartCode});
        } else {
          refused = "集計対象外（本数異常）";
          ++m_end.BadCountLines;
        }
        break;
      default:
        break;
    }
    if (refused)
      Log(kLogStatusError, b.FloorIndex, LogPartCode(b.PartCode),
          std::string(refused) + "[登録番号 " + LineNumberText(b.RcdNo) + "]");
  }
  m_batchSize = 0;
}

void CTakeoffRun::TellZeroCountLines() {
  for (const CZeroCountLine& z : m_zeroCountLines) {
    const CAmountDataRecord& row = *z.Row;
    // A row of count 0 is told when its stock length is chosen.
    if (row.SumPiece == 0) continue;
    Log(kLogStatusError, z.FloorIndex, LogPartCode(z.PartCode),
        ZeroCountLineText(m_masters, row, z.RcdNo));
    ++m_end.ZeroCountMergedLines;
  }
  std::vector<CZeroCountLine>().swap(m_zeroCountLines);
}

CBarMerger::CPieces& CTakeoffRun::Pieces() {
  if (!m_rows) m_rows = std::make_unique<CBarMerger>(Merged(), &m_rowBlocks);
  return m_rows->Pieces();
}

void CTakeoffRun::DoTestCell() {
  const size_t cell = Merged() ? 0 : static_cast<size_t>(m_kind * kCellFloors + m_floor);
  if (Merged() || m_cells[cell]) {
    m_state = kMergeCell;
    Advance();
    SetText(CellText("実質集計処理中(%d,%02d)"));
  } else {
    m_state = kNextCell;
    Advance();
    SetText(CellText("スキップ中(%d,%02d)"));
  }
}

void CTakeoffRun::DoMergeCell() {
  // The lines were merged as they were read; the cell's rows become the rows at work.
  m_state = kAfterMerge;
  Advance();
  SetText(CellText("実質集計処理中(%d,%02d)"));
  const size_t cell = Merged() ? 0 : static_cast<size_t>(m_kind * kCellFloors + m_floor);
  m_rows = std::move(m_cells[cell]);
}

void CTakeoffRun::DoWeighCell() {
  m_state = kSaveCell;
  Advance();
  SetText(CellText("定尺重量の設定中(%d,%02d)"));
  bool firstLogged = false;
  int number = 0;
  // The number each row kept is stored under: the results are numbered in the order they are
  // saved, from where the cells before this one ended.
  std::int32_t resultNo = m_nextRcdNo;
  // Rows that can be weighed move up over those that cannot, which keep no result row.
  for (auto& rows : Pieces()) {
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      CAmountDataRecord& row = rows[i];
      Tick();
      ++number;
      if ((number % kProgressEvery) == 1)
        SetText(rbtext::Format("定尺重量の設定中(%d,%02d)..[%d]", m_kind, m_floor, number));
      if (!firstLogged) {
        Log(kLogStatusNormal, row.FloorIndex, row.PartCode, "定尺の設定");
        firstLogged = true;
      }
      const std::int32_t firstLineNo = row.RealWeight;  // see FormRow
      const double unit = m_masters.GetWeightPerMeter(row.SizeCode);
      const std::int64_t weight = CalcWeightWide(unit, row.TotalLength, row.SumPiece);
      // A row that cannot be weighed (a length outside 0..1,000 m) or whose weight "[RealWeight]"
      // cannot hold is logged under its own word and left out of the results: no row of weight
      // 0, and no weight held at the range's end, stands for it. Having no number among the
      // results, it is named by its first line. A row that weighs 0 is kept.
      if (weight < 0 || weight > std::numeric_limits<std::int32_t>::max()) {
        Log(kLogStatusError, row.FloorIndex, row.PartCode,
            rbtext::Format("重量算出不能(%d)(単重 %8.4f)-[%d-%d]", row.SizeCode, unit,
                           row.TotalLength, row.SumPiece) +
                LeftOutRowBracket(m_masters, row, firstLineNo));
        ++m_end.UnweighableRows;
        continue;
      }
      row.RealWeight = static_cast<std::int32_t>(weight);
      if (row.RealWeight == 0) {
        const bool special = row.SizeCode > 2000;
        Log(special ? kLogStatusError : kLogStatusNormal, row.FloorIndex, row.PartCode,
            rbtext::Format(special ? "実重量異常(%d)(単重 %8.4f)-[%d-%d]"
                                   : "実重量(%d)(単重 %8.4f)-[%d-%d]",
                           row.SizeCode, unit, row.TotalLength, row.SumPiece));
        if (special) ++m_end.ZeroWeightRows;
      }
      ChooseStock(row, resultNo++);
      if (kept != i) rows[kept] = std::move(row);
      ++kept;
    }
    rows.Shorten(kept);
  }
}

void CTakeoffRun::ChooseStock(CAmountDataRecord& row, std::int32_t resultNo) {
  if (GetsNoStockLength(row)) {
    ClearStock(row);
    return;
  }
  // The stock rows name the result row, so it can be found in the lists: its number among the
  // results, length, grade and size as the lists name them; then the cause, where the row's
  // word does not say it.
  auto named = [&](const char* text, const std::string& cause = {}) {
    return std::string(text) + StockRowBracket(m_masters, row, resultNo, cause);
  };
  const std::int32_t* flags = StockFlags(row.MatrialCode, row.SizeCode);
  if (!flags) {
    // A grade or size that is not in the masters has no row of the materials-in-use setting to
    // be given stock lengths in; a size that is not has no weight per metre either. A negative
    // code is no grade or size at all and has a word of its own; a code the masters lack is
    // told as the grade and size without stock use, the bracket naming the code missing.
    const bool knownGrade = m_masters.FindMaterialIndex(row.MatrialCode) >= 0;
    const bool knownSize = m_masters.FindSizeIndex(row.SizeCode) >= 0;
    const char* text = row.MatrialCode < 0 ? "定尺設定不良（材種異常）"
                       : row.SizeCode < 0  ? "定尺設定不良（径異常）"
                                           : "定尺設定不良（在庫認識）";
    std::string cause;
    if (row.MatrialCode >= 0 && row.SizeCode >= 0)
      cause = !knownGrade || !knownSize ? "はマスタにありません" : "に使用する定尺がありません";
    Log(kLogStatusError, row.FloorIndex, row.PartCode, named(text, cause));
    ++m_end.NoStockLengthRows;
    if (!knownSize)
      ++m_end.UnknownSizeRows;
    else if (!knownGrade)
      ++m_end.UnknownGradeRows;
    else
      ++m_end.NoStockUseRows;
    return;
  }
  const CAmountModeRecord& m = m_modes;
  CStockChoice choice;
  bool chosen = false;
  if (row.StandardLengthCodeA != -1 && !m_masters.Stock.IsValidCode(row.StandardLengthCodeA)) {
    // A preset code that names no loaded stock length has no length to cut from: it is reported
    // and the row gets the ordinary choice.
    Log(kLogStatusError, row.FloorIndex, LogPartCode(row.PartCode),
        named(rbtext::Format("定尺コード異常（%d）", row.StandardLengthCodeA).c_str()));
    ++m_end.BadStockCodeRows;
    row.StandardLengthCodeA = -1;
  }
  if (row.StandardLengthCodeA != -1) {
    chosen = m_chooser.CutFromGivenStock(row.TotalLength, row.SumPiece, m.RDCheck, m.Remain,
                                         row.StandardLengthCodeA, &choice);
  } else {
    chosen = m_chooser.ChooseStockLength(row.TotalLength, row.SumPiece, &choice, flags, m.Mode,
                                         m.SelectMode, m.Remain, m.RDCheck);
  }
  if (chosen) {
    TakeChoice(row, choice);
    return;
  }
  // A stock length holding one piece is taken whatever its use flag, so a row is refused for
  // its count, or for a length no stock length holds or the choice does not cut: then no
  // setting of the stock lengths in use gives it one.
  const std::int32_t longest = LongestCut(m_end);
  const bool overlong = longest > 0 && row.TotalLength > longest;
  std::string cause;
  if (overlong) {
    cause = rbtext::Format("は最長 %d mm より長い", longest);
    ++m_end.OverlongRows;
  } else if (row.TotalLength <= 0) {
    cause = "長さが 0";
    ++m_end.ZeroLengthRows;
  } else if (row.SumPiece <= 0) {
    cause = "本数が 0";
    ++m_end.ZeroCountRows;
  } else if (row.SumPiece > kMaxStockPieces) {
    cause = rbtext::Format("本数 %d は %d 本を超える", row.SumPiece, kMaxStockPieces);
    ++m_end.TooManyPiecesRows;
  }
  Log(kLogStatusError, row.FloorIndex, LogPartCode(row.PartCode),
      named(overlong ? "定尺設定不良（定尺超過）" : "定尺設定不良", cause));
  ++m_end.NoStockLengthRows;
}

const std::int32_t* CTakeoffRun::StockFlags(std::int32_t matrialCode, std::int32_t sizeCode) {
  // The grid is searched once per grade and size of the run, not once per row.
  const std::uint32_t hash =
      (static_cast<std::uint32_t>(matrialCode) * 0x9E3779B1u) ^ static_cast<std::uint32_t>(sizeCode);
  CStockFlagsMemo& m = m_stockFlags[(hash ^ (hash >> 16)) % m_stockFlags.size()];
  if (!m.Known || m.MatrialCode != matrialCode || m.SizeCode != sizeCode) {
    m.Known = true;
    m.MatrialCode = matrialCode;
    m.SizeCode = sizeCode;
    m.Found = m_masters.GetStockFlags(m.Flags.data(), kStockSlots, matrialCode, sizeCode) != 0;
  }
  return m.Found ? m.Flags.data() : nullptr;
}

void CTakeoffRun::DoSaveCell() {
  m_state = kFreeCell;
  Advance();
  SetText(rbtext::Format("集計結果の保存中(%d,%02d)[%d]", m_kind, m_floor, m_nextRcdNo));
  // The rows are numbered in this order when they are written at the end of the run.
  // The cell's rows are kept as they stand, not copied, until the write at the end.
  auto& pieces = Pieces();
  for (auto& rows : pieces) {
    for (size_t i = 0; i < rows.size(); ++i) {
      Tick();
      ++m_nextRcdNo;
    }
    if (!rows.empty()) m_results.push_back(rows);
  }
  pieces.clear();
  SetText(rbtext::Format("集計結果の保存中(%d,%02d)[%d]", m_kind, m_floor, m_nextRcdNo));
}

void CTakeoffRun::DoNextCell() {
  Advance();
  if (Merged()) {
    m_state = kFinish;
    return;
  }
  // The loaded member kinds end the scan; lines of kinds that are not loaded were reported when
  // they were counted.
  const int kinds = std::min<int>(kCellKinds, static_cast<int>(m_masters.Parts.size()));
  for (;;) {
    if (++m_floor >= kCellFloors) {
      m_floor = 0;
      ++m_kind;
    }
    if (m_kind >= kinds) {
      m_state = kFinish;
      return;
    }
    if (m_cells[static_cast<size_t>(m_kind * kCellFloors + m_floor)]) {
      m_state = kTestCell;
      return;
    }
    SetText(CellText("スキップ中(%d,%02d)"));
  }
}

void CTakeoffRun::DoFinish() {
  Advance();
  if (!m_finishing) {
    m_finishing = true;
    SetText("集計の後処理中");
    Log(kLogStatusNormal, -1, 1000, "集計後処理");
    m_rows.reset();
    m_cells.clear();
    m_folding.Clear();
    m_writeWaitSince = std::chrono::steady_clock::now();
  }
  // The write lock is waited for a short while per step, so the window stays live and a cancel
  // can come in between; another program that writes keeps the run waiting at most the limit.
  if (!m_store.BeginRun(kWriteWaitStepMs)) {
    if (std::chrono::steady_clock::now() - m_writeWaitSince > WriteWaitLimit)
      throw CDBException("database is busy: the results could not be written", SQLITE_BUSY);
    m_waiting = true;
    SetText("集計結果の書き込み待ち．．．（他のプログラムが書き込み中）");
    return;
  }
  m_waiting = false;
  SetText("集計の後処理中");
  WriteResults();
  m_state = kDone;
}

void CTakeoffRun::WriteResults() {
  // One transaction: the old results go, the new ones and the run's log rows come, or nothing
  // changes. Rows that survived an earlier deletion keep their numbers; the new ones follow.
  m_store.DeleteResults();
  std::int32_t no = m_store.LastResultNo();
  for (const CRowPiece& rows : m_results) {
    // In pieces, so the progress moves on while a large cell is written.
    for (size_t first = 0; first < rows.size(); first += kWritePiece) {
      const size_t count = std::min(kWritePiece, rows.size() - first);
      m_store.WriteResults(rows.data() + first, count, no + 1);
      no += static_cast<std::int32_t>(count);
      for (size_t i = 0; i < count; ++i) Tick();
    }
  }
  m_nextRcdNo = no + 1;
  m_store.AppendLogs(m_pendingLogs);
  // The pending rows stay pending until the commit has succeeded: after a failed commit they
  // are written again behind the rollback.
  m_store.Commit();
  m_pendingLogs.clear();
  FreeRows();
}

void CTakeoffRun::FreeRows() {
  m_zeroCountLines.clear();  // they point into the rows
  m_rows.reset();
  m_cells.clear();
  m_results.clear();
  m_results.shrink_to_fit();
  m_rowBlocks.Release();
}

namespace {

// A row's grade and size as the lists name them: "SD345 D13"; a grade or size the masters lack
// by its code ("材種 1999", "径 999").
std::string GradeAndSize(const CTakeoffMasters& masters, const CAmountDataRecord& row) {
  const int grade = masters.FindMaterialIndex(row.MatrialCode);
  const int size = masters.FindSizeIndex(row.SizeCode);
  std::string text = grade >= 0 ? masters.Materials[static_cast<size_t>(grade)].MatrialName
                                : rbtext::Format("材種 %d", row.MatrialCode);
  text += ' ';
  text += size >= 0 ? masters.Sizes[static_cast<size_t>(size)].Name
                    : rbtext::Format("径 %d", row.SizeCode);
  return text;
}

}  // namespace

std::string StockRowBracket(const CTakeoffMasters& masters, const CAmountDataRecord& row,
                            std::int32_t resultNo, const std::string& cause) {
  std::string text = rbtext::Format("[集計結果 No.%d 長さ %d ", resultNo, row.TotalLength) +
                     GradeAndSize(masters, row);
  if (!cause.empty()) text += " " + cause;
  return text + "]";
}

std::string LeftOutRowBracket(const CTakeoffMasters& masters, const CAmountDataRecord& row,
                              std::int32_t firstLineNo) {
  return "[加工明細 登録番号 " + LineNumberText(firstLineNo) + " から " +
         GradeAndSize(masters, row) + "]";
}

std::string ZeroCountLineText(const CTakeoffMasters& masters, const CAmountDataRecord& row,
                              std::int32_t lineNo) {
  return "本数異常[加工明細 登録番号 " + LineNumberText(lineNo) +
         rbtext::Format(" 長さ %d ", row.TotalLength) + GradeAndSize(masters, row) + " 本数が 0]";
}

std::int32_t LongestCut(const CTakeoffEndCounts& c) {
  return std::min(c.LongestStock, kMaxCutLength);
}

namespace {

// What mends a bar longer than the stock choice cuts: it is cut shorter, by the member's joints
// or in the fabrication book.
constexpr char kTakeoffOverlongAdvice[] =
    "継手の設定を見直して部材を計算し直すか、加工帳で鉄筋を分けてから集計し直してください。";

}  // namespace

std::string TakeoffEndMessage(const CTakeoffEndCounts& c) {
  std::string text = "集計作業終了！";
  if (c.ConditionLeftOutLines > 0)
    text += "\n\n" + ConditionLeftOutText(c.ConditionLeftOutLines, "集計", kConditionWhereTally);
  const int leftOut = c.LeftOutLines();
  if (leftOut > 0) {
    text += rbtext::Format("\n\n集計できず除外した加工明細が %d 件あります（集計対象外）。",
                           leftOut);
    auto of = [&](int n) {
      return n == leftOut ? std::string() : rbtext::Format("うち %d 件は", n);
    };
    if (c.ProgramKindLines > 0)
      text += "\n" + of(c.ProgramKindLines) +
              "部位マスタにない部材プログラムの部位の加工明細です（部位異常）。部位マスタは"
              "トップメニューの起動時に補われます。トップメニューを起動し直してから集計し直して"
              "ください。";
    if (c.NoKindLines > c.ProgramKindLines)
      text += "\n" + of(c.NoKindLines - c.ProgramKindLines) +
              "部位コードが部位マスタにない加工明細です（部位異常）。加工帳で部位を直してから"
              "集計し直してください。";
    // The book lists floors 00..50 by default; the excluding range lists just the others. The
    // condition is the take-off's too, so it is put back before the next take-off.
    if (c.NoFloorLines > 0)
      text += "\n" + of(c.NoFloorLines) +
              "階層番号が 00～50 の外にある加工明細です（階層異常）。加工帳の「検索」で"
              "「階層の指定」を 00 から 50 までにして「排他」をチェックすると、これらの加工明細が"
              "一覧に出ます。階層を直したら、「検索」の「排他」を外して登録し直してから集計し"
              "直してください。";
    if (c.BadCountLines > 0)
      text += "\n" + of(c.BadCountLines) +
              "本数や圧接・切断・溶接の個所数が負か、同じ鉄筋で合わせると大きすぎる加工明細です"
              "（本数異常）。部材を計算し直すか加工帳で直してから集計し直してください。";
  }
  if (c.ZeroCountMergedLines > 0)
    text += rbtext::Format(
        "\n\n本数が 0 の加工明細が %d 件あり、同じ鉄筋の集計結果に本数 0 で合わせています"
        "（本数異常）。部材を計算し直すか加工帳で直してから集計し直してください。",
        c.ZeroCountMergedLines);
  if (c.UnweighableRows > 0)
    text += rbtext::Format(
        "\n\n重量を算出できず除外した集計結果が %d 件あります（重量算出不能）。長さが負か "
        "1,000 m を超える鉄筋、または重量が大きすぎる鉄筋です。動作記録はその集計結果に"
        "まとめた最初の加工明細を登録番号で示します。部材を計算し直すか加工帳で長さや本数を"
        "直してから集計し直してください。",
        c.UnweighableRows);
  if (c.ZeroWeightRows > 0)
    text += rbtext::Format(
        "\n\n単位重量がなく重量 0 kg で集計した集計結果が %d 件あります（実重量異常）。径が"
        "マスタにないか単位重量が 0 の特殊鋼の鉄筋です。部材を計算し直すか加工帳で直してから"
        "集計し直してください。",
        c.ZeroWeightRows);
  if (c.BadStockCodeRows > 0)
    text += rbtext::Format(
        "\n\n加工明細の取合（定尺）の指定が定尺マスタにない集計結果が %d 件あり、定尺を選び"
        "直して集計しています（定尺コード異常）。指定の定尺で集計するには、加工帳の「詳細入力」"
        "で取合を指定し直してから集計し直してください。",
        c.BadStockCodeRows);
  // The log names each row: the notice sends there once, after every kind of row it names but
  // those without stock lengths in use, which the materials-in-use setting mends as a whole. An
  // over-long bar is mended in its member or its line, which only the log names.
  bool seeLog = leftOut > 0 || c.ZeroCountMergedLines > 0 || c.UnweighableRows > 0 ||
                c.ZeroWeightRows > 0 || c.BadStockCodeRows > 0;
  if (c.NoStockLengthRows > 0) {
    text += rbtext::Format("\n\n定尺の決まらない集計結果が %d 件あります（定尺設定不良）。",
                           c.NoStockLengthRows);
    // "うち n 件は" where the rows are of more than one kind.
    auto of = [&](int n) {
      return n == c.NoStockLengthRows ? std::string() : rbtext::Format("うち %d 件は", n);
    };
    if (c.OverlongRows > 0) {
      const std::int32_t longest = LongestCut(c);
      text += "\n" + of(c.OverlongRows) +
              (longest < c.LongestStock
                   ? rbtext::Format("定尺から切り出せる最長の長さ %d mm より長い鉄筋です"
                                    "（使用する最長の定尺は %d mm）。",
                                    longest, c.LongestStock)
                   : rbtext::Format("使用する最長の定尺 %d mm より長い鉄筋です。", longest)) +
              kTakeoffOverlongAdvice;
    }
    // Each names the field of the fabrication book that mends it.
    if (c.UnknownSizeRows > 0)
      text += "\n" + of(c.UnknownSizeRows) +
              "加工明細の径がマスタにない鉄筋で、重量 0 kg で集計しています。部材を計算し直すか、"
              "加工帳で「径」を入力し直してから集計し直してください。";
    if (c.UnknownGradeRows > 0)
      text += "\n" + of(c.UnknownGradeRows) +
              "加工明細の強度規格がマスタにない鉄筋です。部材を計算し直すか、加工帳で「規格」を"
              "選び直してから集計し直してください。";
    if (c.ZeroLengthRows > 0)
      text += "\n" + of(c.ZeroLengthRows) + "長さが 0 の鉄筋で、重量 0 kg で集計しています。";
    if (c.ZeroCountRows > 0)
      text += "\n" + of(c.ZeroCountRows) + "本数が 0 の鉄筋で、重量 0 kg で集計しています。";
    if (c.TooManyPiecesRows > 0)
      text += "\n" + of(c.TooManyPiecesRows) +
              rbtext::Format("本数が %d 本を超える鉄筋です。", kMaxStockPieces);
    if (c.ZeroLengthRows > 0 || c.ZeroCountRows > 0 || c.TooManyPiecesRows > 0)
      text += "\n長さや本数の異常な加工明細は、部材を計算し直すか加工帳で直してから"
              "集計し直してください。";
    if (c.NoStockUseRows > 0)
      text += "\n" + of(c.NoStockUseRows) +
              "強度規格と径に使用する定尺がありません。計算設定の「使用材設定 (F 6)」で"
              "強度規格と径ごとに使用する定尺を設定し、集計し直してください。";
    if (c.NoStockUseRows < c.NoStockLengthRows) seeLog = true;
  }
  if (seeLog) text += std::string("\n\n") + kMsgBatchSeeLog;
  return text;
}
