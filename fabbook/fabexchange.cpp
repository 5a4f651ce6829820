#include "fabbook/fabexchange.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <variant>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/projectsettings.h"
#include "common/db/recordset.h"
#include "common/db/schema.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/rebar/plausible.h"
#include "common/rebar/procdatasave.h"

namespace rbfabx {
namespace {

// Lines are written in parts so the progress line can move on during a long receive.
constexpr size_t kReceivePart = 5000;
constexpr std::int32_t kProgressEvery = 1000;

void Report(const CProgressFn& progress, const std::string& text) {
  if (progress) progress(text);
}

// A failure as the user is told it: one of the database in the shared wording (the engine's
// text to standard error), the exchange's own words as they stand.
std::string FailureText(const std::exception& e) {
  const auto* db = dynamic_cast<const CDBException*>(&e);
  if (db != nullptr && db->m_nRetCode != 0)
    return rbdb::DatabaseFaultReason(*db, rbdb::EDatabaseFile::Other);
  return e.what();
}

bool ShouldReport(std::int32_t i, std::int32_t n) {
  return i == 1 || i == n || i % kProgressEvery == 0;
}

// The number of rows of a table of the database `conn`; 0 when the table is missing.
std::int64_t RowCount(CDbConnection& conn, const std::string& bareTable) {
  if (!conn.TableExists(bareTable)) return 0;
  CDbValue v = conn.QueryValue("SELECT COUNT(*) FROM [" + bareTable + "]");
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  return 0;
}

std::shared_ptr<CDbConnection> ConnectionOf(const std::string& folder) {
  CCtrlDBProcData probe;
  probe.m_strFolder = folder;
  return probe.Connection();
}

// The program's member kinds, in which a stored condition's kinds count.
const std::vector<CPartInfoEntry>& PartsOf(const CSearchScope& scope) {
  static const std::vector<CPartInfoEntry> kNone;
  return scope.Parts ? *scope.Parts : kNone;
}

// The condition a receive applies: the transfer database's own when 検索条件 is taken (it
// replaces the project's; the defaults without a row), else `current`. False with `fault` set
// when the stored one cannot be read.
bool ReceiveConditionOf(const std::string& transferFolder, bool transferCondition,
                        const CSearchCondition& current, const std::vector<CPartInfoEntry>& parts,
                        CSearchCondition* applied, CChoiceReading* read, std::string* fault) {
  *applied = current;
  if (!transferCondition) return true;
  InitSearchCondition(applied);
  CCtrlDBSerachMode from;
  from.m_strFolder = transferFolder;
  return from.LoadCondition(applied, parts, read, fault) || fault->empty();
}

// A read of a database the exchange takes from that failed (a damaged value, a missing column, a
// table that cannot be read): kMsgSettingUnreadable naming what was read (`what`), the file and
// why. Nothing has been written then.
std::string SourceUnreadableText(const char* what, const std::string& folder,
                                 const CDBException& e, rbdb::EDatabaseFile file) {
  return SettingUnreadableIn(what, rbfs::ResolveCaseInsensitive(folder, kProjectDbFile), e, file);
}

std::string MissingTransferMessage(const std::string& transferFolder) {
  return "転送用のデータベースがありません。\n" + transferFolder + "/" + kProjectDbFile;
}

}  // namespace

std::string TransferFolder(const std::string& programFolder) {
  return rbfs::ResolveCaseInsensitive(programFolder, kTransferFolder);
}

std::string TransferDatabasePath(const std::string& transferFolder) {
  std::string path = rbfs::ResolveCaseInsensitive(transferFolder, kProjectDbFile);
  return rbfs::Exists(path) ? path : std::string();
}

namespace {

// Walks "[ProcData]" of `folder` in "[RcdNo]" order and hands each line that passes `condition`
// to `take`; `leftOut` counts those it leaves out.
void ScanMatchingLines(const std::string& folder, const CSearchCondition& condition,
                       const CSearchScope& scope,
                       const std::function<void(CProcDataRecord&&)>& take,
                       std::int64_t& leftOut) {
  CCtrlDBProcData rs;
  rs.m_strFolder = folder;
  rs.m_strSort = "[RcdNo]";
  rs.ScanRows([&] {
    CProcDataRecord line;
    GetProcDataRow(rs, line);
    CSearchLine key;
    key.RcdNo = line.RcdNo;
    key.DateYY = line.DateYY;
    key.DateMM = line.DateMM;
    key.DateDD = line.DateDD;
    key.DateHH = line.DateHH;
    key.AnyCode = line.AnyCode;
    key.PartCode = line.PartCode;
    key.FloorIndex = line.FloorIndex;
    if (TallySearchCondition(key, condition, scope, leftOut)) take(std::move(line));
  });
}

}  // namespace

CProcDataArray CollectLines(const std::string& folder, const CSearchCondition& condition,
                            const CSearchScope& scope, std::int64_t* leftOut) {
  CProcDataArray lines;
  std::int64_t out = 0;
  ScanMatchingLines(
      folder, condition, scope, [&](CProcDataRecord&& line) { lines.push_back(std::move(line)); },
      out);
  if (leftOut) *leftOut = out;
  return lines;
}

std::int64_t CountLines(const std::string& folder, const CSearchCondition& condition,
                        const CSearchScope& scope, std::int64_t* leftOut) {
  std::int64_t n = 0, out = 0;
  ScanMatchingLines(folder, condition, scope, [&](CProcDataRecord&&) { ++n; }, out);
  if (leftOut) *leftOut = out;
  return n;
}

CInformationRecord LoadSiteTexts(const std::string& folder, std::string* fault) {
  CInformationRecord texts;
  CCtrlDBInfomation rs;
  rs.m_strFolder = folder;
  rs.LoadTexts(&texts, fault);  // `texts` is left empty unless a row was read
  return texts;
}

CTransferContents ReadTransferContents(const std::string& transferFolder,
                                       const CSearchCondition& condition,
                                       const CSearchScope& scope, bool transferCondition) {
  CTransferContents contents;
  contents.TransferCondition = transferCondition;
  if (TransferDatabasePath(transferFolder).empty()) {
    contents.Error = MissingTransferMessage(transferFolder);
    return contents;
  }
  try {
    std::string siteFault;
    contents.Site = LoadSiteTexts(transferFolder, &siteFault);
    if (!siteFault.empty()) {
      contents.Error = siteFault;
      return contents;
    }
    CSearchCondition applied;
    CChoiceReading read;
    std::string conditionFault;
    if (!ReceiveConditionOf(transferFolder, transferCondition, condition, PartsOf(scope), &applied,
                            &read, &conditionFault)) {
      contents.Error = conditionFault;
      return contents;
    }
    contents.Lines = CountLines(transferFolder, applied, scope, &contents.LeftOut);
    contents.Ok = true;
  } catch (const CDBException& e) {
    contents.Error = SourceUnreadableText("受信データ", transferFolder, e, rbdb::EDatabaseFile::Other);
  } catch (const std::exception& e) {
    contents.Error = FailureText(e);
  }
  return contents;
}

std::string SkippedMessage(const std::vector<std::string>& skipped) {
  std::string names;
  for (const std::string& item : skipped) names += (names.empty() ? "" : "、") + item;
  return "受信データに次の項目がないため、現在のデータのままです。\n" + names;
}

std::string DoneMessage(std::int32_t lines) {
  return "[ " + std::to_string(lines) + " ]のデータを転送しました。";
}

std::string SendLeftOutText(std::int64_t leftOut) {
  return ConditionLeftOutText(leftOut, "転送", kConditionWhereFabBook);
}

namespace {
// `first`, then `leftOut` (a left-out text, empty for none) on the next line.
std::string WithLeftOut(std::string first, const std::string& leftOut) {
  return leftOut.empty() ? first : first + "\n" + leftOut;
}
}  // namespace

std::string NothingToSendMessage(std::int64_t leftOut) {
  return WithLeftOut("転送する加工明細がありません。転送用のデータは前のままです。",
                     SendLeftOutText(leftOut));
}

std::string SentMessage(const CExchangeResult& sent) {
  return WithLeftOut(DoneMessage(sent.Lines), SendLeftOutText(sent.LeftOut));
}

std::string ReceiveLeftOutText(std::int64_t leftOut, bool transferCondition) {
  if (!transferCondition) return ConditionLeftOutText(leftOut, "受信", kConditionWhereFabBook);
  if (leftOut <= 0) return {};
  // The transfer database's own condition is not set in this project: what helps is not to take
  // it, or a send made again under another condition.
  return "受信データの検索の条件に合わず受信しなかった加工明細が " + std::to_string(leftOut) +
         " 件あります。すべての加工明細を受信するには、受信項目の「検索条件」のチェックを外して"
         "受信するか、送信元で条件を見直して送信用データを作り直してください。";
}

std::string NothingToReceiveMessage(std::int64_t leftOut, bool transferCondition) {
  return WithLeftOut("受信する加工明細がありません。現在のデータは前のままです。",
                     ReceiveLeftOutText(leftOut, transferCondition));
}

namespace {
// A range of record numbers as 番号指定 holds it: "1000001～1000050"; a bound that restricts
// nothing is left blank, as the search window leaves it ("1000001～").
std::string RangeText(const std::int32_t range[2]) {
  return (range[0] > kSearchFirstRcdNo ? std::to_string(range[0]) : std::string()) + "～" +
         (range[1] < kSearchLastRcdNo ? std::to_string(range[1]) : std::string());
}

bool RestrictsNumbers(const CSearchCondition& condition) {
  return condition.StartRcdNo > kSearchFirstRcdNo || condition.EndRcdNo < kSearchLastRcdNo;
}
}  // namespace

std::string ReceivedRangeText(const CExchangeResult& received) {
  using ERange = CExchangeResult::ERange;
  if (received.Range == ERange::Renumbered)
    return "受信データの検索条件の番号指定（" + RangeText(received.SentRange) +
           "）は、受信した加工明細に付けた新しい番号（" + RangeText(received.StoredRange) +
           "）にして登録しました。";
  if (received.Range == ERange::Kept)
    return "受信データの検索条件の番号指定（" + RangeText(received.SentRange) +
           "）は転送元の加工明細の番号のため受信せず、番号指定は現在のまま（" +
           RangeText(received.StoredRange) + "）です。";
  return {};
}

std::string ReceivedMessage(const CExchangeResult& received) {
  return WithLeftOut(WithLeftOut(DoneMessage(received.Lines), ReceivedRangeText(received)),
                     ReceiveLeftOutText(received.LeftOut, received.TransferCondition));
}

CExchangeResult SendToTransfer(const std::string& projectFolder, const std::string& transferFolder,
                               const CSearchScope& scope, const CProgressFn& progress) {
  CExchangeResult result;
  if (TransferDatabasePath(transferFolder).empty()) {
    result.Error = MissingTransferMessage(transferFolder);
    return result;
  }
  try {
    // The condition and the lines that pass it are read first: a send with nothing to send
    // writes nothing, so the transfer database keeps what an earlier send left in it.
    // Its member kinds go with their codes and their positions in this program's master.
    const std::vector<CPartInfoEntry>& parts = PartsOf(scope);
    CSearchCondition condition;
    InitSearchCondition(&condition);
    // A stored condition that cannot be read fails the send (nothing written): the defaults
    // would send every line.
    std::string fault;
    if (!LoadProjectCondition(projectFolder, parts, &condition, &fault) && !fault.empty()) {
      result.Error = fault;
      return result;
    }
    // Everything sent is read from the project before the transfer database is written: a
    // project that cannot be read (a damaged value or table) fails the send, naming the file.
    Report(progress, "作成中．．．加工明細の取得中");
    CProcDataArray lines;
    CInformationRecord texts;
    CFloorTable floors;
    try {
      lines = CollectLines(projectFolder, condition, scope, &result.LeftOut);
      CCtrlDBInfomation header;
      header.m_strFolder = projectFolder;
      header.LoadTexts(&texts, &fault);  // no row: empty texts are sent
      if (!fault.empty()) {
        result.Error = fault;
        return result;
      }
      CCtrlDBFloorInfo floorRows;
      floorRows.m_strFolder = projectFolder;
      floorRows.LoadFloors(&floors, kMaxFloors);
    } catch (const CDBException& e) {
      result.Error =
          SourceUnreadableText("登録データ", projectFolder, e, rbdb::EDatabaseFile::Project);
      return result;
    }
    const auto n = static_cast<std::int32_t>(lines.size());
    if (n == 0) {
      result.NothingToTransfer = true;
      result.Error = NothingToSendMessage(result.LeftOut);
      return result;
    }

    auto conn = ConnectionOf(transferFolder);
    CTransaction tx(conn);
    // The transfer database is read as it is; the send makes the tables and columns it writes
    // that an older one lacks, within its transaction, and nothing else.
    EnsureTables(conn, {[] { return std::make_unique<CCtrlDBInfomation>(); },
                        [] { return std::make_unique<CCtrlDBFloorInfo>(); },
                        [] { return std::make_unique<CCtrlDBSerachMode>(); },
                        [] { return std::make_unique<CCtrlDBProcData>(); }});

    Report(progress, "作成中．．．現場情報の転送");
    CCtrlDBInfomation info;
    info.m_strFolder = transferFolder;
    if (!info.DeleteAll() || !info.StoreTexts(&texts))
      throw CDBException("[Information] を書き込めませんでした。");

    Report(progress, "作成中．．．階層情報の転送");
    ReplaceFloors(transferFolder, floors);

    Report(progress, "作成中．．．検索条件の転送");
    CCtrlDBSerachMode mode;
    mode.m_strFolder = transferFolder;
    if (!mode.SaveCondition(&condition, parts))
      throw CDBException("[SearchMode] を書き込めませんでした。");

    Report(progress, "作成中．．．転送先加工明細の初期化");
    // Old rows that cannot be deleted fail the send instead of staying beside the new ones;
    // their numbering and hand marks go with them.
    DeleteEveryLine(*conn);

    CCtrlDBProcData out;
    out.m_strFolder = transferFolder;
    out.SetFilter("0");
    CRecordsetOpen<CCtrlDBProcData> open(out);
    if (!open) throw CDBException("[ProcData] を開けませんでした。");
    for (std::int32_t i = 1; i <= n; ++i) {
      if (ShouldReport(i, n)) Report(progress, "作成中．．．加工明細の転送[" + std::to_string(i) + "]");
      CProcDataRecord line = lines[static_cast<size_t>(i - 1)];
      line.MatrialTypeIndex = 0;  // the series index is not carried
      out.AddNew();
      SetProcDataRow(out, line);
      out.Update();
    }
    tx.Commit();
    result.Ok = true;
    result.Lines = n;
    result.Floors = floors;
    result.Condition = condition;
  } catch (const std::exception& e) {
    result.Error = FailureText(e);
  }
  return result;
}

std::string RefusedLinesQuestion(std::int32_t refused, const std::string& reason) {
  return "受信データの加工明細のうち " + std::to_string(refused) +
         " 件は取り込めません。\n" + reason + "\n残りの加工明細を受信しますか？";
}

CExchangeResult ReceiveFromTransfer(const std::string& projectFolder,
                                    const std::string& transferFolder, const CReceiveItems& items,
                                    CFloorTable& floors, CSearchCondition& condition,
                                    const CSearchScope& scope, const CProgressFn& progress,
                                    const CTakeTheRestFn& takeTheRest) {
  CExchangeResult result;
  if (TransferDatabasePath(transferFolder).empty()) {
    result.Error = MissingTransferMessage(transferFolder);
    return result;
  }
  try {
    auto transfer = ConnectionOf(transferFolder);
    // Items the transfer database lacks are skipped, so the project keeps its own.
    bool takeInformation = items.Information, takeFloors = items.Floors;
    if (takeInformation && RowCount(*transfer, "Information") == 0) {
      takeInformation = false;
      result.Skipped.push_back("現場情報");
    }
    if (takeFloors && RowCount(*transfer, "FloorInfo") == 0) {
      takeFloors = false;
      result.Skipped.push_back("階層情報");
    }

    // Everything taken is read from the transfer database before the project is written: one
    // that cannot be read (a damaged value, a column of a table's first layout missing) fails
    // the receive, naming the file; lines that may not be stored are sorted out and, when there
    // are any, the user is asked whether to take the rest while nothing is written yet.
    // A condition the transfer database holds without the codes of its member kinds is read on
    // the lines it holds (those it was sent with) and, taken in, told in the project's log.
    const std::vector<CPartInfoEntry>& parts = PartsOf(scope);
    CSearchCondition newCondition = condition;
    CChoiceReading conditionRead;
    CInformationRecord texts;
    CFloorTable newFloors = floors;
    std::string fault;
    if (takeInformation) {
      CCtrlDBInfomation from;
      from.m_strFolder = transferFolder;
      if (!from.LoadTexts(&texts, &fault) && !fault.empty()) {
        result.Error = fault;
        return result;
      }
    }
    result.TransferCondition = items.Condition;
    if (!ReceiveConditionOf(transferFolder, items.Condition, condition, parts, &newCondition,
                            &conditionRead, &fault)) {
      result.Error = fault;
      return result;
    }
    CProcDataArray lines;
    CProcDataArray all;
    try {
      if (takeFloors) {
        CCtrlDBFloorInfo from;
        from.m_strFolder = transferFolder;
        from.LoadFloors(&newFloors, kMaxFloors);
      }
      if (items.Lines) {
        Report(progress, "受信中．．．加工明細の取得中");
        all = CollectLines(transferFolder, newCondition, scope, &result.LeftOut);
      }
    } catch (const CDBException& e) {
      result.Error = SourceUnreadableText("受信データ", transferFolder, e, rbdb::EDatabaseFile::Other);
      return result;
    }
    if (items.Lines) {
      if (all.empty()) {
        result.NothingToTransfer = true;
        result.Error = NothingToReceiveMessage(result.LeftOut, result.TransferCondition);
        return result;
      }
      lines.reserve(all.size());
      for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].MatrialTypeIndex = 0;
        std::string why = CheckFabLine(all[i]);
        if (why.empty()) {
          lines.push_back(std::move(all[i]));
        } else {
          if (result.Refused++ == 0) result.RefusedReason = std::move(why);
        }
      }
      if (result.Refused > 0 && !(takeTheRest && takeTheRest(result.Refused, result.RefusedReason))) {
        result.Declined = true;
        result.Error = std::to_string(result.Refused) + " 件の加工明細は取り込めません（" +
                       result.RefusedReason + "）";
        return result;
      }
    }

