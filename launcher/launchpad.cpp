#include "launcher/launchpad.h"

#include <QApplication>
#include <QSocketNotifier>
#include <memory>

#include "common/db/schema.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/sharedmem.h"
#include "common/platform/singleinstance.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "launcher/dlgtopmenu.h"
#include "launcher/launcherapp.h"

namespace rblaunch {

int RunLaunchpad(QApplication& app) {
  QApplication::setApplicationName(QString::fromUtf8(kLauncherName));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);

  CLauncherApp state;
  state.m_strProgramFolder = rbfs::CurrentDirectory();

  // One launcher per program folder: another installation's launcher runs beside it.
  rbproc::CSingleInstance single(rbproc::InstanceName(kLauncherName, state.m_strProgramFolder));
  if (single.TryAcquire() == rbproc::CSingleInstance::Result::kAlreadyRunning) {
    ReportAlreadyRunning(single);
    return 0;
  }
  // A lock that cannot be taken at all (kError) does not keep the user from working.
  // The control database's check every program makes (missing, 0 bytes, damaged, a master
  // without rows): the menu does not open on one that cannot be used.
  if (!rbdb::ControlDatabaseUsable(state.m_strProgramFolder, kLauncherName))
    return rbapp::kExitStartFailed;
  // An older catalogue of this folder takes the corrected rows of the shipped shapes before any
  // program publishes it into the shared block; a failure leaves it as it was.
  UpdateShapeCatalogues(state.m_strProgramFolder);
  // A member-kind master without a kind a member program writes gets it, so the take-off weighs
  // that kind's lines; a failure leaves the master as it was.
  UpdateMemberKindMaster(state.m_strProgramFolder);

  const std::string blockName = rbshm::TypeCodeAreaName(state.m_strProgramFolder);
  rbshm::CSharedBlock block;
  CreateTypeCodeArea(block, blockName);

  {
    CDlgTopMenu menu(state);
    std::unique_ptr<QSocketNotifier> raiseRequests;
    if (single.ListenFd() >= 0) {
      raiseRequests = std::make_unique<QSocketNotifier>(single.ListenFd(), QSocketNotifier::Read);
      QObject::connect(raiseRequests.get(), &QSocketNotifier::activated, &menu, [&] {
        if (single.TakeRaiseRequest()) menu.Raise();
      });
    }
    menu.exec();
  }

  // No stale catalogue outlives the launcher: programs still running keep their mapping.
  if (block.IsValid()) {
    block.Close();
    rbshm::CSharedBlock::Unlink(blockName);
  }
  (void)app;
  return 0;
}

}  // namespace rblaunch
