#pragma once
// Test support: the one QApplication of a test binary (fonts, painters and printers need it),
// made on first use. Tests run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>

namespace rbprinttest {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "rbtest";
  static char* argv[] = {name, nullptr};
  static QApplication* app =
      qApp ? static_cast<QApplication*>(QApplication::instance()) : new QApplication(argc, argv);
  return *app;
}

}  // namespace rbprinttest