    auto project = ConnectionOf(projectFolder);
    CTransaction tx(project);

    if (takeInformation) {
      Report(progress, "受信中．．．現場情報の転送");
      CCtrlDBInfomation to;
      to.m_strFolder = projectFolder;
      if (!to.DeleteAll() || !to.StoreTexts(&texts))
        throw CDBException("[Information] を書き込めませんでした。");
    }
    if (takeFloors) {
      Report(progress, "受信中．．．階層情報の転送");
      ReplaceFloors(projectFolder, newFloors);
    }
    std::int32_t n = 0;
    CProcDataNumbering numbering;
    if (items.Lines) {
      n = static_cast<std::int32_t>(lines.size());
      // Read inside the write transaction: no other program can give numbers meanwhile. The
      // lines taken in are entered by hand as far as this project is concerned: no member of
      // it claims them.
      std::int64_t given = 0;
      try {
        given = LastGivenRcdNo(*project);
      } catch (const CDBException& e) {
        // The project's count of the numbers it has given cannot be read (a damaged value, none
        // where one is always stored): no line is numbered on a guess, and what was taken in
        // before is taken back with the transaction.
        result.Error =
            SourceUnreadableText("登録データ", projectFolder, e, rbdb::EDatabaseFile::Project);
        return result;
      }
      const std::int64_t highest = std::min<std::int64_t>(given, kLargestRcdNo);
      // Lines that would be numbered past the largest number are refused before any is written.
      if (RcdNoWouldPass(highest, n)) throw CDBException(RcdNoUsedUpText());
      numbering.LastRcdNo = static_cast<std::int32_t>(highest);
      for (size_t from = 0; from < lines.size(); from += kReceivePart) {
        const size_t to = std::min(lines.size(), from + kReceivePart);
        const auto first = static_cast<std::int32_t>(from) + 1;
        Report(progress, "受信中．．．加工明細の転送[" + std::to_string(first) + "](" +
                             std::to_string(highest + first) + ")");
        CProcDataArray part(lines.begin() + static_cast<std::ptrdiff_t>(from),
                            lines.begin() + static_cast<std::ptrdiff_t>(to));
        std::string error;
        if (!SaveHandLines(project, part, numbering, &error)) throw CDBException(error);
      }
    }
    if (items.Condition) {
      // The received range names the lines by the numbers the sender gave them: the project
      // stores it as the numbers the received lines took here, or keeps its own range when no
      // line was received.
      if (RestrictsNumbers(newCondition)) {
        result.SentRange[0] = newCondition.StartRcdNo;
        result.SentRange[1] = newCondition.EndRcdNo;
        if (n > 0) {
          result.Range = CExchangeResult::ERange::Renumbered;
          newCondition.StartRcdNo = numbering.LastRcdNo - n + 1;
          newCondition.EndRcdNo = numbering.LastRcdNo;
        } else {
          result.Range = CExchangeResult::ERange::Kept;
          newCondition.StartRcdNo = condition.StartRcdNo;
          newCondition.EndRcdNo = condition.EndRcdNo;
        }
        result.StoredRange[0] = newCondition.StartRcdNo;
        result.StoredRange[1] = newCondition.EndRcdNo;
      }
      Report(progress, "受信中．．．検索条件の転送");
      CCtrlDBSerachMode to;
      to.m_strFolder = projectFolder;
      if (!to.SaveCondition(&newCondition, parts))
        throw CDBException("[SearchMode] を書き込めませんでした。");
      CCtrlDBLogControl log;
      log.UseConnection(project);
      for (const CLogEntry& entry : conditionRead.Notices)
        if (!log.AppendLog(&entry)) throw CDBException("[LogData] を書き込めませんでした。");
    }
    tx.Commit();
    floors = newFloors;
    condition = newCondition;
    result.Ok = true;
    result.Lines = n;
  } catch (const std::exception& e) {
    result.Error = FailureText(e);
  }
  return result;
}

}  // namespace rbfabx
