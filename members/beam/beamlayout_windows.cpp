// BeamLayout.ui.so: the girder program with its windows, loaded by BeamLayout.EXE when no plain
// argument asks for the batch.
#include "members/beam/girderapp.h"
#include "members/beam/ui/dlggirderreglist.h"
#include "members/common/ui/memberprogram.h"

namespace {

class CBeamLayoutWindows : public CGirderApp {
 protected:
  int RunList() override { return RunGirderRegList(*this); }
};

}  // namespace

extern "C" int RbMemberWindowsMain(int argc, char** argv) {
  CBeamLayoutWindows app;
  return RunMemberWindows(argc, argv, app);
}
