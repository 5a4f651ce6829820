// The project-information program's plain rules: the comment's stored lines, the register and
// the start-up. Edge cases shown: the comment split never cuts a double-byte character;
// the register writes the header, the comment and the structure types together or not at all;
// a folder argument without a project database ends the program instead of working on the
// program folder.
#include "settings/projectinfo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/testing/filledcolumns.h"
#include "common/db/projectsettings.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/db/testing/nofault.h"

namespace rbsettings {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(std::to_string(i));
  return lines;
}

std::string JoinedWith(const std::vector<std::string>& lines, const char* brk) {
  std::string text;
  for (const auto& l : lines) text += l + brk;
  return text;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(CommentSplit, TextToStoredLines) {
  const std::string a79 = Repeat("a", 79);
  const std::vector<SplitCase> cases = {
      {"empty middle line", "a\r\n\r\nc", {"a", "~", "c"}},
      {"ends with a line break", "a\r\n\r\nc\r\n", {"a", "~", "c"}},
      {"line feeds only", "a\n\nc\n", {"a", "~", "c"}},
      {"empty text", "", {}},
      {"200 single-byte characters",
       Repeat("x", 200),
       {Repeat("x", 80), Repeat("x", 80), Repeat("x", 40)}},
      {"exactly 80 bytes then a break", Repeat("y", 80) + "\r\nz", {Repeat("y", 80), "z"}},
      {"double-byte character across byte 80", a79 + "漢字", {a79, "漢字"}},
      {"double-byte characters fill 80 bytes", Repeat("漢", 41), {Repeat("漢", 40), "漢"}},
      {"81 lines keep 80", JoinedWith(NumberedLines(81), "\r\n"), NumberedLines(80)},
      {"a long 80th line is not continued",
       JoinedWith(NumberedLines(79), "\n") + Repeat("w", 100),
       [] {
         auto l = NumberedLines(79);
         l.push_back(Repeat("w", 80));
         return l;
       }()},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = SplitComment(c.text);
    EXPECT_EQ(lines, c.lines);
    for (const auto& line : lines) {
      EXPECT_LE(rbtext::Cp932ByteLength(line), kCommentLineBytes);
      EXPECT_TRUE(rbtext::IsWellFormedUtf8(line));
    }
  }
}

TEST(CommentSplit, StoredLinesToTextAndBack) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"a", "~", "c"}, "a\n\nc\n"},
      {{}, ""},
      {{"~"}, "\n"},
  };
  for (const auto& [lines, text] : cases) {
    EXPECT_EQ(JoinComment(lines), text);
    EXPECT_EQ(SplitComment(JoinComment(lines)), lines);
  }
}

class ProjectInfoTest : public ::testing::Test {
 protected:
  std::int64_t Count(const std::string& table) {
    return std::get<std::int64_t>(
        CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM " + table));
  }
  static CProjectInfo Sample() {
    CProjectInfo info;
    CInformationRecord& t = info.Texts;
    t = {"積算会社", "施工会社", "住所1", "住所2", "現場名", "現場名2", "建設会社",
         "設計会社", "2026年4月～", "施主", "1", "5", "B1"};
    info.Comment = "一行目\n\n三行目\n";
    info.Types = {1, 0, 1, 0};
    return info;
  }
  CProjectFixture fx;
};

TEST_F(ProjectInfoTest, RegisterReplacesTheThreeTablesAndReadsBackTheSame) {
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("INSERT INTO [Information] ([ConstructionName]) VALUES ('second old row')");
  const CProjectInfo info = Sample();
  ASSERT_TRUE(RegisterProjectInfo(fx.ProjectFolder(), info));
  EXPECT_EQ(Count("[Information]"), 1);
  EXPECT_EQ(Count("[Comment]"), 3);
  EXPECT_EQ(Count("[StructType]"), 1);
  EXPECT_EQ(LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault()), info);

  // Registered again: still one header row and the new comment only.
  CProjectInfo next = info;
  next.Comment = "短い\n";
  next.Types = {0, 0, 0, 1};
  ASSERT_TRUE(RegisterProjectInfo(fx.ProjectFolder(), next));
  EXPECT_EQ(Count("[Information]"), 1);
  EXPECT_EQ(Count("[Comment]"), 1);
  EXPECT_EQ(LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault()), next);
}

