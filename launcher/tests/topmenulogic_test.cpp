#include "launcher/topmenulogic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/schema.h"
#include "common/db/startcheck.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/openfiles.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "launcher/tests/launcherfixture.h"

namespace rblaunch {
namespace {

using rblaunchtest::CLauncherFixture;
using rblaunchtest::WaitFor;

class TopMenuLogicTest : public CLauncherFixture {
 protected:
  TopMenuLogicTest() : logic(app) { app.m_strProjectFolder.clear(); }

  void StoreWorkFolder(const std::string& folder) {
    CCtrlDBWorkFolder work;
    work.m_strFolder = project.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(folder));
  }
  void StoreHeader(const std::string& siteName) {
    CCtrlDBInfomation info;
    info.m_strFolder = project.ProjectFolder();
    CRecordsetOpen<CCtrlDBInfomation> open(info);
    ASSERT_TRUE(open);
    if (info.IsEOF()) info.AddNew(); else info.Edit();
    info.m_Texts.ConstructionName = siteName;
    info.m_Texts.ConstructionNameSub = "第二期";
    info.m_Texts.OwnerName = "施主A";
    info.m_Texts.BuildName = "施工B";
    info.m_Texts.LimitDate = "not shown";
    info.Update();
  }
  // Lets the started program end and the menu notice it, as its poll does.
  void WaitForRefresh() {
    ASSERT_TRUE(WaitFor([&] { return !logic.IsBusy(); }));
  }

