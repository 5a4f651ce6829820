// Launchpad.EXE: the top menu from which the user starts every program of the suite.
#include <QApplication>

#include "launcher/launchpad.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return rblaunch::RunLaunchpad(app);
}
