// A member program's window start-up (the one every Layout program shares) for the
// unusable-database checks. It stands in its own file: the member programs' masters and the
// take-off's masters each name their size table's length, and one file cannot include both.
#include <string>

#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberapptest.h"

namespace {

// The shared start-up with nothing of a program's own to load; its window only counts.
class CLayoutWindowApp : public CMemberApp {
 public:
  CLayoutWindowApp() : CMemberApp("LayoutWindow", "起動中") {}
  void LoadMastersAndSettings() override {}
};

}  // namespace

// The exit status of the start-up up to its window (0 when the window opened, or when it said
// there is no project). A database that cannot be used raises rbapp::CStartFailure.
int StartMemberWindow(const std::string& programFolder) {
  CCurrentDirectory here(programFolder);
  membertest::CCountingApp<CLayoutWindowApp> app;
  return app.InitInstance({}) == 0 && app.lists == 1 ? 0 : 1;
}
