// The lines' index by kind family and number: the largest number found family by family, the
// kinds' lines read through it, both in a few of SQLite's steps beside many lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/stepcount.h"

namespace {

class ProcDataIndex : public ::testing::Test {
 public:
  CProjectFixture fx;
  std::shared_ptr<CDbConnection> Db() const { return CDbConnection::Get(fx.ProjectDb()); }
  // Lines `count` of kind `kind` (SQL text: a number, NULL or a quoted text) numbered `first`
  // onwards ("NULL": without a number).
  void Lines(int count, const std::string& kind, const std::string& first) const {
    Db()->Exec("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < " +
               std::to_string(count - 1) + ") INSERT INTO [ProcData] ([PartCode], [RcdNo]) " +
               "SELECT " + kind + ", " + first + " + x FROM n");
  }
};

// Each kind a program writes is told as that program's, and its family is the program's.
TEST(KindFamilies, AProgramsKindsShareOneFamilyEveryOtherKindIsItsOwn) {
  for (const auto program : {EMemberProgram::Footing, EMemberProgram::Pedestal,
                             EMemberProgram::Column, EMemberProgram::Girder, EMemberProgram::Slab,
                             EMemberProgram::Wall}) {
    const std::vector<std::int32_t>& kinds = ProgramLineKinds(program);
    for (const std::int32_t kind : kinds) {
      EXPECT_EQ(KindFamily(kind), ProgramFamily(program)) << kind;
      EXPECT_EQ(ProgramOfKind(kind), program) << kind;
    }
  }
  for (const std::int32_t kind : {1000, 1014, 1901, 2907, 4711})
    EXPECT_EQ(ProgramOfKind(kind), std::nullopt) << kind;
  EXPECT_EQ(ProgramFamily(EMemberProgram::Girder), 1005);
  EXPECT_EQ(KindFamily(1006), 1005);
  EXPECT_EQ(KindFamily(2907), 2907);  // written by no program
  EXPECT_EQ(KindFamily(1904), 1004);
  EXPECT_EQ(KindFamily(1305), 1002);
  EXPECT_EQ(KindFamily(1003), 1003);
  EXPECT_EQ(KindFamily(4711), 4711);
}

// The largest number wherever it stands: in a family of several kinds, among lines without a
// kind, among kinds of text, of blobs and of fractions, beside lines without a number.
TEST_F(ProcDataIndex, TheLargestNumberIsFoundFamilyByFamily) {
  struct Case {
    const char* name;
    std::function<void(const ProcDataIndex&)> fill;
    CDbValue largest;
  } cases[] = {
      {"no line", [](const ProcDataIndex&) {}, CDbValue{}},
      {"lines without a number", [](const ProcDataIndex& t) { t.Lines(3, "1005", "NULL"); },
       CDbValue{}},
      {"in a family of several kinds",
       [](const ProcDataIndex& t) {
         t.Lines(5, "1011", "1");
         t.Lines(5, "1605", "90");
         t.Lines(5, "1005", "20");
         t.Lines(5, "1003", "40");
       },
       CDbValue{std::int64_t{94}}},
      {"among lines without a kind",
       [](const ProcDataIndex& t) {
         t.Lines(5, "1005", "1");
         t.Lines(2, "NULL", "300");
         t.Lines(2, "'雑'", "7");
       },
       CDbValue{std::int64_t{301}}},
      {"among kinds of text",
       [](const ProcDataIndex& t) {
         t.Lines(5, "1005", "1");
         t.Lines(2, "'雑'", "500");
         t.Lines(2, "'手入力'", "70");
       },
       CDbValue{std::int64_t{501}}},
      // A blob is read back as a text, which sorts before it: no seek after it passes it.
      {"among kinds of every type",
       [](const ProcDataIndex& t) {
         t.Lines(5, "1005", "1");
         t.Lines(2, "1001.5", "600");
         t.Lines(2, "X'01'", "700");
         t.Lines(2, "X'02'", "3");
         t.Lines(2, "'雑'", "70");
         t.Lines(2, "NULL", "80");
       },
       CDbValue{std::int64_t{701}}},
      {"a blob the largest kind, a fraction the largest number",
       [](const ProcDataIndex& t) {
         t.Lines(2, "X'01'", "7");
         t.Lines(1, "1001", "900.5");
       },
       CDbValue{900.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db()->Exec("DELETE FROM [ProcData]");
    c.fill(*this);
    EXPECT_EQ(LastProcDataRcdNo(*Db()), c.largest);
    EXPECT_EQ(LastProcDataRcdNo(*Db()), Db()->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]"));
  }
}

// Beside 120,000 lines of six families the largest number takes a few dozen steps a family and
// the lines of one kind a few steps a line of that kind, not one or more per line of the table
// (the kinds' read as the recalculation writes it: with "[PartCode] = 1003" SQLite would put the
// kind into the family's expression and read every line).
TEST_F(ProcDataIndex, ReadsTakeStepsByFamilyNotByLine) {
  int next = 1;
  for (const char* kind : {"1001", "1005", "1605", "1002", "1011", "NULL"}) {
    Lines(20000, kind, std::to_string(next));
    next += 20000;
  }
  Lines(7, "1003", "0");
  rbdbtest::TakeVmSteps(*Db(), "SELECT M");
  EXPECT_EQ(LastProcDataRcdNo(*Db()), CDbValue{std::int64_t{120000}});
  EXPECT_LT(rbdbtest::TakeVmSteps(*Db(), "SELECT M"), 8 * 40);

  const std::string read = "SELECT rowid FROM [ProcData] WHERE " + KindFamilySql() +
                           " IN (1003) AND +[PartCode] IN (1003)";
  CStatement& st = Db()->Prepare(read);
  int lines = 0;
  while (st.Step()) ++lines;
  st.Reset();
  EXPECT_EQ(lines, 7);
  EXPECT_LT(rbdbtest::TakeVmSteps(*Db(), "SELECT rowid"), 100);
}

}  // namespace
