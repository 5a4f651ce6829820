// ProjectShift's windows on the offscreen platform: the project lists, the start checks (with the
// refusal of one project on both sides), a whole transfer on short timers, a destination that
// refuses writes (reported as a failure, never as finished, and left unchanged), and the stop
// question, during which ticks wait.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>
#include <optional>

#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/text.h"
#include "common/db/testing/readonlyproject.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "tools/projectshift/tests/shiftprojects.h"
#include "tools/projectshift/ui/dlgprojectshift.h"
#include "tools/projectshift/ui/tests/shiftwindow.h"

namespace rbshift {
namespace {

using namespace shifttest;

class DlgProjectShiftTest : public ::testing::Test {
 protected:
  rbuitest::CAppReady ready;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CProjectFixture fx{2};

  void Register() {
    fx.RegisterProjects();
    for (int i = 0; i < 2; ++i) {
      CInformationRecord info;
      info.ConstructionName = "現場" + std::to_string(i + 1);
      info.ConstructionNameSub = "棟";
      auto conn = CDbConnection::Get(fx.ProjectDb(i));
      conn->Exec("UPDATE [Information] SET [ConstructionName] = ?, [ConstructionNameSub] = ?",
                 {info.ConstructionName, info.ConstructionNameSub});
    }
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const auto& m : ui.messages) t.push_back(m.caption + ":" + m.text);
    return t;
  }
  static int RunFast(CDlgShiftProgress& d) { return d.exec(); }
};

TEST_F(DlgProjectShiftTest, ListsHoldTheProjectsWithADatabaseAndAHeaderRow) {
  Register();
  // A third folder without a database and a fourth whose header has no row are left out.
  const std::string empty = fx.ProgramFolder() + "/Data/Empty";
  std::filesystem::create_directories(empty);
  CProjectFixture other;
  CDbConnection::Get(other.ProjectDb())->Exec("DELETE FROM [Information]");
  {
    CCtrlDBFolderList rs;
    rs.m_strFolder = fx.ProgramFolder();
    rs.SetFilter("0");
    CRecordsetOpen<CCtrlDBFolderList> open(rs);
    for (const auto& f : {empty, other.ProjectFolder()}) {
      rs.AddNew();
      rs.m_Index = 0;
      rs.m_FolderName = f;
      rs.Update();
    }
  }
  CDlgProjectShift d(fx.ProgramFolder());
  ASSERT_EQ(d.m_source->count(), 3);
  EXPECT_EQ(d.m_source->itemText(0).toStdString(), "転送元データを指定してください！");
  EXPECT_EQ(d.m_dest->itemText(0).toStdString(), "転送先データを指定してください！");
  EXPECT_EQ(d.m_source->itemText(2).toStdString(), fx.ProjectFolder(1) + "  :  現場2棟");
  EXPECT_EQ(d.m_destFolder->count(), 2);
  EXPECT_EQ(d.m_destFolder->itemText(0).toStdString(), fx.ProjectFolder(0));
  EXPECT_FALSE(d.m_sourceFolder->isEnabled());
  EXPECT_FALSE(d.m_fixed->isEnabled());
  for (QCheckBox* b : d.m_groups) EXPECT_FALSE(b->isChecked());
}

// Registered folders ("[FolderList]") or a project's header ("[Information]") that cannot be read
// are told as the window opens, naming the table, the file and why: no project is left out of
// the lists in silence. No folder registered, or a header without a row, is no fault.
TEST_F(DlgProjectShiftTest, FoldersOrHeadersThatCannotBeReadAreTold) {
  Register();
  for (const char* table : {"[FolderList]", "[Information]"}) {
    const bool folders = std::string(table) == "[FolderList]";
    const std::string path = folders ? fx.ControlDb() : fx.ProjectDb(1);
    const dbtest::CMadeDatabases kept({path});
    for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
      // "[Information]" holds texts only: its damaged value is another test's.
      if (!folders && c.fault == dbtest::ETableFault::DamagedValue) continue;
      SCOPED_TRACE(std::string(table) + ", " + c.name);
      kept.Reset();
      auto db = CDbConnection::Get(path);
      {
        // The table check runs before the spoiling: it adds no dropped table back.
        CCtrlDBFolderList list;
        list.m_strFolder = fx.ProgramFolder();
        CCtrlDBInfomation header;
        header.m_strFolder = fx.ProjectFolder(1);
        if (folders)
          list.Connection();
        else
          header.Connection();
      }
      ui.messages.clear();
      std::optional<CDlgProjectShift> d;
      {
        dbtest::CTableFault spoiled(c.fault, path, table, "[Index]");
        d.emplace(fx.ProgramFolder());
      }
      const int listed = d->m_destFolder->count();
      if (c.fault == dbtest::ETableFault::NoRow) {
        EXPECT_TRUE(ui.messages.empty()) << Texts().front();
        EXPECT_EQ(listed, folders ? 0 : 1);
        continue;
      }
      EXPECT_EQ(listed, folders ? 0 : 1);
      ASSERT_EQ(ui.messages.size(), 1u);
      const std::string& told = ui.messages[0].text;
      const std::string head = folders ? std::string(kProjectFolderList) + "を読めません。\n" + path
                                       : std::string(kSettingSiteTexts) + "を読めません。\n";
      EXPECT_EQ(told.rfind(head, 0), 0u) << told;
      if (c.fault != dbtest::ETableFault::Lock) {
        EXPECT_NE(told.find(table), std::string::npos) << told;
      }
    }
    kept.Reset();
  }
}

