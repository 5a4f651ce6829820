// PanelLayout.ui.so: the wall program with its windows, loaded by PanelLayout.EXE when no plain
// argument asks for the batch. Its registration list; new and edit open the registration dialog
// on the number.
#include "members/common/ui/memberprogram.h"
#include "members/wall/ui/dlgwallreglist.h"
#include "members/wall/ui/dlgwallregister.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"

namespace {

class CPanelLayoutWindows : public CWallApp {
 protected:
  int RunList() override {
    return RunMemberRegListOf<CDlgWallRegList>(
        [this](std::int32_t n, QWidget* owner) { return RunWallRegister(*this, n, owner); },
        [this] { RunWallBatch(*this, m_BatchRange, false); }, {}, *this);
  }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CPanelLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
