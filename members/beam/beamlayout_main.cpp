// BeamLayout.EXE: the girder program. Started with a plain argument (as the launcher's
// calculation run does) it calculates every registered girder run without a window and ends;
// otherwise it shows its window. The program folder is the directory it is started in.
#include "members/beam/girderapp.h"
#include "members/beam/ui/dlggirderreglist.h"
#include "members/common/ui/memberprogram.h"

namespace {

class CBeamLayoutApp : public CGirderApp {
 protected:
  int RunList() override { return RunGirderRegList(*this); }
};

}  // namespace

int main(int argc, char** argv) {
  CBeamLayoutApp app;
  return RunMemberProgram(argc, argv, app);
}
