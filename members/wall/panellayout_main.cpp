// PanelLayout.EXE: the wall program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise its window part
// (panellayout_windows.cpp) shows its registration list. The program folder is the directory
// it is started in.
#include "members/common/memberprogram.h"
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
};

}  // namespace

int main(int argc, char** argv) { return RunMemberProgram<CPanelLayoutApp>(argc, argv); }
