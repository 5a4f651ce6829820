#pragma once
// The method-setting programs: one program, installed as OverallSpecs.EXE ("[MethodAll]"),
// ColumnSpecs.EXE ("[MethodChain]"), FootingSpecs.EXE ("[MethodBase]"), PanelSpecs.EXE
// ("[MethodWall]") and DeckSpecs.EXE ("[MethodSlab]"), that edits the one settings row of its
// table in the current project. The name it was started under chooses the table. A program whose
// table has not come yet says so and ends.
//
// Here the start of the program; the tables' descriptions, their reading, check and save are
// shared with the member programs (common/db/methodspectables.h). The form is `CDlgMethodSpecs`
// (settings/ui).
#include <string>

#include "common/db/methodspectables.h"

namespace rbsettings {

// The start of a method-setting program: the current project of the control database of
// `programFolder`, which must hold the project database. A control or project database that
// cannot be used raises rbapp::CStartFailure naming the file and the reason
// (rbdb::FindUsableProject); no current project is NoProject (rbdb::NoProjectChosenMessage:
// the control database whose "[WorkFolder]" holds none).
enum class ESpecStart { Open, NoTableYet, NoProject, Unreadable };
struct CSpecStart {
  ESpecStart result = ESpecStart::NoProject;
  std::string projectFolder;
  CSpecRow row;
  std::string message;  // what to show when the window does not open
};
CSpecStart StartMethodSpecs(const std::string& programFolder, const CSpecTable& table);

inline constexpr char kMsgUnreadableProject[] =
    "プロジェクトのデータベースを読み込めません。\n%s";

}  // namespace rbsettings
