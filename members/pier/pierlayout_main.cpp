// PierLayout.EXE: the footing-column program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise its window part
// (pierlayout_windows.cpp) shows its registration list. The program folder is the directory it
// is started in.
#include "members/common/memberprogram.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"

namespace {

class CPierLayoutApp : public CPedestalApp {
 protected:
  // Member failures are logged rows, not an exit status: the launcher's run goes on; a project
  // whose registrations cannot be read, or work that could not be saved, is one.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunPedestalBatch(*this, true)); }
};

}  // namespace

int main(int argc, char** argv) { return RunMemberProgram<CPierLayoutApp>(argc, argv); }
