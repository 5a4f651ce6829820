#pragma once
// The project-information program (SiteProfile): the project it edits, what it reads at start,
// the comment's split into stored lines and back, and the register of the header, the comment
// and the structure types.
#include <cstddef>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/structtype.h"

namespace rbsettings {

// BeamSpecs without a current project.
inline constexpr char kMsgNotFoundDatabase[] = "Not Found Database!";
// SiteProfile started without a project folder.
inline constexpr char kMsgNoFolderGiven[] = "作業フォルダが指定されていません。";
// A stored comment line holds at most this many CP932 bytes.
inline constexpr std::size_t kCommentLineBytes = 80;

// The comment text cut into the lines "[Comment]" stores: a line break ends a line (an empty
// line becomes "~"), a line longer than 80 CP932 bytes goes on in the next line, cut between
// characters; carriage returns are dropped; at most 80 lines, the rest is dropped. A text that
// ends with a line break gives no extra empty line.
std::vector<std::string> SplitComment(const std::string& text);
// The stored lines as the comment text: each line ("~" as an empty line) followed by "\n".
std::string JoinComment(const std::vector<std::string>& lines);

// What one run edits: the header texts, the comment and the structure types.
struct CProjectInfo {
  CInformationRecord Texts;
  std::string Comment;
  CStructTypes Types{};
  bool operator==(const CProjectInfo&) const = default;
};

// The project as stored: empty texts, comment or types where a table has no row or cannot be
// read; `fault` gets kMsgSettingUnreadable for the first that cannot be read (what is shown then
// must not be registered over it).
CProjectInfo LoadProjectInfo(const std::string& projectFolder, std::string* fault);
// Replaces "[Information]" by one row of the texts, "[Comment]" by the comment's lines and
// writes the structure types over the first "[StructType]" row, all in one transaction: false
// when any part cannot be written, and then none of the three tables has changed.
bool RegisterProjectInfo(const std::string& projectFolder, const CProjectInfo& info);

// What the program holds for its whole run.
class CProjectInfoApp {
 public:
  // `arguments` are the command-line arguments after the program name; the first names the
  // project folder. Reads the floors of the project and the material names of the control
  // database in `programFolder`, and the general specification and overall method values the
  // summary prints.
  // No argument (kMsgNoFolderGiven), a folder that is not there or holds no project database,
  // and a control or project database that cannot be used raise rbapp::CStartFailure naming
  // the folder or file and the reason (rbdb::RequireUsableDatabases); nothing is read or
  // written then. A project that cannot be saved is told first (the program goes on).
  void StartUp(const std::vector<std::string>& arguments, const std::string& programFolder);

  std::string m_strFolder;  // the project folder
  CFloorTable m_floors;
  std::vector<std::string> m_materials;  // "[Matrial]" names in table order, at most 20
  CMethodGeneralBlock m_general{};
  CMethodAllBlock m_all{};
};

// At most this many materials are read at start.
inline constexpr std::size_t kMaxMaterials = 20;

}  // namespace rbsettings
