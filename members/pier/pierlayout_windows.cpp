// PierLayout.ui.so: the footing-column program with its windows, loaded by PierLayout.EXE when
// no plain argument asks for the batch: its registration list.
#include "members/common/ui/dlgpedestalreglist.h"
#include "members/common/ui/memberprogram.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/ui/dlgpedestalregister.h"

namespace {

class CPierLayoutWindows : public CPedestalApp {
 protected:
  int RunList() override {
    return RunMemberRegListOf<CDlgPedestalRegList>(
        [this](std::int32_t n, QWidget* owner) { return RunPedestalRegister(*this, n, owner); },
        [this] { RunPedestalBatch(*this, false); }, {}, *this, m_CalcTarget);
  }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CPierLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
