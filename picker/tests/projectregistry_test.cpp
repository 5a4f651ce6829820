// Changes to the registrations and project databases: pre-installation, new registration,
// copying between projects and deletion.
#include "picker/projectregistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picker/projectlist.h"
#include "picker/tests/pickerfixture.h"

namespace {

using Rows = std::vector<std::pair<int, std::string>>;

TEST(Preinstall, EmptyProgramFolderGetsFiveProjects) {
  CPickerFixture fx;
  int registered = -1;
  ASSERT_TRUE(PreinstallProjects(fx.ProgramFolder(), &registered));
  EXPECT_EQ(registered, 5);

  Rows expected;
  for (int n = 1; n <= 5; ++n) {
    std::string folder = fx.ProgramFolder() + "/Data/Folder00" + std::to_string(n);
    EXPECT_TRUE(rbfs::Exists(folder + "/QVCONST.mdb")) << folder;
    expected.emplace_back(n, folder);
  }
  EXPECT_EQ(fx.Registrations(), expected);
  // The template's header row makes every pre-installed project show in the list.
  EXPECT_EQ(LoadProjectList(fx.ProgramFolder()).rows.size(), 5u);
}

// The pre-installation runs only on a truly empty list: it deletes no registration and never
// replaces a database already in Folder001..005 by the template.
TEST(Preinstall, OnlyOnATrulyEmptyListAndNeverOverwriting) {
  CPickerFixture fx;
  fx.Register(1, fx.Path("missing-project"));
  EXPECT_FALSE(PreinstallProjects(fx.ProgramFolder()));
  EXPECT_EQ(fx.Registrations(), (Rows{{1, fx.Path("missing-project")}}));
  EXPECT_FALSE(rbfs::Exists(DataFolderPath(fx.ProgramFolder())));

  CPickerFixture fresh;
  std::string folder3 = PreinstallFolderPath(fresh.ProgramFolder(), 3);
  std::filesystem::create_directories(folder3);
  EnsureProjectDatabase(folder3 + "/QVCONST.MDB");
  CPickerFixture::SetHeader(folder3, "既存の物件", "");
  ASSERT_TRUE(PreinstallProjects(fresh.ProgramFolder()));
  EXPECT_EQ(CPickerFixture::SiteName(folder3), "既存の物件");
  EXPECT_EQ(fresh.Registrations().size(), 5u);
  EXPECT_EQ(fresh.Registrations()[2], (std::pair<int, std::string>{3, folder3}));
}

TEST(Preinstall, WithoutTemplateCreatesFoldersButRegistersNone) {
  CPickerFixture fx;
  fx.RemoveTemplate();
  int registered = -1;
  ASSERT_TRUE(PreinstallProjects(fx.ProgramFolder(), &registered));
  EXPECT_EQ(registered, 0);
  EXPECT_TRUE(rbfs::IsDirectory(PreinstallFolderPath(fx.ProgramFolder(), 5)));
  EXPECT_TRUE(fx.Registrations().empty());
}

// Folder names are bound, not spliced into the filter text: an apostrophe in one breaks neither
// the duplicate check nor the registration.
class RegisterName : public ::testing::TestWithParam<const char*> {};

TEST_P(RegisterName, AnyFolderNameRegistersOnceAndDeletes) {
  CPickerFixture fx;
  std::string folder = fx.Path(GetParam());
  std::filesystem::create_directories(folder);
  ASSERT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder, true, 4),
            ERegisterResult::Registered);
  EXPECT_EQ(fx.Registrations(), (Rows{{4, folder}}));
  EXPECT_TRUE(rbfs::Exists(folder + "/QVCONST.mdb"));

  EXPECT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder + "/", false, 5),
            ERegisterResult::Refused);
  EXPECT_EQ(fx.Registrations().size(), 1u);

  EXPECT_EQ(DeleteRegistration(fx.ProgramFolder(), 4), folder);
  EXPECT_TRUE(fx.Registrations().empty());
  EXPECT_EQ(DeleteRegistration(fx.ProgramFolder(), 4), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Names, RegisterName,
                         ::testing::Values("O'Brien", "物件'1", "a' OR '1'='1", "x\"; DROP",
                                           "plain"));

// With the copy option on, the duplicate check refuses the registration before the template is
// copied: the registered folder's database stays as it is.
TEST(Register, DuplicateNeverOverwritesTheRegisteredDatabase) {
  CPickerFixture fx;
  std::string folder = fx.MakeProject("p", "大事な物件");
  ASSERT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder, false, 1),
            ERegisterResult::Registered);
  EXPECT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder, true, 2), ERegisterResult::Refused);
  EXPECT_EQ(CPickerFixture::SiteName(folder), "大事な物件");
  EXPECT_EQ(fx.Registrations(), (Rows{{1, folder}}));
}

