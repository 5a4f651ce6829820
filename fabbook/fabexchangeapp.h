#pragma once
// What the exchange program holds for its run: the program, transfer and project folders, the
// member kinds of the control database (for the search dialog's lists), the project's 51 floors
// and the current search condition, which selects the lines of a send, a content check and a
// receive. Plain C++: the dialogs and the tests work on the same object.
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/searchcondition.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"

namespace rbfabx {

inline constexpr char kExchangeTitle[] = "FabExchange";
inline constexpr char kMsgNoWorkFolder[] = "作業フォルダを特定できません！";
inline constexpr int kExchangeMaxParts = 100;

class CFabExchangeApp {
 public:
  enum class EStart {
    kReady,      // the main dialog may open
    kNoProject,  // no control database or no current project: "作業フォルダを特定できません！"
    kFailed,     // a database or the stored condition could not be read; *error says why
  };
  // The folders (the transfer folder is "SENDTO" of `programFolder`), the member kinds of the
  // control database, then the project's condition (open floor range and the defaults when the
  // project has none) and its 51 floors.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then.
  EStart StartUp(const std::string& programFolder, std::string* error = nullptr);

  CSearchScope SearchScope() const { return CSearchScope{kMaxFloors, &Parts}; }

  std::string ProgramFolder;
  std::string TransferFolder;
  std::string ProjectFolder;
  std::vector<CPartInfoEntry> Parts;  // by Code, at most 100
  CFloorTable Floors;                 // 51 slots, named or not
  CSearchCondition Condition;
};

}  // namespace rbfabx
