#pragma once
// What the take-off mode program (TallyModes) holds for its whole run, and its start-up: the
// folders, the bar sizes (for the spiral limits), the member kinds and the 51 floors (for the
// search condition). It has no progress popup: the loads are small.
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/settingstables.h"

// Shown (caption "エラー") when a dialog of the program could not store its rows; nothing was
// changed and the dialog stays open.
inline constexpr char kMsgModesNotStored[] =
    "登録できませんでした。\nデータベースが使用中か、書き込めない状態です。";

class CTakeoffModeApp {
 public:
  // Reads the project folder from "[WorkFolder]" of the program folder, then the sizes, member
  // kinds and floors. False when no project is chosen ("[WorkFolder]" empty); the caller then
  // shows "作業フォルダを特定できません！" and ends. Tables that cannot be read stay empty.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then.
  bool StartUp(const std::string& programFolder);

  std::string ProgramFolder;
  std::string ProjectFolder;
  std::vector<CSizeEntry> Sizes;      // in order of Code, at most 30
  std::vector<CPartInfoEntry> Parts;  // in order of Code, at most 100
  CFloorTable Floors;                 // always 51 entries
};
