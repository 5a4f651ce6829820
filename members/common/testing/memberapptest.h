#pragma once
// Test support for the member programs' objects: a program folder and project, the current
// directory in the program folder, a recording UI, and a program whose batch and window only
// count that they ran.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/common/memberapp.h"
#include "common/db/testing/filledcolumns.h"

namespace membertest {

template <class App>
class CCountingApp : public App {
 public:
  CCountingApp() { this->m_strSharedBlockName = NoBlock(); }
  int batches = 0, lists = 0;
  // The shared block of another name, which does not exist: the program runs standalone.
  static std::string NoBlock() { return "rbtest_no_block_" + std::to_string(::getpid()); }

 protected:
  int RunBatch() override {
    ++batches;
    return 0;
  }
  int RunList() override {
    ++lists;
    return 0;
  }
};

class CMemberAppTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(fx.ControlDb()); }
  void ChooseProject() {
    Control()->Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)",
                    {std::string(fx.ProjectFolder())});
    dbtest::FillEveryTableAsWritten(*Control());
  }
  // The events of the UI from the first start-up popup on, without the shape-loading steps.
  std::vector<std::string> StartupEvents() const {
    std::vector<std::string> events;
    for (const auto& e : ui.events)
      if (e.find("加工形状") == std::string::npos) events.push_back(e);
    return events;
  }
};

}  // namespace membertest
