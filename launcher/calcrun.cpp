#include "launcher/calcrun.h"

#include <memory>
#include <optional>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace rblaunch {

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
}

bool CCalcRun::OnTick() {
  if (!m_bRunning) return false;
  RunStep();
  if (m_nStep >= kStepCount) m_bRunning = false;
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
  const std::string program = StepProgram(m_nStep);
  // An unticked step costs nothing: its program is not even looked for.
  if (!program.empty() && StepTicked(m_nStep)) {
    const std::string fileName = rbproc::ExecutableFileName(program);
    m_child.SetModule(fileName);
    if (!rbfs::Exists(rbfs::Join(m_strProgramFolder, fileName))) {
      rbui::Ui().MessageBox(rbtext::Format(kMsgNotFound, fileName.c_str()),
                            rbui::kCaptionSystemError, rbui::Buttons::Ok, rbui::Icon::Error);
    } else {
      rbproc::ChildHandle child = rbproc::StartProgram(m_strProgramFolder, fileName, {"1"});
      m_child.SetChild(child);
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
