// Every member program's window reads its settings tables again when a calculation starts (the
// list's 一括計算 and a registration window's 計算): a setting mended after the window opened on it
// spoiled is calculated from, and one spoiled after it opened sound refuses as at start, naming
// the file, the table, the row and the column, with nothing written. The masters and the faults
// of what is read only at start stay the session's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "common/db/database.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/beam/girderapp.h"
#include "members/beam/girderbatch.h"
#include "members/beam/ui/dlggirderreglist.h"
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/common/memberbatch.h"
#include "members/common/ui/dlgmemberreglist.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"
#include "tests/e2e/batchforms.h"

namespace {

struct CCase {
  const char* exe;  // the program, as BatchForms names it
  const char* table;
  const char* column;
  const char* spoiled;  // the value that spoils the column
  std::function<std::unique_ptr<CMemberApp>()> make;
  // The window's batch as its list starts it, after the read again.
  std::function<void(CMemberApp&)> batch;
};

template <class App>
std::function<std::unique_ptr<CMemberApp>()> Make() {
  return [] { return std::make_unique<App>(); };
}

const CCase kCases[] = {
    {"FootingLayout.EXE", "MethodBase", "SideSpace", "'x'", Make<CFootingApp>(),
     [](CMemberApp& app) { RunFootingBatch(static_cast<CFootingApp&>(app), false); }},
    // The pier reads its column method for each calculation: its "[MethodAll]" is the one
    // read at start.
    {"PierLayout.EXE", "MethodAll", "S100", "NULL", Make<CPedestalApp>(),
     [](CMemberApp& app) { RunPedestalBatch(static_cast<CPedestalApp&>(app), false); }},
    {"ColumnLayout.EXE", "MethodChain", "HookRemain", "'abc'", Make<CColumnApp>(),
     [](CMemberApp& app) { RunColumnBatch(static_cast<CColumnApp&>(app), false); }},
    {"BeamLayout.EXE", "MethodGirder", "BST0", "'x'", Make<CGirderApp>(),
     [](CMemberApp& app) { RunGirderBatch(static_cast<CGirderApp&>(app), false); }},
    {"DeckLayout.EXE", "MethodSlab", "UnderSpace", "'x'", Make<CSlabApp>(),
     [](CMemberApp& app) { RunSlabBatch(static_cast<CSlabApp&>(app), false); }},
    {"PanelLayout.EXE", "MethodWall", "InnerSpace", "NULL", Make<CWallApp>(),
     [](CMemberApp& app) {
       auto& wall = static_cast<CWallApp&>(app);
       RunWallBatch(wall, wall.m_BatchRange, false);
     }},
};

const e2etest::CBatchForm& FormOf(const char* exe) {
  for (const e2etest::CBatchForm& f : e2etest::BatchForms())
    if (std::string(f.exe) == exe) return f;
  throw std::logic_error(exe);
}

// One project of a program's kind, current in its program folder, with the window's messages.
class CWindowProject {
 public:
  explicit CWindowProject(const char* exe) {
    EXPECT_TRUE(e2etest::WriteBatchFormProject(FormOf(exe), fx));
  }
  std::int64_t Count(const std::string& sql) {
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())->QueryValue(sql));
  }
  void Exec(const std::string& sql) { CDbConnection::Get(fx.ProjectDb())->Exec(sql); }
  // The window opened on the project as the program's start-up reads it.
  template <class App = CMemberApp>
  std::unique_ptr<App> Open(const std::function<std::unique_ptr<CMemberApp>()>& make) {
    std::unique_ptr<CMemberApp> app = make();
    app->m_strProgramFolder = fx.ProgramFolder();
    app->m_strProjectFolder = fx.ProjectFolder();
    app->LoadContext();
    return std::unique_ptr<App>(static_cast<App*>(app.release()));
  }
  // The texts of the error boxes since the last call.
  std::string ErrorTold() {
    std::string told;
    for (const auto& m : ui.messages)
      if (m.caption == rbui::kCaptionError) told += m.text;
    ui.messages.clear();
    return told;
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
};

