// FootingLayout.ui.so: the footing program with its windows, loaded by FootingLayout.EXE when
// no plain argument asks for the batch: its registration list.
#include "members/common/ui/dlgfootingreglist.h"
#include "members/common/ui/memberprogram.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"
#include "members/footing/ui/dlgfootingregister.h"

namespace {

class CFootingLayoutWindows : public CFootingApp {
 protected:
  int RunList() override {
    return RunMemberRegListOf<CDlgFootingRegList>(
        [this](std::int32_t n, QWidget* owner) { return RunFootingRegister(*this, n, owner); },
        [this] { RunFootingBatch(*this, false); }, {}, *this, m_CalcTarget);
  }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CFootingLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
