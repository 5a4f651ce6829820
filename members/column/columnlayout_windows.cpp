// ColumnLayout.ui.so: the column program with its windows, loaded by ColumnLayout.EXE when no
// plain argument asks for the batch: its registration list with its extension dialog.
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/column/ui/dlgcolumnext.h"
#include "members/column/ui/dlgcolumnregister.h"
#include "members/common/ui/dlgmemberreglist.h"
#include "members/common/ui/memberprogram.h"

namespace {

class CColumnLayoutWindows : public CColumnApp {
 protected:
  int RunList() override {
    CMemberListHooks hooks;
    hooks.MakeExtension = [this](QWidget* parent) -> std::unique_ptr<QDialog> {
      return std::make_unique<CDlgColumnExt>(m_ExtSettings, *this, parent);
    };
    return RunMemberRegListOf<CDlgColumnRegList>(
        [this](std::int32_t n, QWidget* owner) { return RunColumnRegister(*this, n, owner); },
        [this] { RunColumnBatch(*this, false); }, std::move(hooks), *this);
  }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CColumnLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
