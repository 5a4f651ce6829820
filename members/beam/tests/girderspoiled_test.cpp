// "BeamLayout.EXE 1" on the girder fixture project with one value spoiled (a section depth of
// 1e9 would give a total length that wraps to -294,967,576 mm): the run is logged as failed
// with its reason, no line is stored for it, and the other runs keep their lines. A negative
// lap in the general settings fails every run, naming it.
#include <gtest/gtest.h>

#include "common/db/testing/girderproject.h"
#include "members/common/testing/spoiledbatchtest.h"

namespace {

TEST(GirderSpoiledValuesTest, TheRunFailsWithItsReasonAndNoLineIsStored) {
  // Section G2 is used by run 2 alone.
  const std::vector<membertest::CSpoiledCase> cases = {
      {"section depth 1e9", "UPDATE [PartGirder] SET [SizeY0] = 1000000000 WHERE [Mark] = 'G2'",
       2, "G2: 端部(1) 成 1000000000"},
      {"section width -400", "UPDATE [PartGirder] SET [SizeX0] = -400 WHERE [Mark] = 'G2'", 2,
       "G2: 端部(1) 幅 -400"},
      {"floor 2^31-1", "UPDATE [SingleGirder] SET [Floor] = 2147483647 WHERE [RcdNo] = 2", 2,
       "登録階層 2147483647: 0～50"},
      // A span is a member length of 1..100,000 mm: a span of 1,000,000 mm (bars of 750 m)
      // and one of 0 or -6,000 mm are refused with the range, not a bare "明細生成不良[2]".
      {"span 1,000,000 mm",
       "UPDATE [SingleGirderGirder] SET [SpanLength] = 1000000 WHERE [RcdNo] = 2 AND [Index] = 1",
       2, "スパン 2: スパン長 1000000: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {"span 200,000 mm",
       "UPDATE [SingleGirderGirder] SET [SpanLength] = 200000 WHERE [RcdNo] = 2 AND [Index] = 0",
       2, "スパン 1: スパン長 200000: 高さ・長さは 1～100,000 mm"},
      // A text is damage, named, never read as 0.
      {"span as text",
       "UPDATE [SingleGirderGirder] SET [SpanLength] = 'abc' WHERE [RcdNo] = 2 AND [Index] = 1", 2,
       "QVCONST.MDB の表 [SingleGirderGirder]（登録番号 "},
      {"floor as text", "UPDATE [SingleGirder] SET [Floor] = 'abc' WHERE [RcdNo] = 2", 2,
       "QVCONST.MDB の表 [SingleGirder]（登録番号 2）の列 [Floor] の値が壊れています（整数ではありません）"},
      {"section depth as text", "UPDATE [PartGirder] SET [SizeY0] = 'abc' WHERE [Mark] = 'G2'", 2,
       "QVCONST.MDB の表 [PartGirder]（登録番号 "},
      {"span 0", "UPDATE [SingleGirderGirder] SET [SpanLength] = 0 WHERE [RcdNo] = 2 AND [Index] = 1",
       2, "スパン 2: スパン長 0: 高さ・長さは 1～100,000 mm"},
      {"span -6,000 mm",
       "UPDATE [SingleGirderGirder] SET [SpanLength] = -6000 WHERE [RcdNo] = 2 AND [Index] = 0",
       2, "スパン 1: スパン長 -6000: 高さ・長さは 1～100,000 mm"},
      // A stirrup or tie pitch below its bars' diameter cannot be laid.
      {"stirrup pitch 9 for D10", "UPDATE [PartGirder] SET [STPPitch1] = 9 WHERE [Mark] = 'G2'",
       2, "G2: 中央 あばら筋 ピッチ 9: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {"width-tie pitch 1", "UPDATE [PartGirder] SET [BerryFPitch0] = 1 WHERE [Mark] = 'G2'", 2,
       "G2: 端部(1) 幅止め筋 ピッチ 1: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      // Each bar layer is named by its own column.
      {"third top layer's diameter at the centre -25",
       "UPDATE [PartGirder] SET [MainSizeU21] = -25 WHERE [Mark] = 'G2'", 2,
       "G2: 中央 上端筋 三段 径 -25: 断面寸法は"},
      {"second bottom layer's count at 端部(2) -1",
       "UPDATE [PartGirder] SET [MainPieceD21] = -1 WHERE [Mark] = 'G2'", 2,
       "G2: 端部(2) 下端筋 二段 本数 -1: 本数は"},
      // A damaged floor tells no run whose section the row is: no section can be told, and the
      // batch refuses rather than calculate runs without sections.
      {"section floor as text", "UPDATE [PartGirder] SET [Floor] = 'abc' WHERE [Mark] = 'G2'",
       membertest::kRefused,
       "梁断面（[PartGirder]）を読めません。\tの列 [Floor] の値が壊れています（整数ではありません）"},
      {"a girder setting as text", "UPDATE [MethodGirder] SET [BST0] = 'x'", membertest::kRefused,
       "梁仕様を読めません。\t[MethodGirder]（行番号 1）の列 [BST0]"},
      {"laps -400 in the general settings", "UPDATE [MethodAll] SET [S102] = -400",
       membertest::kEveryMember, "[S102] -400: OverallSpecs「重ね継手長（SD390以上・Fc21以上）」"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_BEAMLAYOUT, "BeamLayout.EXE",
      [](const std::string& project) { girdertest::WriteGirderProject(project); }, "[Group]",
      [](int member) { return "R" + std::to_string(member); }, cases);
}

}  // namespace
