// The selection dialog's logic with scripted answers: pre-install and select, the messages of
// each operation, and the small dialogs' checks.
#include "picker/projectselector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/db/programfolder.h"
#include "common/db/database.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "picker/projectregistry.h"
#include "picker/tests/pickerfixture.h"

namespace {

using rbui::Answer;

class ProjectSelectorTest : public ::testing::Test {
 protected:
  CPickerFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CProjectSelector sel{fx.ProgramFolder()};

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
    return out;
  }
};

// A pre-installation that can register nothing (no template to copy) says so instead of
// closing as if it had worked.
TEST_F(ProjectSelectorTest, PreinstallThatRegistersNothingIsReported) {
  std::filesystem::remove(TemplateDatabasePath(fx.ProgramFolder()));
  sel.FillList();
  ASSERT_TRUE(sel.NeedsPreinstall());
  EXPECT_FALSE(sel.Preinstall());
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string("システムエラー:") + kMsgPreinstallFailed});
  sel.FillList();
  EXPECT_TRUE(sel.NeedsPreinstall());
}

// A folder list that cannot be read is told at the fill, and the pre-installation (which would
// register folders over the list) is not offered as if there were no project.
TEST_F(ProjectSelectorTest, AListThatCannotBeReadIsToldAndOffersNoPreinstall) {
  CDbConnection::Get(fx.ProgramFolder() + "/CTRLMAIN.mdb")
      ->Exec("INSERT INTO [FolderList] ([Index], [FolderName]) VALUES ('x', 'p')");
  sel.FillList();
  EXPECT_FALSE(sel.NeedsPreinstall());
  EXPECT_TRUE(sel.Rows().empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "システムエラー");
  EXPECT_EQ(ui.messages[0].text.rfind(std::string(kSettingFolderList) + "を読めません。", 0), 0u)
      << ui.messages[0].text;
}

TEST_F(ProjectSelectorTest, PreinstallThenSelectWritesTheWorkFolder) {
  sel.FillList();
  ASSERT_TRUE(sel.NeedsPreinstall());
  ASSERT_TRUE(sel.Preinstall());
  sel.FillList();
  EXPECT_FALSE(sel.NeedsPreinstall());
  ASSERT_EQ(sel.Rows().size(), 5u);

  ASSERT_TRUE(sel.Select({1}));
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{sel.Rows()[1].FolderName});
  EXPECT_EQ(Texts(), std::vector<std::string>{"確　認:選択決定しますか？"});

  // Choosing again (the same or another) rewrites the one row.
  ASSERT_TRUE(sel.Select({1}));
  ASSERT_TRUE(sel.Select({4}));
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{sel.Rows()[4].FolderName});
}

TEST_F(ProjectSelectorTest, SelectNeedsExactlyOneRowAndAYes) {
  fx.Register(1, fx.MakeProject("p", "物件"));
  sel.FillList();
  EXPECT_FALSE(sel.Select({}));
  EXPECT_FALSE(sel.Select({0, 0}));
  ui.QueueAnswer(Answer::No);
  EXPECT_FALSE(sel.Select({0}));
  EXPECT_TRUE(fx.WorkFolderRows().empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"操作エラー:選択が不充分です。",
                                               "操作エラー:選択が不充分です。",
                                               "確　認:選択決定しますか？"}));
}

TEST_F(ProjectSelectorTest, SelectReportsAFailedWrite) {
  std::string folder = fx.MakeProject("p", "物件");
  fx.Register(1, folder);
  sel.FillList();
  const std::string control = fx.ProgramFolder() + "/CTRLMAIN.mdb";
  CDbConnection::Get(control)->Exec("DROP TABLE [WorkFolder]");
  EXPECT_FALSE(sel.Select({0}));
  // The file and, where it can be written, the database's reason.
  const std::string said = Texts().back();
  EXPECT_EQ(said.rfind("システムエラー:選択に失敗しました。\n" + control + "\n", 0), 0u) << said;
  EXPECT_NE(said.find("WorkFolder"), std::string::npos) << said;
  EXPECT_NE(said.find("作業フォルダは変わっていません。"), std::string::npos) << said;
}

TEST_F(ProjectSelectorTest, StoreFolderKeepsOneRowAndClears) {
  CCtrlDBWorkFolder wf;
  wf.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(wf.StoreFolder("/x/O'Brien"));
  ASSERT_TRUE(wf.StoreFolder("/x/b"));
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{"/x/b"});
  ASSERT_TRUE(wf.StoreFolder(""));
  EXPECT_TRUE(fx.WorkFolderRows().empty());
  CCtrlDBWorkFolder nowhere;
  nowhere.m_strFolder = fx.Path("none");
  EXPECT_FALSE(nowhere.StoreFolder("/x"));
}

