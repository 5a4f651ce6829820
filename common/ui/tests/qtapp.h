#pragma once
// One QApplication for the whole test binary (widgets need it; the tests run offscreen).
#include <QApplication>
#include <chrono>

#include "common/platform/timeofday.h"
#include "common/ui/suiteapplication.h"

namespace rbuitest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "rb_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new rbui::CSuiteApplication(argc, argv);
    return a;
  }();
  return *app;
}

// Declare first in a fixture whose members are widgets, so the application exists before them.
struct CAppReady {
  CAppReady() { App(); }
};

// A clock the test moves by hand for the 150 ms key guard.
struct CFakeClock {
  rbtime::CKeyGuard::Clock::time_point now{std::chrono::hours(1)};
  void Advance(int ms) { now += std::chrono::milliseconds(ms); }
  rbtime::CKeyGuard::NowFn Fn() {
    return [this] { return now; };
  }
};

}  // namespace rbuitest
