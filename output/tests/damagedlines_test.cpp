// The detail sheet's and the spiral list's own reads of "[ProcData]" check each value as the
// recordset checks it: a line holding a text, a blob or a fraction where its column holds a number
// (or a blob where it holds a text, or NULL where every writer stores a number) fails the read,
// told naming the table, the row and the column, never printed as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/detailsheet.h"
#include "output/spiralreports.h"
#include "output/tests/detailfixture.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace outputtest;

TEST(DamagedLinesTest, AValueNotOfItsColumnsKindIsToldNeverPrintedAsZero) {
  const struct {
    const char* name;
    const char* set;
    const char* row;  // the line by its number; by its place where the number is the damage
    const char* told;
  } cases[] = {
      {"a text length", "[TotalLength] = 'abc'", "登録番号 000002",
       "の列 [TotalLength] の値が壊れています（整数ではありません）。"},
      {"a blob number", "[RcdNo] = x'0102'", "行番号 2", "の列 [RcdNo] の値が壊れています"},
      {"a fraction kind", "[PartCode] = 1001.5", "登録番号 000002",
       "の列 [PartCode] の値が壊れています"},
      {"a blob group", "[Group] = x'00'", "登録番号 000002",
       "の列 [Group] の値が壊れています（文字列ではありません）。"},
      // None where every writer stores a number is damage too, never a length printed as 0.
      {"a NULL length", "[TotalLength] = NULL", "登録番号 000002",
       "の列 [TotalLength] の値が壊れています（空です）。"},
  };
  const CDetailOutputMode everything;  // every kind on every floor
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COutputFixture f;
    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    // Two spiral lines, both printed by either list.
    AddDetailLines(f.fx.ProjectFolder(), {{1, kColumn, 1, "A", 9981, kD10, 500},
                                          {2, kColumn, 1, "A", 9981, kD10, 600}});
    std::vector<CDetailLine> lines;
    std::vector<CSpiralDetailLine> spirals;
    ASSERT_EQ(ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), everything, lines),
              EDetailRead::Read);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_TRUE(ReadDetailLines(f.fx.ProjectFolder(), kSpiralAll, &spirals));
    ASSERT_EQ(spirals.size(), 2u);

    CDbConnection::Get(f.fx.ProjectDb())
        ->Exec(std::string("UPDATE [ProcData] SET ") + c.set + " WHERE rowid = 2");
    const std::string told = f.fx.ProjectDb() + " の表 [ProcData]（" + c.row + "）" + c.told;
    std::string error;
    EXPECT_EQ(ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), everything, lines,
                              &error),
              EDetailRead::CannotOpen);
    EXPECT_NE(error.find(told), std::string::npos) << error;
    EXPECT_TRUE(lines.empty());
    error.clear();
    EXPECT_FALSE(ReadDetailLines(f.fx.ProjectFolder(), kSpiralAll, &spirals, &error));
    EXPECT_NE(error.find(told), std::string::npos) << error;
    EXPECT_TRUE(spirals.empty());
  }
}

}  // namespace