TEST_F(ProjectSelectorTest, RegisterNumbersAfterTheLargestAndReportsDuplicates) {
  std::string a = fx.MakeProject("a", "A");
  fx.Register(7, fx.Path("gone"));  // unlisted, but its number counts
  sel.FillList();
  ASSERT_TRUE(sel.Register(a, false));
  ASSERT_EQ(sel.Rows().size(), 1u);
  EXPECT_EQ(sel.Rows()[0].Index, 8);

  EXPECT_FALSE(sel.Register(a, true));
  EXPECT_EQ(CPickerFixture::SiteName(a), "A");
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "確認:フォルダを参照登録しました！",
                         "操作エラー:同一のフォルダが既に存在するか、\n又は登録に失敗しました。"}));
}

TEST_F(ProjectSelectorTest, RegisterWithCopyListsTheNewProject) {
  std::string folder = fx.Path("O'Neil");
  std::filesystem::create_directories(folder);
  sel.FillList();
  ASSERT_TRUE(sel.Register(folder, true));
  ASSERT_EQ(sel.Rows().size(), 1u);
  EXPECT_EQ(sel.Rows()[0].FolderName, folder);
  EXPECT_EQ(Texts(), std::vector<std::string>{"確認:新規登録しました！"});
}

TEST_F(ProjectSelectorTest, CopyOverABusyDatabaseFailsWithAMessage) {
  fx.Register(1, fx.MakeProject("src", "複写元"));
  std::string target = fx.MakeProject("dst", "作業中");
  fx.Register(2, target);
  sel.FillList();
  {
    CTransaction busy(ProjectDatabasePath(target));
    EXPECT_FALSE(sel.Copy(0, 1));
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{"エラー:正常に複写処理を行えませんでした！"});
  EXPECT_EQ(CPickerFixture::SiteName(target), "作業中");

  ASSERT_TRUE(sel.Copy(0, 1));
  EXPECT_EQ(Texts().back(), "確認:複写処理を正常終了しました。");
  EXPECT_EQ(sel.Rows()[1].SiteName, "複写元");
}

// A copy, or a new registration with the template, onto a project database no one may write is
// refused before anything is written and before the copy's question, naming the file and why:
// the database keeps its bytes and its mode, and nothing is registered.
TEST_F(ProjectSelectorTest, ACopyOntoADatabaseNoOneMayWriteIsRefusedNamingIt) {
  fx.Register(1, fx.MakeProject("src", "複写元"));
  const std::string target = fx.MakeProject("dst", "読取専用");
  fx.Register(2, target);
  const std::string unregistered = fx.MakeProject("new", "既存");
  sel.FillList();
  const std::string db = ProjectDatabasePath(target), otherDb = ProjectDatabasePath(unregistered);
  CDbConnection::ReleaseAll();
  for (const std::string& file : {db, otherDb}) ::chmod(file.c_str(), 0444);
  const auto refusal = [](const char* what, const std::string& file) {
    return "エラー:" + rbtext::Format(kMsgFileNotReplaceable, what, file.c_str(),
                                      kReasonFileNotWritable);
  };
  EXPECT_FALSE(AcceptCopyChoice(0, 1, target));
  EXPECT_FALSE(sel.Copy(0, 1));
  EXPECT_FALSE(sel.Register(unregistered, true));
  EXPECT_EQ(Texts(), (std::vector<std::string>{refusal("複写", db), refusal("複写", db),
                                               refusal("新規登録", otherDb)}));
  for (const std::string& file : {db, otherDb})
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0444)) << file;
  EXPECT_EQ(CPickerFixture::SiteName(target), "読取専用");
  EXPECT_EQ(CPickerFixture::SiteName(unregistered), "既存");
  sel.FillList();
  EXPECT_EQ(sel.Rows().size(), 2u);
  for (const std::string& file : {db, otherDb}) ::chmod(file.c_str(), 0644);
}

TEST_F(ProjectSelectorTest, DeleteKeepsTheDatabaseUnlessAskedAndReRegisters) {
  std::string a = fx.MakeProject("a", "A");
  fx.Register(1, a);
  fx.Register(2, fx.MakeProject("b", "B"));
  sel.FillList();

  ui.QueueAnswer(Answer::Yes);  // delete the registration
  ui.QueueAnswer(Answer::No);   // keep the database
  sel.Delete({0});
  EXPECT_TRUE(rbfs::Exists(ProjectDatabasePath(a)));
  ASSERT_EQ(sel.Rows().size(), 1u);
  EXPECT_EQ(Texts().back(), "処理完了:登録削除したフォルダは手動で削除してください！");

  ASSERT_TRUE(sel.Register(a, false));
  EXPECT_EQ(sel.Rows().back().Index, 3);

  ui.QueueAnswer(Answer::Yes);
  ui.QueueAnswer(Answer::Yes);
  sel.Delete({1});
  EXPECT_FALSE(rbfs::Exists(ProjectDatabasePath(a)));

  ui.messages.clear();
  ui.QueueAnswer(Answer::No);
  sel.Delete({0});
  EXPECT_EQ(sel.Rows().size(), 1u);
  EXPECT_EQ(ui.messages.size(), 1u);  // stopped at the first question
}

