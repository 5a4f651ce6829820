// Launchpad.EXE: the top menu from which the user starts every program of the suite.
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"
#include "launcher/launchpad.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication app(argc, argv);
  return rbapp::GuardedMain("Launchpad", [&] { return rblaunch::RunLaunchpad(app); });
}