TEST(Register, FailedTemplateCopyRegistersNothing) {
  CPickerFixture fx;
  std::string folder = fx.Path("new");
  std::filesystem::create_directories(folder);
  fx.RemoveTemplate();
  EXPECT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder, true, 1),
            ERegisterResult::CopyFailed);
  EXPECT_TRUE(fx.Registrations().empty());
  // Without the copy the folder registers though it holds no database (and is not listed).
  EXPECT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder, false, 1),
            ERegisterResult::Registered);
  EXPECT_FALSE(rbfs::Exists(ProjectDatabasePath(folder)));
  EXPECT_TRUE(LoadProjectList(fx.ProgramFolder()).rows.empty());
}

TEST(Register, CopyOptionReplacesTheDatabaseOfAnUnregisteredFolder) {
  CPickerFixture fx;
  std::string folder = fx.MakeProject("old", "古い物件");
  ASSERT_EQ(RegisterProjectFolder(fx.ProgramFolder(), folder, true, 1),
            ERegisterResult::Registered);
  EXPECT_EQ(CPickerFixture::SiteName(folder), "");  // the template's empty header
}

TEST(CopyProject, CopiesTheWholeDatabase) {
  CPickerFixture fx;
  std::string source = fx.MakeProject("src", "複写元");
  std::string target = fx.MakeProject("dst", "複写先");
  ASSERT_TRUE(CopyProjectDatabase(source, target));
  EXPECT_EQ(CPickerFixture::SiteName(target), "複写元");
  EXPECT_FALSE(CopyProjectDatabase(source, source));
  EXPECT_FALSE(CopyProjectDatabase(fx.Path("none"), target));
}

// A database another program is working in is left unchanged: no plain file copy replaces it
// under that program.
TEST(CopyProject, BusyTargetIsLeftUnchanged) {
  CPickerFixture fx;
  std::string source = fx.MakeProject("src", "複写元");
  std::string target = fx.MakeProject("dst", "作業中");
  {
    // Another program in the middle of a write.
    CTransaction busy(ProjectDatabasePath(target));
    EXPECT_FALSE(CopyProjectDatabase(source, target));
  }
  EXPECT_EQ(CPickerFixture::SiteName(target), "作業中");
  auto check =
      CDbConnection::Get(ProjectDatabasePath(target))->QueryValue("PRAGMA integrity_check");
  EXPECT_EQ(std::get<std::string>(check), "ok");
}

// A copy into a folder without a project database that fails midway (a source that is no
// database) leaves no file under the project's name: nothing half copied is ever listed.
TEST(CopyProject, AFailedCopyIntoANewFolderLeavesNoDatabase) {
  CPickerFixture fx;
  const std::string source = fx.MakeProject("src", "複写元");
  { std::ofstream(ProjectDatabasePath(source), std::ios::trunc) << std::string(8192, 'x'); }
  CDbConnection::Release(ProjectDatabasePath(source));
  const std::string target = fx.Path("new");
  ASSERT_TRUE(rbfs::MakeDirectory(target));
  EXPECT_FALSE(CopyProjectDatabase(source, target));
  EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST(Delete, DatabaseOnlyWhenAskedAndAllInOneGo) {
  CPickerFixture fx;
  std::string a = fx.MakeProject("a", "A");
  std::string b = fx.MakeProject("b", "B");
  fx.Register(1, a);
  fx.Register(2, b);
  std::filesystem::path other = std::filesystem::path(a) / "memo.txt";
  { std::ofstream(other) << "x"; }

  ASSERT_EQ(DeleteRegistration(fx.ProgramFolder(), 1), a);
  EXPECT_TRUE(DeleteProjectDatabase(a));
  EXPECT_FALSE(rbfs::Exists(ProjectDatabasePath(a)));
  EXPECT_TRUE(std::filesystem::exists(other));  // the folder and its other files stay
  EXPECT_TRUE(DeleteProjectDatabase(a));        // nothing left to delete is fine

  fx.Register(3, a);
  ASSERT_TRUE(DeleteAllRegistrations(fx.ProgramFolder()));
  EXPECT_TRUE(fx.Registrations().empty());
  EXPECT_TRUE(rbfs::Exists(ProjectDatabasePath(b)));
  EXPECT_FALSE(DeleteAllRegistrations(fx.Path("no-program-here")));
}

}  // namespace