// A write that fails part-way (here the structure types, written last) takes back the header
// and the comment already written.
TEST_F(ProjectInfoTest, AFailedWriteLeavesAllThreeTablesAsTheyWere) {
  const CProjectInfo before = Sample();
  ASSERT_TRUE(RegisterProjectInfo(fx.ProjectFolder(), before));
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("CREATE TRIGGER refuse_types BEFORE UPDATE ON [StructType] "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  CProjectInfo next = before;
  next.Texts.ConstructionName = "新しい名前";
  next.Comment = "新しい注釈\n";
  next.Types = {0, 1, 0, 0};
  EXPECT_FALSE(RegisterProjectInfo(fx.ProjectFolder(), next));
  EXPECT_EQ(LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault()), before);
  EXPECT_EQ(Count("[Information]"), 1);

  // A read-only project fails at once and keeps its rows too.
  db->Exec("DROP TRIGGER refuse_types");
  db->Exec("PRAGMA query_only = ON");
  EXPECT_FALSE(RegisterProjectInfo(fx.ProjectFolder(), next));
  db->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault()), before);
}

// A missing project folder is told by more than "Not Found Database!" and never ends as a
// success: the refusal names the folder or file and the reason, and ends the start-up as a
// failure.
TEST_F(ProjectInfoTest, StartUpNeedsAFolderHoldingTheProjectDatabase) {
  const std::string empty = fx.ProgramFolder() + "/Data/Empty";
  const std::string missing = fx.ProgramFolder() + "/Data/Missing";
  std::filesystem::create_directories(empty);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> says;
  } refused[] = {
      {"no argument", {}, {kMsgNoFolderGiven}},
      {"empty argument", {""}, {kMsgNoFolderGiven}},
      {"missing folder", {missing}, {missing, kReasonNoFolder}},
      {"folder without a project database", {empty}, {empty + "/" + kProjectDbFile, kReasonNoFile}},
      {"a file, not a folder", {fx.ProjectDb()}, {fx.ProjectDb(), kReasonNoFolder}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    CProjectInfoApp app;
    std::string said;
    try {
      app.StartUp(c.args, fx.ProgramFolder());
    } catch (const rbapp::CStartFailure& e) {
      said = e.what();
    }
    ASSERT_FALSE(said.empty()) << "started";
    for (const std::string& part : c.says)
      EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
  }
  EXPECT_TRUE(std::filesystem::is_empty(empty)) << "opening created nothing";
  EXPECT_FALSE(std::filesystem::exists(fx.ProgramFolder() + "/" + kProjectDbFile));

  CFloorTable floors = LoadFloorTable(fx.ProjectFolder(), dbtest::NoFault());
  floors.ConcreteIndex[1] = 2;
  ReplaceFloors(fx.ProjectFolder(), floors);
  CProjectInfoApp app;
  app.StartUp({fx.ProjectFolder()}, fx.ProgramFolder());
  EXPECT_EQ(app.m_strFolder, fx.ProjectFolder());
  EXPECT_EQ(app.m_floors.ConcreteIndex[1], 2);
  EXPECT_EQ(app.m_materials, LoadGradeNames(fx.ProgramFolder(), dbtest::NoFault()));
  EXPECT_FALSE(app.m_materials.empty());
}

// A setting the printed sheet shows that cannot be read ends the start with the setting, the file
// and the damage, rather than print the defaults: the floors, the general and the overall
// specification. (Damaged grade names end it at the control database's check, before.)
TEST_F(ProjectInfoTest, ASettingThatCannotBeReadEndsTheStart) {
  const struct {
    const char* setting;
    const char* spoil;
    const char* column;
  } cases[] = {
      {kSettingFloors, "INSERT INTO [FloorInfo] ([Index], [FloorLevel]) VALUES (1, 'x')",
       "[FloorLevel]"},
      {kSettingGeneralSpec,
       "DELETE FROM [MethodGeneral]; INSERT INTO [MethodGeneral] ([JointSize]) VALUES ('x')",
       "[JointSize]"},
      {kSettingOverallSpec,
       "DELETE FROM [MethodAll]; INSERT INTO [MethodAll] ([S100]) VALUES ('x')", "[S100]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    CProjectFixture spoiled;
    const std::string file = spoiled.ProjectDb();
    CDbConnection::Get(file)->Exec(c.spoil);
    // The rest of the row stored as the suite's writers store it: only the spoiled value is damage.
    dbtest::FillEveryTableAsWritten(*CDbConnection::Get(file));
    CProjectInfoApp app;
    std::string said;
    try {
      app.StartUp({spoiled.ProjectFolder()}, spoiled.ProgramFolder());
    } catch (const rbapp::CStartFailure& e) {
      said = e.what();
    }
    EXPECT_EQ(said.rfind(std::string(c.setting) + "を読めません。\n" + file, 0), 0u) << said;
    EXPECT_NE(said.find("の列 " + std::string(c.column) + " の値が壊れています"),
              std::string::npos)
        << said;
  }
}

}  // namespace
}  // namespace rbsettings
