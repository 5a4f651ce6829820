#pragma once
// Test support: the one QApplication of a test binary (fonts, painters and printers need it),
// made on first use. Tests run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>

#include <cstdlib>

namespace rbprinttest {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "rbtest";
  static char* argv[] = {name, nullptr};
  static QApplication* app =
      qApp ? static_cast<QApplication*>(QApplication::instance()) : new QApplication(argc, argv);
  return *app;
}

// The same application for a benchmark program, which runs outside CTest: on the offscreen
// platform unless the environment names another.
inline QApplication& OffscreenApp() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return TestApp();
}

}  // namespace rbprinttest
