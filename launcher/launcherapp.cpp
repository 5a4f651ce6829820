/*
 * Start-up steps that report to the user: preparing the shared block and giving way to a launcher
 * already running.
 */
#include "launcher/launcherapp.h"

#include "common/platform/uiservices.h"

namespace rblaunch {

bool CreateTypeCodeArea(rbshm::CSharedBlock& block, const std::string& name) {
  if (!block.Create(name, rbshm::kTypeCodeAreaBytes)) {
    // Only a mapping failure gets its own text; every other cause is reported as a failed
    // creation.
    const char* text =
        block.LastFailure() == rbshm::CSharedBlock::Failure::kMap ? kMsgShmMap : kMsgShmCreate;
    rbui::Ui().MessageBox(text, kLauncherTitle, rbui::Buttons::Ok, rbui::Icon::Warning);
    return false;
  }
  block.StoreCount(0);
  return true;
}

void ReportAlreadyRunning(rbproc::CSingleInstance& single) {
  single.NotifyFirst();
  rbui::Ui().WarningSound();
  rbui::Ui().MessageBox(kMsgAlreadyRunning, kLauncherTitle, rbui::Buttons::Ok,
                        rbui::Icon::Information);
}

}  // namespace rblaunch