  CTopMenuLogic logic;
};

TEST_F(TopMenuLogicTest, OpeningClearsTheCurrentProjectAndDisablesProjectButtons) {
  StoreWorkFolder(project.ProjectFolder());
  logic.OnOpen();
  EXPECT_EQ(logic.ReadWorkFolder(), "");
  EXPECT_FALSE(logic.ProjectButtonsEnabled());
  EXPECT_EQ(logic.StartSiteProfile(), EStartOutcome::Declined);
  EXPECT_TRUE(ui.events.empty()) << "no project: silently nothing";
}

TEST_F(TopMenuLogicTest, ProjectChosenInThePickerIsTakenOverWhenThePickerEnds) {
  InstallStandIn("ProjectPicker");
  StoreHeader("駅前ビル");
  logic.OnOpen();
  SetSleep(300);
  ASSERT_EQ(logic.StartProjectPicker(), EStartOutcome::Started);
  EXPECT_EQ(logic.RefreshKind(), CTopMenuLogic::kRefreshChooseProject);
  EXPECT_TRUE(logic.IsBusy());
  EXPECT_EQ(logic.StartProjectPicker(), EStartOutcome::Busy);
  StoreWorkFolder(project.ProjectFolder());  // what the picker does
  EXPECT_FALSE(logic.ProjectButtonsEnabled()) << "not before the picker has ended";

  WaitForRefresh();
  EXPECT_TRUE(logic.ProjectButtonsEnabled());
  EXPECT_EQ(app.m_strProjectFolder, project.ProjectFolder());
  CTopMenuTexts expected;
  expected.ConstructionName = "駅前ビル";
  expected.ConstructionNameSub = "第二期";
  expected.OwnerName = "施主A";
  expected.BuildName = "施工B";
  expected.Folder = project.ProjectFolder();
  EXPECT_EQ(logic.Texts(), expected);
  EXPECT_EQ(logic.RefreshKind(), CTopMenuLogic::kRefreshNone);
}

TEST_F(TopMenuLogicTest, PickerClosedWithoutChoiceChangesNothing) {
  InstallStandIn("ProjectPicker");
  logic.OnOpen();
  ASSERT_EQ(logic.StartProjectPicker(), EStartOutcome::Started);
  WaitForRefresh();
  EXPECT_FALSE(logic.ProjectButtonsEnabled());
  EXPECT_EQ(logic.Texts(), CTopMenuTexts{});
  EXPECT_EQ(logic.RefreshKind(), CTopMenuLogic::kRefreshNone);
}

// A control database that cannot be saved (read-only) keeps the folder a past run left in
// "[WorkFolder]", and the project selection can store no choice in it either: the menu tells at
// opening, naming the file and the reason, and after the selection takes over no folder it did
// not see chosen, not that old one.
TEST_F(TopMenuLogicTest, AReadOnlyControlDatabaseIsToldAndItsOldFolderNotTakenOver) {
  InstallStandIn("ProjectPicker");
  StoreHeader("旧物件");
  StoreWorkFolder(project.ProjectFolder());
  const std::string control = project.ControlDb();
  CDbConnection::ReleaseAll();
  rbtest::LetOthersReach(project.ProjectFolder());
  ::chmod(control.c_str(), 0444);
  // The menu as a user whom the file's permissions bind runs it.
  const auto said = rbtest::RunAsBoundUser([&] {
    rbui::CRecordingUi bound;
    rbui::CScopedUi installed(bound);
    std::string out;
    rbapp::GuardedMain(kLauncherName, [&] {
      logic.OnOpen();
      if (logic.StartProjectPicker() != EStartOutcome::Started) out += "not started ";
      if (!WaitFor([&] { return !logic.IsBusy(); })) out += "still busy ";
      return 0;
    });
    out += logic.ProjectButtonsEnabled() ? "chosen" : "none";
    out += " [" + app.m_strProjectFolder + "] [" + logic.Texts().Folder + "]";
    for (const auto& m : bound.messages) out += "\n--\n" + m.caption + "\n" + m.text;
    return out;
  });
  ::chmod(control.c_str(), 0644);
  ASSERT_TRUE(said.has_value()) << "the menu could not run as a bound user";
  EXPECT_EQ(*said, "none [] []\n--\n" + std::string(kLauncherName) + "\n" +
                       rbtext::Format(kMsgControlNotSavable, control.c_str(),
                                      kReasonFileNotWritable));
  EXPECT_EQ(logic.ReadWorkFolder(), project.ProjectFolder()) << "the file was not changed";

  // A control database that refuses to let go of the old folder at opening (here a trigger)
  // and takes changes again later: the old folder is let go before the next selection, and the
  // folder then chosen is taken over, even when it is the same one.
  auto ctrl = CDbConnection::Get(control);
  ctrl->Exec(
      "CREATE TRIGGER keep_work BEFORE DELETE ON [WorkFolder] "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  logic.OnOpen();
  EXPECT_EQ(logic.ReadWorkFolder(), project.ProjectFolder());
  EXPECT_TRUE(ui.messages.empty()) << "the file can be saved: nothing to tell";
  ctrl->Exec("DROP TRIGGER keep_work");
  ASSERT_EQ(logic.StartProjectPicker(), EStartOutcome::Started);
  EXPECT_EQ(logic.ReadWorkFolder(), "");
  StoreWorkFolder(project.ProjectFolder());
  WaitForRefresh();
  EXPECT_TRUE(logic.ProjectButtonsEnabled());
  EXPECT_EQ(logic.Texts().ConstructionName, "旧物件");
}

TEST_F(TopMenuLogicTest, SiteProfileGetsTheProjectFolderAndTheHeaderIsReadAgainAfterIt) {
  InstallStandIn("ProjectPicker");
  InstallStandIn("SiteProfile");
  StoreHeader("旧名称");
  logic.OnOpen();
  ASSERT_EQ(logic.StartProjectPicker(), EStartOutcome::Started);
  StoreWorkFolder(project.ProjectFolder());
  WaitForRefresh();
  ASSERT_EQ(logic.Texts().ConstructionName, "旧名称");

  ASSERT_EQ(logic.StartSiteProfile(), EStartOutcome::Started);
  EXPECT_EQ(logic.RefreshKind(), CTopMenuLogic::kRefreshHeader);
  StoreHeader("新名称");  // what the project-information program does
  WaitForRefresh();
  EXPECT_EQ(logic.Texts().ConstructionName, "新名称");
  auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "start SiteProfile.EXE [" + project.ProjectFolder() + "]");
}

// The menu holds no project database open while it waits: the project whose header it shows
// is let go once the header is read, after a menu that used it, and when another project is
// chosen. A connection still in use is kept.
TEST_F(TopMenuLogicTest, NoProjectIsHeldOpenWhileTheMenuWaits) {
  const std::string second = project.ProgramFolder() + "/Data/Folder002";
  std::filesystem::create_directories(second);
  EnsureProjectDatabase(second + "/" + kProjectDbFile);
  const std::string secondDb = second + "/" + kProjectDbFile;
  InstallStandIn("ProjectPicker");
  StoreHeader("駅前ビル");
  logic.OnOpen();
  ASSERT_GE(rbtest::OpenDescriptorsOf(project.ProjectDb()), 1) << "the fixture wrote it";

  ASSERT_EQ(logic.StartProjectPicker(), EStartOutcome::Started);
  StoreWorkFolder(project.ProjectFolder());
  WaitForRefresh();
  ASSERT_EQ(logic.Texts().ConstructionName, "駅前ビル");
  EXPECT_EQ(rbtest::OpenDescriptorsOf(project.ProjectDb()), 0) << "after the header";

  // A menu used the project (a connection cached); closing it lets go of the project.
  CDbConnection::Get(project.ProjectDb())->Exec("DELETE FROM [LogData]");
  ASSERT_GE(rbtest::OpenDescriptorsOf(project.ProjectDb()), 1);
  logic.AfterMenu();
  EXPECT_EQ(rbtest::OpenDescriptorsOf(project.ProjectDb()), 0) << "after a menu";

  // Another project chosen: the one shown before is let go, even if opened since, and the new
  // one once its header is read.
  CDbConnection::Get(project.ProjectDb());
  ASSERT_EQ(logic.StartProjectPicker(), EStartOutcome::Started);
  StoreWorkFolder(second);
  WaitForRefresh();
  EXPECT_EQ(app.m_strProjectFolder, second);
  EXPECT_EQ(rbtest::OpenDescriptorsOf(project.ProjectDb()), 0) << "the former project";
  EXPECT_EQ(rbtest::OpenDescriptorsOf(secondDb), 0) << "the project shown";

  // What is still in use stays open, and usable.
  auto inUse = CDbConnection::Get(secondDb);
  logic.AfterMenu();
  EXPECT_GE(rbtest::OpenDescriptorsOf(secondDb), 1);
  EXPECT_EQ(CDbConnection::Get(secondDb), inUse);
  EXPECT_NO_THROW(inUse->QueryValue("SELECT COUNT(*) FROM [Information]"));
}

// A header that cannot be read is told, and the menu shows the folder chosen with empty texts,
// never the names of the project it showed before.
TEST_F(TopMenuLogicTest, AHeaderThatCannotBeReadIsToldNeverShownAsTheFormerProjects) {
  logic.OnOpen();
  StoreWorkFolder(project.ProjectFolder());
  StoreHeader("駅前ビル");
  app.m_bResetDone = true;
  app.m_nResetRefresh = CTopMenuLogic::kRefreshHeader;
  logic.AfterEntryMenu();
  ASSERT_TRUE(logic.PollRefresh());
  ASSERT_EQ(logic.Texts().ConstructionName, "駅前ビル");
  ASSERT_TRUE(ui.messages.empty());

  CDbConnection::Get(project.ProjectDb())
      ->Exec("UPDATE [Information] SET [OwnerName] = x'0102'");
  logic.AfterEntryMenu();
  EXPECT_TRUE(logic.PollRefresh());
  CTopMenuTexts shown;
  shown.Folder = project.ProjectFolder();
  EXPECT_EQ(logic.Texts(), shown);
  ASSERT_EQ(ui.messages.size(), 1u);
  for (const std::string named : {"物件情報を読めません。", "[Information]", "[OwnerName]"})
    EXPECT_NE(ui.messages[0].text.find(named), std::string::npos) << ui.messages[0].text;
}

TEST_F(TopMenuLogicTest, FullInitialisationAsksForTheHeaderAfterTheRegistrationMenu) {
  logic.OnOpen();
  StoreWorkFolder(project.ProjectFolder());
  StoreHeader("初期化後");
  logic.AfterEntryMenu();
  EXPECT_EQ(logic.RefreshKind(), CTopMenuLogic::kRefreshNone) << "no initialisation: nothing";
  app.m_bResetDone = true;
  app.m_nResetRefresh = CTopMenuLogic::kRefreshHeader;
  logic.AfterEntryMenu();
  EXPECT_TRUE(logic.PollRefresh());
  EXPECT_EQ(logic.Texts().ConstructionName, "初期化後");
  EXPECT_FALSE(logic.ProjectButtonsEnabled()) << "a header refresh enables no buttons";
}

TEST(LauncherStartUp, SharedBlockIsCreatedWithItsCountReset) {
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  const std::string name = "rb_launcher_test_" + std::to_string(::getpid());
  {
    rbshm::CSharedBlock first;
    ASSERT_TRUE(CreateTypeCodeArea(first, name));
    EXPECT_EQ(first.Size(), rbshm::kTypeCodeAreaBytes);
    first.StoreCount(42);  // a member program published the catalogue
    rbshm::CSharedBlock again;  // the launcher started anew while the block lives on
    ASSERT_TRUE(CreateTypeCodeArea(again, name));
    EXPECT_EQ(first.LoadCount(), 0);
  }
  rbshm::CSharedBlock::Unlink(name);

  rbshm::CSharedBlock broken;
  EXPECT_FALSE(CreateTypeCodeArea(broken, "no/such/name"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "共有メモリを生成できませんでした！");
  EXPECT_EQ(ui.messages[0].caption, "トップメニュー");
}

}  // namespace
}  // namespace rblaunch
