/*
 * Runs a program's body and turns an escaping exception into a line on standard error, a message
 * box and an exit status. The program's name sits in a global meanwhile and the earlier one is put
 * back afterwards, so calls can nest.
 */
#include "common/platform/guardedmain.h"

#include <exception>
#include <iostream>
#include <utility>

#include "common/platform/uiservices.h"

namespace rbapp {

std::string UnexpectedErrorText(const std::string& reason) {
  return "処理を続けられないため終了します。\n" + reason;
}

namespace {

int Report(const std::string& program, const std::string& reason, const std::string& text,
           int status) {
  // Standard error always gets the reason, so a batch started by another program leaves a
  // trace even when its user interface swallows messages.
  std::cerr << program << ": " << reason << '\n';
  // This runs inside GuardedMain's handlers, so an exception from the message box must not replace
  // the exit status.
  try {
    rbui::Ui().MessageBox(text, program, rbui::Buttons::Ok, rbui::Icon::Error);
  } catch (...) {
  }
  return status;
}

int Report(const std::string& program, const std::string& reason) {
  return Report(program, reason, UnexpectedErrorText(reason), kExitUnexpected);
}

std::string g_runningProgram;

}  // namespace

const std::string& RunningProgram() { return g_runningProgram; }

int GuardedMain(const std::string& program, const std::function<int()>& body) {
  struct CRunning {
    std::string before;
    // Runs as GuardedMain returns, after its handlers, so the name is still set during the report.
    ~CRunning() { g_runningProgram = std::move(before); }
  } running{std::exchange(g_runningProgram, program)};
  try {
    return body();
  } catch (const CStartFailure& e) {
    // CStartFailure is itself a std::exception, so its handler must stand before the general one.
    return Report(program, e.what(), e.what(), kExitStartFailed);
  } catch (const std::exception& e) {
    return Report(program, e.what());
  } catch (...) {
    return Report(program, "unknown error");
  }
}

}  // namespace rbapp
