// DeckLayout.EXE: the slab program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise, until the
// registration list comes, it offers the batch calculation of every slab after its question.
// The program folder is the directory it is started in.
#include "members/common/ui/memberprogram.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"

namespace {

class CDeckLayoutApp : public CSlabApp {
 protected:
  // Member failures are logged rows; registrations that cannot be read, or members whose lines
  // could not be written, end the run with a failure status.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunSlabBatch(*this, true)); }
  int RunList() override {
    RunSlabBatch(*this, false);
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CDeckLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
