// PierLayout.EXE: the footing-column program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise it shows its
// registration list. The program folder is the directory it is started in.
#include "members/common/ui/dlgpedestalreglist.h"
#include "members/common/ui/memberprogram.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/ui/dlgpedestalregister.h"

namespace {

class CPierLayoutApp : public CPedestalApp {
 protected:
  // Member failures are logged rows, not an exit status: the launcher's run goes on; a project
  // whose registrations cannot be read, or work that could not be saved, is one.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunPedestalBatch(*this, true)); }
  int RunList() override {
    QWidget* owner = nullptr;
    CMemberListHooks hooks;
    hooks.OpenRegister = [this, &owner](std::int32_t n) {
      return RunPedestalRegister(*this, n, owner);
    };
    hooks.RunBatch = [this] { RunPedestalBatch(*this, false); };
    CDlgPedestalRegList list(*this, m_CalcTarget, std::move(hooks));
    owner = &list;
    return RunMemberRegList(list);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CPierLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
