// ColumnLayout.EXE: the column program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise it shows its
// window. The program folder is the directory it is started in.
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/common/ui/memberprogram.h"

namespace {

class CColumnLayoutApp : public CColumnApp {
 protected:
  int RunBatch() override {
    RunColumnBatch(*this, true);
    return 0;
  }
  int RunList() override { return RunMemberPlaceholder(*this); }
};

}  // namespace

int main(int argc, char** argv) {
  CColumnLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
