#pragma once
// The exchange of fabrication lines through the transfer database "QVCONST.MDB" in the folder
// "SENDTO" of the program folder: the send copies the project's header, floors, search condition
// and the lines that pass the condition into it; the receive takes chosen parts of it back into
// the current project, appending the lines under new record numbers. Each send is one
// transaction on the transfer database and each receive one on the project: a failure leaves
// the database as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"
#include "common/rebar/procdatarecord.h"
#include "common/db/searchcondition.h"

namespace rbfabx {

// The transfer folder inside the program folder (also made by EnsureProgramFolderDatabases).
using ::kTransferFolder;

// The transfer folder of a program folder.
std::string TransferFolder(const std::string& programFolder);
// The path of the transfer database inside `transferFolder`; empty when there is none.
std::string TransferDatabasePath(const std::string& transferFolder);

// Called with each step's message line before the step runs.
using CProgressFn = std::function<void(const std::string&)>;

// The lines of "[ProcData]" in `folder` (a project or the transfer folder) in "[RcdNo]" order
// that pass `condition`; `leftOut` gets how many it left out (TallySearchCondition). Raises
// CDBException when the table cannot be read.
CProcDataArray CollectLines(const std::string& folder, const CSearchCondition& condition,
                            const CSearchScope& scope, std::int64_t* leftOut = nullptr);
// How many of those lines there are (the same walk, nothing kept); `leftOut` as CollectLines.
std::int64_t CountLines(const std::string& folder, const CSearchCondition& condition,
                        const CSearchScope& scope, std::int64_t* leftOut = nullptr);

struct CExchangeResult {
  bool Ok = false;
  std::int32_t Lines = 0;              // lines written
  std::string Error;                   // why it failed (nothing was written then)
  // The lines the condition left out: of the project (a send) or of the transfer database (a
  // receive); and whether no line passed the condition of a send, or of a receive that takes
  // lines, so nothing was written (not Ok; Error is NothingToSendMessage or
  // NothingToReceiveMessage).
  std::int64_t LeftOut = 0;
  bool NothingToTransfer = false;
  // A receive that applied the transfer database's own condition (検索条件 taken), which
  // replaces the project's: LeftOut is what that condition left out.
  bool TransferCondition = false;
  std::vector<std::string> Skipped;    // items left out because the transfer database lacks them
  // A receive that took the transfer database's condition (検索条件) with a range of record
  // numbers (番号指定, `SentRange`): the lines received are numbered anew after the project's
  // largest number given, so the range the project stores is the received lines' new numbers
  // (`Renumbered`, `StoredRange`); without lines received it names none of the project's lines
  // and the project keeps its own (`Kept`, `StoredRange`). Told by ReceivedRangeText.
  enum class ERange { Taken, Renumbered, Kept };
  ERange Range = ERange::Taken;
  std::int32_t SentRange[2] = {0, 0};
  std::int32_t StoredRange[2] = {0, 0};
  // The receive: lines of the transfer database that may not be stored (`CheckFabLines`: a
  // count or length out of range, a material or size code of -1), never imported; the reason of
  // the first of them; and whether the user then chose to import nothing (nothing was written).
  std::int32_t Refused = 0;
  std::string RefusedReason;
  bool Declined = false;
  // The send: the project's floors and the condition it sent (the running program takes them).
  CFloorTable Floors;
  CSearchCondition Condition;
};

// The closing message of a send or receive that wrote `lines` lines.
std::string DoneMessage(std::int32_t lines);
// The lines a send's condition left out (ConditionLeftOutText; empty for none).
std::string SendLeftOutText(std::int64_t leftOut);
// The closing message of a send that wrote lines: DoneMessage, then SendLeftOutText on the
// next line when the condition left lines out.
std::string SentMessage(const CExchangeResult& sent);
// The lines a receive's condition left out of the transfer database (empty for none): the
// content check shows it, and a receive's closing message gives it after DoneMessage
// (ReceivedMessage). Under the project's condition ConditionLeftOutText, set in the fabrication
// book's 検索; under the transfer database's own (`transferCondition`, 検索条件 taken), which no
// window of this project sets, the advice to untick 検索条件 or to make the send again.
std::string ReceiveLeftOutText(std::int64_t leftOut, bool transferCondition = false);
// What a receive did with the received condition's range of record numbers (empty when it took
// it as it stands): stored as the received lines' new numbers, or left as the project's.
std::string ReceivedRangeText(const CExchangeResult& received);
// The closing message of a receive: DoneMessage, then on the next lines ReceivedRangeText and
// ReceiveLeftOutText where they say anything.
std::string ReceivedMessage(const CExchangeResult& received);
// A send that found no line to send: "転送する加工明細がありません。転送用のデータは前のままです。"
// and, on the next line, SendLeftOutText when the condition left lines out.
std::string NothingToSendMessage(std::int64_t leftOut);
// A receive of lines that found none to take:
// "受信する加工明細がありません。現在のデータは前のままです。" and, on the next line,
// ReceiveLeftOutText when the condition left lines out.
std::string NothingToReceiveMessage(std::int64_t leftOut, bool transferCondition = false);
// The notice of a receive that skipped the items `skipped` (the project kept its own).
std::string SkippedMessage(const std::vector<std::string>& skipped);

// What the content check shows of the transfer database: its site texts (empty without an
// "[Information]" row), the number of its lines that pass the condition the receive would apply
// and of those it leaves out: `condition`, or with `transferCondition` (検索条件 ticked) the
// transfer database's own, which then replaces the project's.
struct CTransferContents {
  bool Ok = false;
  std::string Error;  // a missing transfer database or a database error
  CInformationRecord Site;
  std::int64_t Lines = 0;
  std::int64_t LeftOut = 0;
  bool TransferCondition = false;  // counted with the transfer database's own condition
};
CTransferContents ReadTransferContents(const std::string& transferFolder,
                                       const CSearchCondition& condition,
                                       const CSearchScope& scope, bool transferCondition = false);
// The site texts of the "[Information]" row of `folder`; empty texts without a row or database.
// Texts that cannot be read are empty too, and `fault` says why
// (kMsgSettingUnreadable).
CInformationRecord LoadSiteTexts(const std::string& folder, std::string* fault);

// The send: the project's header (empty texts without a row), its 51 floors, the condition
// stored in the project (the defaults without a row; its member kinds with their codes and their
// positions in `scope.Parts`) and the lines that pass it, with their own record numbers, replace
// those of the transfer database. The condition and the lines are read before anything is
// written: when no line passes, the send ends NothingToTransfer and the transfer database keeps
// what it held.
CExchangeResult SendToTransfer(const std::string& projectFolder, const std::string& transferFolder,
                               const CSearchScope& scope, const CProgressFn& progress = {});

struct CReceiveItems {
  bool Information = false;  // 現場情報
  bool Floors = false;       // 階層情報
  bool Condition = false;    // 検索条件
  bool Lines = true;         // 加工明細
};

// Asked before a receive writes anything when some lines of the transfer database are refused:
// their number and the reason of the first. True imports the other lines (and the other ticked
// items); false imports nothing.
using CTakeTheRestFn = std::function<bool(std::int32_t refused, const std::string& reason)>;

// The question of a receive with refused lines: how many, why the first, take the rest?
std::string RefusedLinesQuestion(std::int32_t refused, const std::string& reason);

// The receive. `floors` and `condition` are the running program's: they take the received floors
// and condition. A received condition's member kinds are read by their codes; one sent by
// positions alone is read on the transfer database's lines (ReadLegacySelections) and, taken in,
// told in the project's log; its range of record numbers is stored as the received lines' new
// numbers, or not taken when no lines are received (CExchangeResult::Range). Ticked items the
// transfer database lacks ("[Information]" or "[FloorInfo]" without
// rows) are skipped and named in Skipped; the project keeps its own. Lines that may not be stored
// are counted in Refused and never imported; the rest only when `takeTheRest` says yes (without
// it, nothing is imported then). The question is asked before the project is written, so no
// write lock is held while the user answers. A receive of lines that finds no line passing the
// condition ends NothingToTransfer before anything is written, the other ticked items too, as a
// send with nothing to send does.
CExchangeResult ReceiveFromTransfer(const std::string& projectFolder,
                                    const std::string& transferFolder, const CReceiveItems& items,
                                    CFloorTable& floors, CSearchCondition& condition,
                                    const CSearchScope& scope, const CProgressFn& progress = {},
                                    const CTakeTheRestFn& takeTheRest = {});

}  // namespace rbfabx
