// "ColumnLayout.EXE 1" on a column project with one value spoiled, each of which would give lines
// that no bar can be, logged "計算終了": a multiple of -3 (SumPiece -36..-6), floor heights of 0
// or a text (lines of 0 and -1,850 mm), a floor height of 1e9 (lines of 1,000,000,000 mm), a
// section's main-bar count of -3 (43 lines where 41 are right); a group name over 255 bytes (cut
// as stored); a hoop pitch below the hoops' diameter (hoops laid through each other). The run is
// logged as failed with its reason, no line is stored for it, and the other run keeps its lines.
// A negative length in the column settings, or one that cannot be read, fails every run, naming
// it.
#include <gtest/gtest.h>

#include "members/column/tests/columnproject.h"
#include "members/common/testing/spoiledbatchtest.h"

namespace {

TEST(ColumnSpoiledValuesTest, TheRunFailsWithItsReasonAndNoLineIsStored) {
  const std::vector<membertest::CSpoiledCase> cases = {
      {"multiple -3", "UPDATE [SingleChain] SET [HeadMultiple] = -3 WHERE [RcdNo] = 1", 1,
       "倍数 -3"},
      {"floor height 0", "UPDATE [SingleChainChain] SET [ChainHeight] = 0 WHERE [RcdNo] = 1", 1,
       "柱 高さ("},
      // A text is damage, named, never read as a height of 0.
      {"floor height as text",
       "UPDATE [SingleChainChain] SET [ChainHeight] = 'abc' WHERE [RcdNo] = 1", 1,
       "の列 [ChainHeight] の値が壊れています（整数ではありません）。"},
      {"multiple as text", "UPDATE [SingleChain] SET [HeadMultiple] = 'abc' WHERE [RcdNo] = 1", 1,
       "QVCONST.MDB の表 [SingleChain]（登録番号 1）の列 [HeadMultiple] の値が壊れています（整数ではありません）"},
      {"section's main bars as text",
       "UPDATE [PartChain] SET [MainPieceX] = 'abc' WHERE [Mark] NOT LIKE 'Z%'", 1,
       "QVCONST.MDB の表 [PartChain]（登録番号 "},
      {"floor height 1e9",
       "UPDATE [SingleChainChain] SET [ChainHeight] = 1000000000 WHERE [RcdNo] = 1", 1,
       "1000000000"},
      // A section's main-bar count of -3 would give 43 lines where 41 are right.
      {"main bars X -3", "UPDATE [PartChain] SET [MainPieceX] = -3 WHERE [Mark] NOT LIKE 'Z%'", 1,
       "柱断面 符号: C1  階: 1  主筋 B 本数 -3"},
      {"main bars Y -3", "UPDATE [PartChain] SET [MainPieceY] = -3 WHERE [Mark] NOT LIKE 'Z%'", 1,
       "柱断面 符号: C1  階: 1  主筋 D 本数 -3"},
      // A hoop pitch below the hoops' diameter cannot be laid.
      {"hoop pitch 12 for D13",
       "UPDATE [PartChain] SET [HoopMainPitch] = 12 WHERE [Mark] NOT LIKE 'Z%'", 1,
       "柱断面 符号: C1  階: 1  フープ(一般部) ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"joint hoop pitch 1",
       "UPDATE [PartChain] SET [HoopMainPitchP] = 1 WHERE [Mark] NOT LIKE 'Z%'", 1,
       "柱断面 符号: C1  階: 1  フープ(仕口部) ピッチ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"second hoop pitch 9 for D10",
       "UPDATE [PartChain] SET [HoopMainPitchSub] = 9 WHERE [Mark] NOT LIKE 'Z%'", 1,
       "柱断面 符号: C1  階: 1  フープ(一般部) ピッチ(2) 9: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      // A run head floor of 2^31-1 fails the run with its reason.
      {"run head floor 2^31-1",
       "UPDATE [SingleChain] SET [HeadFloor] = 2147483647 WHERE [RcdNo] = 1", 1,
       "立上階層 2147483647: 0～50"},
      // A damaged floor tells no run whose section the row is: every run fails, named.
      {"section floor as text",
       "UPDATE [PartChain] SET [Floor] = 'abc' WHERE [RcdNo] = 1", membertest::kEveryMember,
       "QVCONST.MDB の表 [PartChain]（登録番号 1）の列 [Floor] の値が壊れています"},
      {"anchorage -5d in the column settings", "UPDATE [MethodChain] SET [AnchorLengthD] = -5",
       membertest::kEveryMember, "[AnchorLengthD] -5: ColumnSpecs「主筋の定着長」"},
      // Settings that cannot be read are not calculated from as zeros: the batch refuses.
      {"anchorage as text in the column settings",
       "UPDATE [MethodChain] SET [AnchorLengthD] = 'x'", membertest::kRefused,
       "柱一般仕様を読めません。\t[MethodChain]（行番号 1）の列 [AnchorLengthD]"},
      {"hook length as text in the column settings", "UPDATE [MethodChain] SET [HookRemain] = 'abc'",
       membertest::kRefused, "柱一般仕様を読めません。\t[MethodChain]（行番号 1）の列 [HookRemain]"},
      // A group name longer than its column would be cut to 255 bytes as the lines are stored.
      {"group name of 300 bytes",
       "UPDATE [SingleChain] SET [HeadGroupInfo] = [HeadGroupInfo] || "
       "replace(hex(zeroblob(148)), '0', 'x') WHERE [RcdNo] = 1",
       1, "部位名称「主筋 立上」: グループ名称 300 バイト"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_COLUMNLAYOUT, "ColumnLayout.EXE",
      [](const std::string& project) {
        coltest::WriteThreeFloorProject(project, 1, 1);
        coltest::WriteThreeFloorProject(project, 2, 0, false);
        // Run 2 has sections of its own (marks "Z..."), so that a spoiled section of run 1
        // leaves it as it was.
        CDbConnection::Get(project + "/" + kProjectDbFile)
            ->Exec("UPDATE [SingleChain] SET [HeadGroupInfo] = 'RUN' || [RcdNo];"
                   "CREATE TEMP TABLE copied AS SELECT * FROM [PartChain];"
                   "UPDATE copied SET [RcdNo] = [RcdNo] + 100, [Mark] = 'Z' || [Mark];"
                   "INSERT INTO [PartChain] SELECT * FROM copied; DROP TABLE copied;"
                   "UPDATE [SingleChainChain] SET [ChainMark] = 'Z' || [ChainMark] "
                   "WHERE [RcdNo] = 2 AND [ChainMark] <> ''");
      },
      "[Group]", [](int member) { return "RUN" + std::to_string(member); }, cases);
}

}  // namespace
