#include "launcher/calcrun.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include "common/db/batchreport.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace rblaunch {

namespace {

// The registration table of each member step: its floor and mark columns, and the kind's name
// as the dialog's box shows it.
struct CStepTable {
  const char* table;
  const char* floor;
  const char* mark;
  const char* kind;
};
constexpr CStepTable kStepTables[6] = {
    {"[SingleBase]", "[Floor]", "[Mark]", "基礎"},
    {"[SingleBaseChain]", "[Floor]", "[Mark]", "基礎柱"},
    {"[SingleChain]", "[HeadFloor]", "[HeadStdMark]", "柱"},
    {"[SingleGirder]", "[Floor]", "[StdMark]", "梁"},
    {"[SingleSlab]", "[Floor]", "[Mark]", "床版"},
    {"[SingleWall]", "[Floor]", "[Mark]", "壁"},
};

// The registration number a member's log row carries: the first "[digits]" of its text.
std::optional<std::int32_t> LoggedNumber(const std::string& text) {
  for (std::size_t open = text.find('['); open != std::string::npos;
       open = text.find('[', open + 1)) {
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string digits = text.substr(open + 1, close - open - 1);
    if (!digits.empty() && digits.size() <= 9 &&
        digits.find_first_not_of("0123456789") == std::string::npos)
      return static_cast<std::int32_t>(std::atol(digits.c_str()));
  }
  return std::nullopt;
}

}  // namespace

std::int64_t LastLogNo(const std::string& projectFolder) {
  if (projectFolder.empty()) return 0;
  try {
    auto db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
    const CDbValue v = db->QueryValue("SELECT MAX([LogNo]) FROM [LogData]");
    return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
  } catch (const CDBException&) {
    return 0;
  }
}

std::vector<std::string> FailedMembersOfStep(const std::string& projectFolder, int step,
                                             std::int64_t afterLogNo) {
  std::vector<std::string> names;
  if (projectFolder.empty() || step < 0 || step >= 6) return names;
  const CStepTable& t = kStepTables[step];
  try {
    auto db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
    std::vector<std::string> floorNames;
    {
      auto& st = db->Prepare("SELECT [Index], [FloorName] FROM [FloorInfo]");
      while (st.Step()) {
        const std::int64_t i = st.ColumnInt(0);
        if (i < 0 || i > 50) continue;
        if (floorNames.size() <= static_cast<std::size_t>(i))
          floorNames.resize(static_cast<std::size_t>(i) + 1);
        floorNames[static_cast<std::size_t>(i)] = st.ColumnText(1);
      }
      st.Reset();
    }
    std::vector<std::int32_t> numbers;
    std::set<std::int32_t> seen;
    {
      auto& st = db->Prepare(
          "SELECT [Document] FROM [LogData] WHERE [LogNo] > ? AND [StatusCode] = ? AND "
          "[Movement] = ? ORDER BY [LogNo]");
      st.Bind(1, CDbValue{afterLogNo});
      st.Bind(2, CDbValue{std::int64_t{kLogStatusError}});
      st.Bind(3, CDbValue{std::int64_t{kLogMoveCalc}});
      while (st.Step())
        if (const auto n = LoggedNumber(st.ColumnText(0)); n && seen.insert(*n).second)
          numbers.push_back(*n);
      st.Reset();
    }
    auto& st = db->Prepare(std::string("SELECT ") + t.floor + ", " + t.mark + " FROM " +
                           t.table + " WHERE [RcdNo] = ?");
    for (const std::int32_t n : numbers) {
      std::string name = std::string(t.kind) + " ";
      st.Bind(1, CDbValue{std::int64_t{n}});
      if (st.Step()) {
        const std::int64_t floor = st.ColumnInt(0);
        const bool named = floor >= 0 && static_cast<std::size_t>(floor) < floorNames.size() &&
                           !floorNames[static_cast<std::size_t>(floor)].empty();
        name += (named ? floorNames[static_cast<std::size_t>(floor)] : std::to_string(floor)) +
                " " + st.ColumnText(1);
      } else {
        name += "登録番号 " + std::to_string(n);
      }
      st.Reset();
      names.push_back(std::move(name));
    }
  } catch (const CDBException& e) {
    (void)e;
  }
  return names;
}

void CCalcRun::NoteFailedMembers() {
  if (m_nChildStep < 0 || m_nChildStep >= 6) return;
  std::vector<std::string> names =
      FailedMembersOfStep(m_strProjectFolder, m_nChildStep, m_nLogBefore);
  m_failed.insert(m_failed.end(), names.begin(), names.end());
  m_nChildStep = -1;
}

