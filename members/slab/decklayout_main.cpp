// DeckLayout.EXE: the slab program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise its window part
// (decklayout_windows.cpp) shows its registration list. The program folder is the directory it
// is started in.
#include "members/common/memberprogram.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"

namespace {

class CDeckLayoutApp : public CSlabApp {
 protected:
  // Member failures are logged rows; registrations that cannot be read, or members whose lines
  // could not be written, end the run with a failure status.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunSlabBatch(*this, true)); }
};

}  // namespace

int main(int argc, char** argv) { return RunMemberProgram<CDeckLayoutApp>(argc, argv); }
