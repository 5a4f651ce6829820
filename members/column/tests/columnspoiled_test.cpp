// "ColumnLayout.EXE 1" on a column project with one value spoiled: a multiple of -3 once gave
// lines of SumPiece -36..-6, floor heights of 0 or a text lines of 0 and -1,850 mm, a floor
// height of 1e9 lines of 1,000,000,000 mm, all logged "計算終了". The run is logged as failed
// with its reason, no line is stored for it, and the other run keeps its lines.
#include <gtest/gtest.h>

#include "members/column/tests/columnproject.h"
#include "members/common/testing/spoiledbatchtest.h"

namespace {

TEST(ColumnSpoiledValuesTest, TheRunFailsWithItsReasonAndNoLineIsStored) {
  const std::vector<membertest::CSpoiledCase> cases = {
      {"multiple -3", "UPDATE [SingleChain] SET [HeadMultiple] = -3 WHERE [RcdNo] = 1", 1,
       "[HeadMultiple] -3"},
      {"floor height 0", "UPDATE [SingleChainChain] SET [ChainHeight] = 0 WHERE [RcdNo] = 1", 1,
       "[ChainHeight]("},
      {"floor height as text",
       "UPDATE [SingleChainChain] SET [ChainHeight] = 'abc' WHERE [RcdNo] = 1", 1,
       "[ChainHeight]("},
      {"floor height 1e9",
       "UPDATE [SingleChainChain] SET [ChainHeight] = 1000000000 WHERE [RcdNo] = 1", 1,
       "1000000000"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_COLUMNLAYOUT, "ColumnLayout.EXE",
      [](const std::string& project) {
        coltest::WriteThreeFloorProject(project, 1, 1);
        coltest::WriteThreeFloorProject(project, 2, 0, false);
        CDbConnection::Get(project + "/" + kProjectDbFile)
            ->Exec("UPDATE [SingleChain] SET [HeadGroupInfo] = 'RUN' || [RcdNo]");
      },
      "[Group]", [](int member) { return "RUN" + std::to_string(member); }, cases);
}

}  // namespace
