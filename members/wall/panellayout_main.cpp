// PanelLayout.EXE: the wall program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise it shows its
// registration list. The program folder is the directory it is started in.
#include "members/common/ui/memberprogram.h"
#include "members/wall/ui/dlgwallreglist.h"
#include "members/wall/ui/dlgwallregister.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"

namespace {

class CPanelLayoutApp : public CWallApp {
 protected:
  // Member failures are logged rows; registrations that cannot be read end the run with a
  // failure status.
  int RunBatch() override {
    return MemberBatchExitStatus(ProgramName(), RunWallBatch(*this, {}, true));
  }
  // New and edit open the registration dialog on the number.
  int RunList() override {
    QWidget* owner = nullptr;
    CMemberListHooks hooks;
    hooks.OpenRegister = [this, &owner](std::int32_t n) {
      return RunWallRegister(*this, n, owner);
    };
    hooks.RunBatch = [this] { RunWallBatch(*this, m_BatchRange, false); };
    CDlgWallRegList list(*this, std::move(hooks));
    owner = &list;
    return RunMemberRegList(list);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CPanelLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