TEST_F(DlgProjectShiftTest, StartChecksComeInOrder) {
  {
    // No usable project: only the prompts, and the start asks for a source.
    CDlgProjectShift d(fx.ProgramFolder());
    EXPECT_EQ(d.m_source->count(), 1);
    d.m_start->click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"選択エラー:転送元データを選択してください！"}));
  }
  ui.messages.clear();
  Register();
  CDlgProjectShift d(fx.ProgramFolder());
  d.m_source->setCurrentIndex(1);
  EXPECT_EQ(d.m_sourceFolder->currentText().toStdString(), fx.ProjectFolder(0));
  d.m_source->setCurrentIndex(0);  // the prompt again clears the folder
  EXPECT_EQ(d.m_sourceFolder->currentIndex(), -1);
  EXPECT_TRUE(d.m_sourceFolder->currentText().isEmpty());
  d.m_start->click();
  d.m_source->setCurrentIndex(1);
  d.m_start->click();
  d.m_dest->setCurrentIndex(1);
  d.m_start->click();
  d.m_dest->setCurrentIndex(2);
  d.m_start->click();
  d.m_groups[kGroupPartChain]->setChecked(true);
  ui.QueueAnswer(rbui::Answer::No);
  d.m_start->click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "選択エラー:転送元データを選択してください！",
                         "選択エラー:転送先データを選択してください！",
                         "選択エラー:転送元と転送先に同じデータが選択されています！",
                         "選択エラー:転送するデータを必ず１つは選択してください！",
                         "確認:転送作業を開始しますか？"}));
}

TEST_F(DlgProjectShiftTest, OneProjectUnderTwoSpellingsIsOneProject) {
  const std::string p = fx.ProjectFolder(0);
  const std::string link = fx.ProgramFolder() + "/link";
  std::filesystem::create_directory_symlink(p, link);
  struct Case {
    const char* name;
    std::string other;
    bool same;
  };
  const Case cases[] = {
      {"as registered", p, true},
      {"trailing separators", p + "//", true},
      {"through ..", fx.ProgramFolder() + "/Data/../Data/Folder001", true},
      {"through a link", link, true},
      {"another project", fx.ProjectFolder(1), false},
      {"a folder without a project", fx.ProgramFolder() + "/none", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSameProject(p, c.other), c.same) << c.name;
}

TEST_F(DlgProjectShiftTest, WholeTransferOnShortTimersEndsWithTheFinishedMessage) {
  Register();
  FillProject(fx.ProjectFolder(0), {3, 7});
  FillProject(fx.ProjectFolder(1), {1});
  const auto src = TableRows(fx.ProjectFolder(0), "[ProcData]");
  CDlgProjectShift d(fx.ProgramFolder());
  d.m_runProgress = RunFast;
  d.m_source->setCurrentIndex(1);
  d.m_dest->setCurrentIndex(2);
  for (QCheckBox* b : d.m_groups) b->setChecked(true);
  d.m_start->click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"確認:転送作業を開始しますか？",
                                               "確認:転送は終了しました！"}));
  EXPECT_EQ(CountRows(fx.ProjectFolder(1), "[ProcData]"), 2 + static_cast<std::int64_t>(src.size()));
  EXPECT_EQ(CountRows(fx.ProjectFolder(1), "[SingleGirder]"), 3);
  EXPECT_TRUE(d.m_groups[0]->isChecked());
}

