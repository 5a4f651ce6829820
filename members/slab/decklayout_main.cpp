// DeckLayout.EXE: the slab program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise it shows its
// registration list. The program folder is the directory it is started in.
#include "members/common/ui/memberprogram.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"
#include "members/slab/ui/dlgslabreglist.h"
#include "members/slab/ui/dlgslabregister.h"

namespace {

class CDeckLayoutApp : public CSlabApp {
 protected:
  // Member failures are logged rows; registrations that cannot be read, or members whose lines
  // could not be written, end the run with a failure status.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunSlabBatch(*this, true)); }
  // New and edit open the registration dialog on the list. The list's batch runs within the
  // calculation range and with the classification of the extension settings.
  int RunList() override {
    QWidget* owner = nullptr;
    CMemberListHooks hooks;
    hooks.OpenRegister = [this, &owner](std::int32_t n) { return RunSlabRegister(*this, n, owner); };
    hooks.RunBatch = [this] { RunSlabBatch(*this, false); };
    CDlgSlabRegList list(*this, std::move(hooks));
    owner = &list;
    return RunMemberRegList(list);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CDeckLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