std::string CCalcRun::StepProgram(int step) {
  static const char* const kPrograms[kProgramSteps] = {
      "FootingLayout", "PierLayout", "ColumnLayout",   "BeamLayout",
      "DeckLayout",    "PanelLayout", "ExtensionInput", "TallyRun"};
  return step >= 0 && step < kProgramSteps ? kPrograms[step] : std::string();
}

bool CCalcRun::StepTicked(int step) const {
  switch (step) {
    case 0: return m_options.m_bFooting;
    case 1: return m_options.m_bPier;
    case 2: return m_options.m_bColumn;
    case 3: return m_options.m_bGirder;
    case 4: return m_options.m_bSlab;
    case 5: return m_options.m_bWall;
    case 6: return m_options.m_bMulti;
    case 7: return m_options.m_bTakeOff;
    default: return false;
  }
}

void CCalcRun::Start() {
  m_nStep = 0;
  m_bRunning = true;
  m_nChildStep = -1;
  m_failed.clear();
}

bool CCalcRun::OnTick() {
  if (!m_bRunning) return false;
  RunStep();
  if (m_nStep >= kStepCount) {
    m_bRunning = false;
    if (!m_failed.empty())
      rbui::Ui().MessageBox(BatchEndMessage(m_failed), rbui::kCaptionConfirm, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
  }
  return m_bRunning;
}

void CCalcRun::RunStep() {
  if (m_child.IsBusy()) return;
  // A program that could not save all its work is reported, and the run goes on.
  if (const std::optional<int> status = m_child.TakeEndedStatus(); status && *status != 0) {
    const std::string& module = m_child.Module();
    const std::string text = *status == rbapp::kExitNotSaved
                                 ? rbtext::Format(kMsgRunNotSaved, module.c_str())
                                 : rbtext::Format(kMsgRunFailed, module.c_str(), *status);
    rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
  NoteFailedMembers();
  const std::string program = StepProgram(m_nStep);
  // An unticked step costs nothing: its program is not even looked for.
  if (!program.empty() && StepTicked(m_nStep)) {
    const std::string fileName = rbproc::ExecutableFileName(program);
    m_child.SetModule(fileName);
    if (!rbfs::Exists(rbfs::Join(m_strProgramFolder, fileName))) {
      rbui::Ui().MessageBox(rbtext::Format(kMsgNotFound, fileName.c_str()),
                            rbui::kCaptionSystemError, rbui::Buttons::Ok, rbui::Icon::Error);
    } else {
      m_nLogBefore = LastLogNo(m_strProjectFolder);
      rbproc::ChildHandle child = rbproc::StartProgram(m_strProgramFolder, fileName, {"1"});
      m_child.SetChild(child);
      if (child.pid != 0) m_nChildStep = m_nStep;
      if (child.pid == 0)
        rbui::Ui().MessageBox(rbtext::Format(kMsgStartFailed, fileName.c_str()),
                              rbui::kCaptionStartError, rbui::Buttons::Ok, rbui::Icon::Error);
    }
  }
  ++m_nStep;
}

bool ClearCalcResults(const std::string& projectFolder, bool clearResults, bool clearLog) {
  if (!clearResults && !clearLog) return true;
  using rbui::Ui;
  std::unique_ptr<rbui::IProgress> progress = Ui().CreateProgress();
  auto show = [&](const char* message) {
    if (progress) progress->SetMessage(message);
  };
  if (progress) {
    progress->SetTitle("初期化機能");
    progress->SetCaption(" 初 期 化");
  }
  bool ok = false;
  {
    rbui::CWaitCursor wait;
    try {
      if (projectFolder.empty()) throw CDBException("no project folder");
      auto conn =
          CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
      CTransaction tx(conn);
      if (clearResults) {
        show("初期化中．．．計算結果");
        conn->Exec("DELETE FROM [ProcData]");
      }
      if (clearLog) {
        show("初期化中．．．動作記録");
        conn->Exec("DELETE FROM [LogData]");
      }
      tx.Commit();
      ok = true;
    } catch (const CDBException&) {
      ok = false;
    }
  }
  if (progress) progress->Close();
  if (!ok) {
    Ui().MessageBox(kMsgClearFailed, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  }
  Ui().Beep();
  return true;
}

}  // namespace rblaunch