TEST_F(DlgProjectShiftTest, ADestinationThatRefusesWritesEndsWithTheFailureAndStaysUnchanged) {
  Register();
  FillProject(fx.ProjectFolder(0), {3});
  FillProject(fx.ProjectFolder(1), {1});
  std::map<std::string, std::vector<std::vector<CDbValue>>> before;
  for (const auto& t : ShiftTables()) before[t] = TableRows(fx.ProjectFolder(1), t);
  auto conn = CDbConnection::Get(fx.ProjectDb(1));
  conn->Exec("PRAGMA query_only = ON");
  CDlgProjectShift d(fx.ProgramFolder());
  d.m_runProgress = RunFast;
  d.m_source->setCurrentIndex(1);
  d.m_dest->setCurrentIndex(2);
  for (QCheckBox* b : d.m_groups) b->setChecked(true);
  d.m_start->click();
  conn->Exec("PRAGMA query_only = OFF");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "エラー");
  EXPECT_EQ(ui.messages[1].text.rfind("転送先データへの書き込みに失敗しました！", 0), 0u);
  EXPECT_NE(ui.messages[1].text.find("転送済みのデータ：なし"), std::string::npos);
  for (const auto& t : ShiftTables()) EXPECT_EQ(TableRows(fx.ProjectFolder(1), t), before[t]) << t;
}

// A destination made read-only is refused at 転送開始 before the question, naming its file, why
// and what to do, as the program gives no notice of it at its start; the transfer does not
// start and the destination keeps its bytes.
TEST_F(DlgProjectShiftTest, AReadOnlyDestinationIsRefusedBeforeTheQuestion) {
  Register();
  FillProject(fx.ProjectFolder(0), {3});
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    ui.messages.clear();
    rbdbtest::CReadOnlyProject readOnly(fx.ProjectDb(1), mode);
    const std::string before = readOnly.Bytes();
    CDlgProjectShift d(fx.ProgramFolder());
    bool started = false;
    d.m_runProgress = [&](CDlgShiftProgress&) {
      started = true;
      return kShiftFinished;
    };
    d.m_source->setCurrentIndex(1);
    d.m_dest->setCurrentIndex(2);
    for (QCheckBox* b : d.m_groups) b->setChecked(true);
    d.m_start->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"エラー:" + readOnly.Refusal("転送")});
    EXPECT_FALSE(started);
    EXPECT_EQ(readOnly.Bytes(), before);
  }
}

// Answers the stop question after letting the window's events run while it is open.
class CTickDuringQuestion : public rbui::CRecordingUi {
 public:
  CDlgShiftProgress* progress = nullptr;
  int activityBefore = -1, activityAfter = -1;
  bool heldDuring = false, writingDuring = true;
  rbui::Answer MessageBox(const std::string& text, const std::string& caption,
                          rbui::Buttons buttons, rbui::Icon icon) override {
    if (progress && text == "転送作業を中断しますか？") {
      activityBefore = progress->Run().Activity();
      QTest::qWait(30);
      activityAfter = progress->Run().Activity();
      heldDuring = progress->Pacer().IsHeld();
      writingDuring = progress->Run().Writing();
    }
    return CRecordingUi::MessageBox(text, caption, buttons, icon);
  }
};

