#pragma once
// A program folder with generated databases and a project, into which tests copy the stand-in
// program under the names of the suite's programs; the stand-ins log to "standin.log" there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/platform/childstarter.h"
#include "launcher/launcherapp.h"

namespace rblaunchtest {

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class CLauncherFixture : public ::testing::Test {
 protected:
  CLauncherFixture() : installed(ui) {
    app.m_strProgramFolder = project.ProgramFolder();
    app.m_strProjectFolder = project.ProjectFolder();
    SetSleep(0);
  }
  ~CLauncherFixture() override { ::unsetenv("RB_STANDIN_SLEEP_MS"); }

  // How long the stand-ins started from now on keep running (ms).
  static void SetSleep(int ms) { ::setenv("RB_STANDIN_SLEEP_MS", std::to_string(ms).c_str(), 1); }

  void InstallStandIn(const std::string& program) {
    std::filesystem::copy_file(RB_STANDIN,
                               Program(rbproc::ExecutableFileName(program)),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // An executable name that exists but is no program.
  void InstallBroken(const std::string& program) {
    std::ofstream(Program(rbproc::ExecutableFileName(program))) << "not a program\n";
  }
  std::string Program(const std::string& name) const {
    return project.ProgramFolder() + "/" + name;
  }
  std::vector<std::string> Log() const {
    std::ifstream in(Program("standin.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool WaitIdle(rblaunch::CChildSlot& slot) {
    return WaitFor([&] { return !slot.IsBusy(); });
  }

  CProjectFixture project;
  rblaunch::CLauncherApp app;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed;
};

}  // namespace rblaunchtest
