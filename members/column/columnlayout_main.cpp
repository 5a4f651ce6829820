// ColumnLayout.EXE: the column program. Started with a plain argument (as the launcher's
// calculation run does) it runs the batch without a window and ends; otherwise it shows its
// registration list. The program folder is the directory it is started in.
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/column/ui/dlgcolumnext.h"
#include "members/column/ui/dlgcolumnregister.h"
#include "members/common/ui/dlgmemberreglist.h"
#include "members/common/ui/memberprogram.h"

namespace {

class CColumnLayoutApp : public CColumnApp {
 protected:
  // Member failures are logged rows, not an exit status: the launcher's run goes on; a project
  // whose registrations cannot be read, or work that could not be saved, is one.
  int RunBatch() override { return MemberBatchExitStatus(ProgramName(), RunColumnBatch(*this, true)); }
  int RunList() override {
    QWidget* owner = nullptr;
    CMemberListHooks hooks;
    hooks.OpenRegister = [this, &owner](std::int32_t n) {
      return RunColumnRegister(*this, n, owner);
    };
    hooks.RunBatch = [this] { RunColumnBatch(*this, false); };
    hooks.MakeExtension = [this](QWidget* parent) -> std::unique_ptr<QDialog> {
      return std::make_unique<CDlgColumnExt>(m_ExtSettings, *this, parent);
    };
    CDlgColumnRegList list(*this, std::move(hooks));
    owner = &list;
    return RunMemberRegList(list);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CColumnLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
