#pragma once
// One QApplication for the whole test binary (widgets need it; the tests run offscreen).
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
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

// Lets go of the Shift, Ctrl or Alt an earlier test's simulated keys left held. QTest's key with
// a modifier ends with the modifier's release, which still carries the modifier, and the
// application keeps the modifiers of the last key event as the keys held
// (QGuiApplication::keyboardModifiers): after Ctrl+Shift+F4 a list's selectRow extended the
// selection (Shift) instead of replacing it, and a later test of the same process that selects
// one row found two. A key release without modifiers, delivered as the window system would,
// makes the application's keyboard state empty again.
inline void ReleaseHeldModifiers() {
  if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
  static QWidget* const receiver = new QWidget;
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&release);
  QApplication::instance()->notify(receiver, &release);
}

// Declare first in a fixture whose members are widgets, so the application exists before them.
// Tests of one suite share a process (and a whole binary may run in one): each starts with no
// key held.
struct CAppReady {
  CAppReady() {
    App();
    ReleaseHeldModifiers();
  }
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
