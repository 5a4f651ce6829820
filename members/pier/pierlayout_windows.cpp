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
    QWidget* owner = nullptr;
    CMemberListHooks hooks;
    hooks.OpenRegister = [this, &owner](std::int32_t n) {
      return RunPedestalRegister(*this, n, owner);
    };
    hooks.RunBatch = [this] { RunPedestalBatch(*this, false); };
    CDlgPedestalRegList list(*this, m_CalcTarget, std::move(hooks));
    owner = &list;
    return RunMemberRegList(list);
  }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CPierLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