TEST(SettingsReadAgain, AWindowsCalculationFindsTheSettingsAsStoredWhenItStarts) {
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.exe);
    CWindowProject p(c.exe);
    const std::string table = std::string("[") + c.table + "]";
    const std::string column = std::string("[") + c.column + "]";
    const std::string where = table + "（行番号 1）の列 " + column;
    const auto sound = CDbConnection::Get(p.fx.ProjectDb())
                           ->QueryValue("SELECT quote(" + column + ") FROM " + table +
                                        " WHERE rowid = 1");
    ASSERT_TRUE(std::holds_alternative<std::string>(sound));
    const std::string spoil = "UPDATE " + table + " SET " + column + " = " + c.spoiled;
    const std::string mend =
        "UPDATE " + table + " SET " + column + " = " + std::get<std::string>(sound);
    auto refusedAsAtStart = [&](CMemberApp& app) {
      const std::int64_t logRows = p.Count("SELECT COUNT(*) FROM [LogData]");
      const std::int64_t lines = p.Count("SELECT COUNT(*) FROM [ProcData]");
      app.ReadSettingsAgain();
      c.batch(app);
      const std::string told = p.ErrorTold();
      EXPECT_NE(told.find(where), std::string::npos) << told;
      EXPECT_NE(told.find(p.fx.ProjectDb()), std::string::npos) << told;
      EXPECT_EQ(p.Count("SELECT COUNT(*) FROM [LogData]"), logRows);
      EXPECT_EQ(p.Count("SELECT COUNT(*) FROM [ProcData]"), lines);
      // A registration window's 計算 refuses the same way.
      EXPECT_FALSE(app.SettingsRead());
      EXPECT_NE(p.ErrorTold().find(where), std::string::npos);
    };

    // Opened on the spoiled setting: told at start and refused, then calculated once mended.
    p.Exec(spoil);
    std::unique_ptr<CMemberApp> app = p.Open(c.make);
    EXPECT_NE(app->m_UnreadableSetting.find(where), std::string::npos)
        << app->m_UnreadableSetting;
    refusedAsAtStart(*app);
    p.Exec(mend);
    app->ReadSettingsAgain();
    c.batch(*app);
    EXPECT_EQ(p.ErrorTold(), "");
    EXPECT_GT(p.Count("SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE '計算終了%'"), 0);
    EXPECT_TRUE(app->SettingsRead());
    EXPECT_EQ(p.ErrorTold(), "");

    // Opened sound, spoiled afterwards: refused as at start, nothing written.
    app = p.Open(c.make);
    EXPECT_EQ(app->m_UnreadableSetting, "");
    p.Exec(spoil);
    refusedAsAtStart(*app);
  }
}

// The list windows' own 一括計算 (F7), the shared list's and the girder program's, each over the
// program's batch: refused while the setting is spoiled, calculated once it is mended.
TEST(SettingsReadAgain, AListsBatchStartsFromTheSettingsAsStored) {
  rbuitest::CAppReady ready;
  struct CListCase {
    const CCase& program;
    std::function<void(CMemberApp&)> pressBatch;
  };
  const CListCase lists[] = {
      {kCases[2],
       [](CMemberApp& app) {
         CMemberListHooks hooks;
         hooks.RunBatch = [&app] { RunColumnBatch(static_cast<CColumnApp&>(app), false); };
         CDlgColumnRegList list(app, std::move(hooks));
         list.Button(1007)->click();
       }},
      {kCases[3],
       [](CMemberApp& app) {
         CDlgGirderRegList list(static_cast<CGirderApp&>(app));
         list.Button(1007)->click();
       }},
  };
  for (const CListCase& l : lists) {
    const CCase& c = l.program;
    SCOPED_TRACE(c.exe);
    CWindowProject p(c.exe);
    const std::string table = std::string("[") + c.table + "]";
    const std::string column = std::string("[") + c.column + "]";
    const std::string where = table + "（行番号 1）の列 " + column;
    const std::string sound = std::get<std::string>(CDbConnection::Get(p.fx.ProjectDb())
        ->QueryValue("SELECT quote(" + column + ") FROM " + table + " WHERE rowid = 1"));
    const std::string spoil = "UPDATE " + table + " SET " + column + " = " + c.spoiled;
    const std::string done = "SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE '計算終了%'";
    p.Exec(spoil);
    std::unique_ptr<CMemberApp> app = p.Open(c.make);
    p.ui.messages.clear();
    l.pressBatch(*app);
    EXPECT_NE(p.ErrorTold().find(where), std::string::npos);
    EXPECT_EQ(p.Count(done), 0);
    p.Exec("UPDATE " + table + " SET " + column + " = " + sound);
    l.pressBatch(*app);
    EXPECT_EQ(p.ErrorTold(), "");
    const std::int64_t calculated = p.Count(done);
    EXPECT_GT(calculated, 0);
    p.Exec(spoil);
    l.pressBatch(*app);
    EXPECT_NE(p.ErrorTold().find(where), std::string::npos);
    EXPECT_EQ(p.Count(done), calculated);
  }
}

// A setting read only at start keeps its fault through every read again; the column window's
// start values taken from "[MethodAll]" stay as the window took them.
TEST(SettingsReadAgain, WhatOnlyTheStartReadsStaysTheSessions) {
  CWindowProject p("ColumnLayout.EXE");
  p.Exec("INSERT INTO [FloorInfo] ([Index], [FloorName], [FloorLevel]) VALUES (1, '1F', 'x')");
  std::unique_ptr<CColumnApp> app = p.Open<CColumnApp>(Make<CColumnApp>());
  const std::string floors = app->m_UnreadableSetting;
  ASSERT_NE(floors.find("[FloorInfo]"), std::string::npos) << floors;
  app->m_ExtSettings.SpecialHook180 = 99;  // as the extension dialog stores a choice
  p.Exec("UPDATE [MethodAll] SET [Rem1600] = 77");
  app->ReadSettingsAgain();
  EXPECT_EQ(app->m_UnreadableSetting, floors);
  EXPECT_EQ(app->m_ExtSettings.SpecialHook180, 99);
  EXPECT_EQ(app->m_MethodAll[kMethodAllRem1600], 77);
  EXPECT_FALSE(app->SettingsRead());
}

}  // namespace