// Runs the window's events until `done` holds, one step per slice.
template <class Fn>
bool SpinUntil(Fn done) {
  for (int i = 0; i < 200000 && !done(); ++i) QCoreApplication::processEvents();
  return done();
}

TEST_F(DlgProjectShiftTest, StopQuestionHoldsTheStepsAndTheStopNamesTheGroupsCopied) {
  CTickDuringQuestion asking;
  rbui::CScopedUi scoped(asking);
  Register();
  FillProject(fx.ProjectFolder(0), {3, 7});
  const auto before = TableRows(fx.ProjectFolder(1), "[ProcData]");
  CDlgProjectShift d(fx.ProgramFolder());
  d.m_runProgress = [&](CDlgShiftProgress& p) {
    asking.progress = &p;
    p.Pacer().SetSliceMs(0);
    p.show();
    // Through the section chain group, then into the fabrication lines.
    EXPECT_TRUE(SpinUntil([&] {
      return p.Run().Group() >= kGroupProcData && p.Run().SubStep() == 1;
    }));
    p.m_stop->click();  // No: goes on
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(p.Pacer().IsRunning());
    EXPECT_FALSE(p.Pacer().IsHeld());
    asking.QueueAnswer(rbui::Answer::Yes);
    p.m_stop->click();
    return p.result();
  };
  d.m_source->setCurrentIndex(1);
  d.m_dest->setCurrentIndex(2);
  d.m_groups[kGroupPartChain]->setChecked(true);
  d.m_groups[kGroupProcData]->setChecked(true);
  asking.QueueAnswer(rbui::Answer::Yes);  // start
  asking.QueueAnswer(rbui::Answer::No);   // first stop question
  d.m_start->click();
  EXPECT_EQ(asking.activityAfter, asking.activityBefore) << "no step while the question is open";
  EXPECT_TRUE(asking.heldDuring);
  EXPECT_FALSE(asking.writingDuring);
  ASSERT_FALSE(asking.messages.empty());
  EXPECT_EQ(asking.messages.back().text,
            "転送はユーザーにより中断されました！\n転送済みのデータ：柱断面");
  EXPECT_EQ(TableRows(fx.ProjectFolder(1), "[ProcData]"), before);
  EXPECT_EQ(CountRows(fx.ProjectFolder(1), "[PartChain]"), 2);
}

// The window never idles between steps: a transfer run to its end takes at most twice the
// engine's time (a window that waited half a second before its first step and 10 or 50 ms
// between slices took well over twice as long here).
TEST_F(DlgProjectShiftTest, TheWindowRunsAtTheEnginesSpeed) {
  CProjectFixture three{3};
  FillProject(three.ProjectFolder(0), {3, 7});
  AddProcData(three.ProjectFolder(0), 1, 20000);
  const auto t = TimeWindowAgainstEngine(three.ProjectFolder(0), three.ProjectFolder(1),
                                         three.ProjectFolder(2), [] {
                                           CShiftFlags flags{};
                                           for (int g = 0; g < kShiftGroups; ++g) flags[g] = true;
                                           return flags;
                                         }(), 3);
  EXPECT_TRUE(t.bothDone);
  EXPECT_LT(t.windowSeconds, 2 * t.engineSeconds)
      << "window " << t.windowSeconds << " s, engine " << t.engineSeconds << " s";
  EXPECT_EQ(CountRows(three.ProjectFolder(1), "[ProcData]"),
            CountRows(three.ProjectFolder(2), "[ProcData]"));
}

TEST_F(DlgProjectShiftTest, EndAsksFirst) {
  CDlgProjectShift d(fx.ProgramFolder());
  d.show();
  ui.QueueAnswer(rbui::Answer::No);
  d.m_end->click();
  EXPECT_TRUE(d.isVisible());
  d.m_end->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"確認:中断しますか？", "確認:中断しますか？"}));
}

}  // namespace
}  // namespace rbshift
