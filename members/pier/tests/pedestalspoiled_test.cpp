// "PierLayout.EXE 1" on a footing-column project with one value spoiled: a height or a section size
// of 1e9 would give lines of 1e9 mm and more, a floor of 2^31-1 lines on that floor, a hoop pitch
// below the hoops' diameter would lay hoops through each other. The member is logged as failed
// with its reason, no line is stored for it, and the other member keeps its lines. A negative
// length in the column settings fails every member, naming it.
#include <gtest/gtest.h>

#include "members/common/testing/spoiledbatchtest.h"
#include "members/pier/tests/pedestalproject.h"

namespace {

TEST(PedestalSpoiledValuesTest, TheMemberFailsWithItsReasonAndNoLineIsStored) {
  const std::vector<membertest::CSpoiledCase> cases = {
      {"height 1e9", "UPDATE [SingleBaseChain] SET [Height] = 1000000000 WHERE [RcdNo] = 1", 1,
       "高さ 1000000000"},
      // A text is damage, named, never read as a height of 0.
      {"height as text", "UPDATE [SingleBaseChain] SET [Height] = 'abc' WHERE [RcdNo] = 1", 1,
       "QVCONST.MDB の表 [SingleBaseChain]（登録番号 1）の列 [Height] の値が壊れています"},
      {"section size as text", "UPDATE [PartChain] SET [SizeX] = 'abc' WHERE [Mark] = 'P1'", 1,
       "QVCONST.MDB の表 [PartChain]（登録番号 1）の列 [SizeX] の値が壊れています（整数ではありません）"},
      {"multiple -3", "UPDATE [SingleBaseChain] SET [Multiple] = -3 WHERE [RcdNo] = 1", 1,
       "倍数 -3"},
      {"section size 1e9", "UPDATE [PartChain] SET [SizeX] = 1000000000 WHERE [Mark] = 'P1'", 1,
       "B 1000000000"},
      {"hoop pitch -100", "UPDATE [PartChain] SET [HoopMainPitchF] = -100 WHERE [Mark] = 'P1'", 1,
       "基礎梁内 フープ ピッチ -100"},
      // A hoop pitch below the hoops' diameter cannot be laid.
      {"hoop pitch 12 for D13",
       "UPDATE [PartChain] SET [HoopMainPitchF] = 12 WHERE [Mark] = 'P1'", 1,
       "基礎梁内 フープ ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"second hoop pitch 1",
       "UPDATE [PartChain] SET [HoopMainPitchSubF] = 1 WHERE [Mark] = 'P1'", 1,
       "基礎梁内 フープ ピッチ(2) 1: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {"floor 2^31-1", "UPDATE [SingleBaseChain] SET [Floor] = 2147483647 WHERE [RcdNo] = 1", 1,
       "登録階層 2147483647: 0～50"},
      {"floor -1", "UPDATE [SingleBaseChain] SET [Floor] = -1 WHERE [RcdNo] = 1", 1,
       "登録階層 -1: 0～50"},
      {"cover -40 in the column settings", "UPDATE [MethodChain] SET [StdSpace] = -40",
       membertest::kEveryMember, "[StdSpace] -40: ColumnSpecs「柱のかぶり」"},
      // A setting that cannot be read: the batch refuses, nothing written.
      {"cover as text in the column settings", "UPDATE [MethodChain] SET [StdSpace] = 'x'",
       membertest::kRefused, "柱一般仕様を読めません。\t[MethodChain]（行番号 1）の列 [StdSpace]"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_PIERLAYOUT, "PierLayout.EXE",
      [](const std::string& project) {
        piertest::WriteChainMethod(project);
        piertest::WriteSection(project, 1, piertest::ColumnSection("P1", -1, 0, 22));
        piertest::WriteSection(project, 2, piertest::ColumnSection("P2", -1, 0, 19));
        piertest::WriteRegistration(project, piertest::Registration(1, "P1", 2));
        piertest::WriteRegistration(project, piertest::Registration(2, "P2", 2));
      },
      "[Mark]", [](int member) { return "P" + std::to_string(member); }, cases);
}

}  // namespace
