// PanelLayout.EXE: the wall program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise, until the
// registration list comes, it offers the batch calculation of every wall after its question.
// The program folder is the directory it is started in.
#include "members/common/ui/memberprogram.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"

namespace {

class CPanelLayoutApp : public CWallApp {
 protected:
  // Member failures are logged rows; registrations that cannot be read end the run with a
  // failure status.
  int RunBatch() override { return RunWallBatch(*this, {}, true).MembersRead ? 0 : 1; }
  int RunList() override {
    RunWallBatch(*this, {}, false);
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CPanelLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
