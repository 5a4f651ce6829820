// DeckLayout.ui.so: the slab program with its windows, loaded by DeckLayout.EXE when no plain
// argument asks for the batch. New and edit open the registration dialog on the list. The list's
// batch runs within the calculation range and with the classification of the extension
// settings.
#include "members/common/ui/memberprogram.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"
#include "members/slab/ui/dlgslabreglist.h"
#include "members/slab/ui/dlgslabregister.h"

namespace {

class CDeckLayoutWindows : public CSlabApp {
 protected:
  int RunList() override {
    return RunMemberRegListOf<CDlgSlabRegList>(
        [this](std::int32_t n, QWidget* owner) { return RunSlabRegister(*this, n, owner); },
        [this] { RunSlabBatch(*this, false); }, {}, *this);
  }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CDeckLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