TEST_F(ProjectSelectorTest, DeleteAllDoesNotOfferThePreinstallation) {
  fx.Register(1, fx.MakeProject("a", "A"));
  sel.FillList();
  ui.QueueAnswer(Answer::No);
  sel.DeleteAll();
  EXPECT_EQ(fx.Registrations().size(), 1u);
  sel.DeleteAll();
  EXPECT_TRUE(sel.Rows().empty());
  EXPECT_TRUE(fx.Registrations().empty());
  EXPECT_TRUE(sel.NeedsPreinstall());  // the main dialog offers it only at start
}

TEST_F(ProjectSelectorTest, FilterAndSortChoicesThenApply) {
  fx.Register(1, fx.MakeProject("p1", "駅前ビル", "濱田組"));
  fx.Register(2, fx.MakeProject("p2", "緑町マンション", "山田建設"));
  fx.Register(3, fx.MakeProject("p3", "表参道ビル", "ｱｵｿﾞﾗ建設"));
  sel.FillList();
  auto indexes = [&] {
    std::vector<int> out;
    for (const auto& r : sel.Rows()) out.push_back(r.Index);
    return out;
  };

  CListSettings& s = sel.Settings();
  EXPECT_FALSE(AcceptFilterChoice(s, 1, ""));
  EXPECT_EQ(Texts().back(), "操作エラー:有効な、名称が入力されていません！");
  ASSERT_TRUE(AcceptFilterChoice(s, 1, "ビル"));
  sel.ApplyFilter();
  EXPECT_EQ(indexes(), (std::vector<int>{1, 3}));

  ASSERT_TRUE(AcceptSortChoice(s, 1, 0));
  sel.ApplySort();
  EXPECT_EQ(indexes(), (std::vector<int>{3, 1}));  // the filtered rows, by company
  ASSERT_TRUE(AcceptSortChoice(s, 1, 1));
  sel.ApplySort();
  EXPECT_EQ(indexes(), (std::vector<int>{1, 3}));

  // Turning the sort off shows every row in [Index] order, dropping the filter too.
  ASSERT_TRUE(AcceptSortChoice(s, 0, 1));
  sel.ApplySort();
  EXPECT_EQ(indexes(), (std::vector<int>{1, 2, 3}));

  // Disabling the filter asks its own question and clears the text.
  ASSERT_TRUE(AcceptFilterChoice(s, 0, "ビル"));
  EXPECT_EQ(Texts().back(), "確　認:条件を無効にしますか？");
  EXPECT_EQ(s.filterText, "");
  ui.QueueAnswer(Answer::No);
  EXPECT_FALSE(AcceptFilterChoice(s, 1, "駅"));
  EXPECT_EQ(s.filterEnabled, 0);
}

TEST_F(ProjectSelectorTest, NewFolderAndCopyChecks) {
  std::string folder = fx.Path("f");
  std::filesystem::create_directories(folder);
  // An ordinary deep path: the new-folder field once refused anything over 50 bytes.
  std::string deep = fx.Path("");
  deep += std::string(200 - deep.size(), 'd');
  std::filesystem::create_directories(deep);
  const std::string tooLong = "入力エラー:255 文字（半角）以内で入力してください。";
  struct Case {
    std::string text;
    bool ok;
    std::string message;  // "caption:text" prefix
  };
  const Case cases[] = {
      {folder, true, ""},
      {"", false, "新規登録エラー:フォルダの指定が不十分です！"},
      {fx.Path("missing"), false, "新規登録エラー:フォルダが参照できません！"},
      {deep, true, ""},  // 200 bytes
      {"/" + std::string(255, 'a'), false, tooLong},
      {"/" + std::string(253, 'a') + "あ", false, tooLong},  // 255 characters, 256 bytes
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    EXPECT_EQ(CheckNewFolderText(c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u) << c.text;
      EXPECT_EQ(Texts()[0].rfind(c.message, 0), 0u) << Texts()[0];
    }
  }

  ui.messages.clear();
  EXPECT_FALSE(AcceptCopyChoice(-1, 1));
  EXPECT_FALSE(AcceptCopyChoice(2, 2));
  EXPECT_TRUE(AcceptCopyChoice(0, 1));
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"エラー:選択が不十分です！", "エラー:選択が不十分です！",
                                      "確認:複写を実行しますか？"}));

  EXPECT_TRUE(CheckTemplateForNewFolder(fx.ProgramFolder()));
  fx.RemoveTemplate();
  EXPECT_FALSE(CheckTemplateForNewFolder(fx.ProgramFolder()));
}

