// FootingLayout.EXE: the footing program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise it shows its
// registration list. The program folder is the directory it is started in.
#include "members/common/ui/dlgfootingreglist.h"
#include "members/common/ui/memberprogram.h"
#include "members/footing/footingapp.h"

namespace {

class CFootingLayoutApp : public CFootingApp {
 protected:
  int RunList() override {
    CDlgFootingRegList list(*this, m_CalcTarget, CMemberListHooks{});
    return RunMemberRegList(list);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CFootingLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
