// FootingLayout.EXE: the footing program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise its window part
// (footinglayout_windows.cpp) shows its registration list. The program folder is the directory
// it is started in.
#include "members/common/memberprogram.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"

namespace {

class CFootingLayoutApp : public CFootingApp {
 protected:
  // Member failures are logged rows, not an exit status: the launcher's run goes on; a project
  // whose registrations cannot be read, or work that could not be saved, is one.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunFootingBatch(*this, true)); }
};

}  // namespace

int main(int argc, char** argv) { return RunMemberProgram<CFootingLayoutApp>(argc, argv); }