// An ordinary deep Linux path of 200 bytes is entered, registered and chosen as any other
// (the new-folder field once refused more than 50 bytes).
TEST_F(ProjectSelectorTest, ProjectFolderOf200BytesRegistersAndIsChosen) {
  const std::string root = fx.Path("");
  const std::string folder = fx.MakeProject(std::string(200 - root.size(), 'p'), "深い");
  ASSERT_EQ(folder.size(), 200u);
  EXPECT_TRUE(CheckNewFolderText(folder));
  ASSERT_TRUE(sel.Register(folder, false));
  sel.FillList();
  ASSERT_EQ(sel.Rows().size(), 1u);
  EXPECT_EQ(sel.Rows()[0].FolderName, folder);
  ASSERT_TRUE(sel.Select({0}));
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{folder});
}

// A folder longer than the folder columns hold is never cut when stored (the next program would
// look for its project in another folder): every place that stores a folder refuses it whole.
// The limit counts CP932 bytes (a full-width character counts twice).
TEST_F(ProjectSelectorTest, FoldersLongerThanTheColumnAreRefusedEverywhere) {
  struct Case {
    const char* name;
    std::string folder;
    bool fits;
  };
  std::string fullWidth = "/";
  for (int i = 0; i < 127; ++i) fullWidth += "あ";  // 255 bytes, 382 in UTF-8
  const Case cases[] = {
      {"255 bytes", "/" + std::string(254, 'a'), true},
      {"256 bytes", "/" + std::string(255, 'a'), false},
      {"full-width, 255 bytes", fullWidth, true},
      {"full-width, 256 bytes", fullWidth + "b", false},
      {"300 bytes", "/" + std::string(150, 'a') + "/" + std::string(148, 'b'), false},
  };
  CCtrlDBWorkFolder wf;
  wf.m_strFolder = fx.ProgramFolder();
  std::int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(wf.StoreFolder("/kept"));
    EXPECT_EQ(wf.StoreFolder(c.folder), c.fits);
    EXPECT_EQ(fx.WorkFolderRows(),
              std::vector<std::string>{c.fits ? c.folder : std::string("/kept")});
    EXPECT_EQ(RegisterProjectFolder(fx.ProgramFolder(), c.folder, false, ++index),
              c.fits ? ERegisterResult::Registered : ERegisterResult::TooLong);
  }
  EXPECT_EQ(fx.Registrations().size(), 2u);

  // Through the selection dialog: a new registration, and a row registered before the check.
  const std::string deep = std::string(150, 'a') + "/" + std::string(150, 'b');
  const std::string longFolder = fx.MakeProject(deep, "長い");
  ui.messages.clear();
  EXPECT_FALSE(sel.Register(longFolder, true));
  // Written past the recordset, which would cut the text, as an older program could have.
  CDbConnection::Get(fx.ProgramFolder() + "/" + kControlDbFile)
      ->Exec("INSERT INTO [FolderList] ([Index], [FolderName], [GroupCode]) VALUES (99, ?, 0)",
             {longFolder});
  sel.FillList();
  ASSERT_EQ(sel.Rows().size(), 1u);
  EXPECT_FALSE(sel.Select({0}));
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{"/kept"});
  const std::string tooLong = "入力エラー:255 文字（半角）以内で入力してください。";
  EXPECT_EQ(Texts(), (std::vector<std::string>{tooLong, "確　認:選択決定しますか？", tooLong}));
}

// The pre-installed folders lie under the program folder: under a long one they would not fit,
// so nothing is created or registered.
TEST_F(ProjectSelectorTest, PreinstallUnderALongProgramFolderIsRefused) {
  const std::string program = fx.Path(std::string(200, 'p') + "/" + std::string(40, 'q'));
  std::filesystem::create_directories(program);
  EnsureProgramFolderDatabases(program);
  CProjectSelector longSel(program);
  longSel.FillList();
  ASSERT_TRUE(longSel.NeedsPreinstall());
  EXPECT_FALSE(longSel.Preinstall());
  EXPECT_FALSE(PreinstallProjects(program));
  EXPECT_FALSE(rbfs::IsDirectory(DataFolderPath(program)));
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"入力エラー:255 文字（半角）以内で入力してください。"});
}

}  // namespace
