/*
 * Starts programs for menus and dialogs and tracks the child each slot started last.
 * StartChildProgram runs its checks, asks or beeps as the variant demands, starts the process and
 * hands the result to the slot. The slot notices the child's end only when IsBusy is called, which
 * then keeps the exit status for TakeEndedStatus.
 */
#include "common/platform/childstarter.h"

#include <vector>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace rblaunch {

bool CChildSlot::IsBusy() {
  if (!m_bChildStarted) return false;
  if (rbproc::IsRunning(m_child)) return true;
  m_bChildStarted = false;
  m_endedStatus = m_child.exitStatus;
  return false;
}

// Yields nothing until IsBusy has seen the child end, so callers poll that first.
std::optional<int> CChildSlot::TakeEndedStatus() {
  std::optional<int> status = m_endedStatus;
  m_endedStatus.reset();
  return status;
}

void CChildSlot::SetChild(rbproc::ChildHandle child) {
  m_child = child;
  // Drops a status nobody collected, so it cannot be taken for the new child's. A pid of 0, a
  // failed start, leaves the slot idle.
  m_endedStatus.reset();
  m_bChildStarted = child.pid != 0;
}

bool ProgramExists(const std::string& programFolder, const std::string& program) {
  return rbfs::Exists(rbfs::Join(programFolder, rbproc::ExecutableFileName(program)));
}

EStartOutcome StartChildProgram(CChildSlot& slot, const CStartRequest& request) {
  using rbui::Ui;
  const EStartVariant v = request.variant;
  const std::string fileName = rbproc::ExecutableFileName(request.program);
  const std::string path = rbfs::Join(request.programFolder, fileName);

  // Comes before the running check, so variant G reports Missing even while the slot is busy.
  if (v == EStartVariant::G && !rbfs::Exists(path)) return EStartOutcome::Missing;
  if (slot.IsBusy()) return EStartOutcome::Busy;
  // The caller's check runs only once the slot is known to be idle; a busy slot never triggers it.
  if (v == EStartVariant::H && request.validate && !request.validate())
    return EStartOutcome::Declined;

  if (v == EStartVariant::F) {
    if (Ui().MessageBox("加工帳入力を開始しますか？", "登録編集メニュー", rbui::Buttons::YesNo,
                        rbui::Icon::Question) != rbui::Answer::Yes)
      return EStartOutcome::Declined;
  } else if (v != EStartVariant::D) {
    Ui().Beep();
  }

  slot.SetModule(fileName);
  if (!rbfs::Exists(path)) {
    Ui().MessageBox(rbtext::Format(kMsgNotFound, fileName.c_str()), rbui::kCaptionSystemError,
                    rbui::Buttons::Ok, rbui::Icon::Error);
    return EStartOutcome::Missing;
  }

  const bool waitCursor =
      v == EStartVariant::A || v == EStartVariant::G || v == EStartVariant::H;
  if (waitCursor) Ui().BeginWaitCursor();
  std::vector<std::string> args;
  if (request.tail) args.push_back(*request.tail);  // one argument, blanks and all
  rbproc::ChildHandle child = rbproc::StartProgram(request.programFolder, fileName, args);
  slot.SetChild(child);
  if (child.pid == 0) {
    Ui().MessageBox(rbtext::Format(kMsgStartFailed, fileName.c_str()), rbui::kCaptionStartError,
                    rbui::Buttons::Ok, rbui::Icon::Error);
  }
  if (v == EStartVariant::C) Ui().Beep();
  if (v == EStartVariant::D && child.pid != 0) Ui().Beep();
  if (waitCursor) Ui().EndWaitCursor();
  return child.pid != 0 ? EStartOutcome::Started : EStartOutcome::Failed;
}

}  // namespace rblaunch
