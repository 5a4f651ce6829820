// "FootingLayout.EXE 1" on the footing fixture project with one value spoiled: multiples that
// would wrap the piece counts, a diagonal-bar count that would keep the layout looping for
// minutes and outline points that would lay bars of 2,147,483,023 mm; a height of 0, a pitch
// below its bars' diameter and a mark over its column's 255 bytes; a floor of 2^31-1, on which
// the lines would be stored. The member is logged as failed with its reason, no line is stored
// for it, and the other members keep their lines. A negative length in the settings fails every
// member, naming it.
#include <gtest/gtest.h>

#include "members/common/testing/spoiledbatchtest.h"
#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingproject.h"

namespace {

// Section 1's base-bar setting of side b copied to side entry `side` of group `group`, at a
// pitch of `pitch` mm.
std::string CopiedSide(int group, int side, int pitch) {
  return "CREATE TEMP TABLE [Copied] AS SELECT * FROM [PartBaseDetail] WHERE [RcdNo] = 1 AND "
         "[PartIndex] = 0 AND [PosIndex] = 1; UPDATE [Copied] SET [PartIndex] = " +
         std::to_string(group) + ", [PosIndex] = " + std::to_string(side) +
         ", [Pitch0] = " + std::to_string(pitch) +
         "; INSERT INTO [PartBaseDetail] SELECT * FROM [Copied]; DROP TABLE [Copied]";
}

TEST(FootingSpoiledValuesTest, TheMemberFailsWithItsReasonAndNoLineIsStored) {
  const std::vector<membertest::CSpoiledCase> cases = {
      {"multiple -3", "UPDATE [SingleBase] SET [Multiple] = -3 WHERE [RcdNo] = 1", 1,
       "倍数 -3"},
      {"multiple 2^31-1", "UPDATE [SingleBase] SET [Multiple] = 2147483647 WHERE [RcdNo] = 1", 1,
       "倍数 2147483647"},
      {"multiple 1.5e9", "UPDATE [SingleBase] SET [Multiple] = 1.5e9 WHERE [RcdNo] = 1", 1,
       "倍数 1500000000"},
      {"diagonal bars 2^31-1", "UPDATE [PartBase] SET [DiaPiece] = 2147483647 WHERE [Mark] = 'F1'",
       1, "斜筋 本 2147483647"},
      {"outline point +2^31", "UPDATE [PartBase] SET [Point10] = 2147483647 WHERE [Mark] = 'F1'",
       1, "外形 点2 X 2147483647"},
      {"outline point -2^31", "UPDATE [PartBase] SET [Point21] = -2147483648 WHERE [Mark] = 'F1'",
       1, "外形 点3 Y -2147483648"},
      // A height of 0 would give skirt bars with legs of -100 mm; a text is damage, named,
      // never read as a height of 0.
      {"height 0", "UPDATE [PartBase] SET [Height] = 0 WHERE [Mark] = 'F1'", 1, "高さ 0"},
      {"height as text", "UPDATE [PartBase] SET [Height] = 'abc' WHERE [Mark] = 'F1'", 1,
       "QVCONST.MDB の表 [PartBase]（登録番号 1）の列 [Height] の値が壊れています（整数ではありません）"},
      {"multiple as text", "UPDATE [SingleBase] SET [Multiple] = 'abc' WHERE [RcdNo] = 1", 1,
       "QVCONST.MDB の表 [SingleBase]（登録番号 1）の列 [Multiple] の値が壊れています（整数ではありません）"},
      // A pitch below its bars' diameter cannot be laid (a pitch of 1 mm would fill the layout
      // table with 1,000 base bars).
      {"base bar pitch 1", "UPDATE [PartBaseDetail] SET [Pitch0] = 1 WHERE [RcdNo] = 1", 1,
       "ベース筋 Ａ部 ＠ 1: ピッチは鉄筋の径 16 mm 以上で入力してください"},
      {"base bar pitch 15 for D16",
       "UPDATE [PartBaseDetail] SET [Pitch0] = 15 WHERE [RcdNo] = 1 AND [PosIndex] = 1", 1,
       "ベース筋 Ｂ部 ＠ 15: ピッチは鉄筋の径 16 mm 以上で入力してください"},
      // Skirt bars set per side lay their sides' settings.
      {"skirt side pitch 1 with skirt bars per side",
       "UPDATE [PartBase] SET [SkirtType] = 1 WHERE [Mark] = 'F1'; " + CopiedSide(2, 0, 1), 1,
       "袴筋 Ａ部 ＠ 1: ピッチは鉄筋の径 16 mm 以上で入力してください"},
      {"skirt pitch 1", "UPDATE [PartBase] SET [SkirtPitch] = 1 WHERE [Mark] = 'F1'", 1,
       "袴筋 ＠ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"centre bar pitch 12 for D13",
       "UPDATE [PartBase] SET [CenterPitch] = 12 WHERE [Mark] = 'F1'", 1,
       "松葉筋 ＠ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"erection bar pitch 5 for D13",
       "UPDATE [PartBase] SET [SidePitch] = 5 WHERE [Mark] = 'F1'", 1,
       "組立筋 ＠ 5: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      // Without a diameter the layout table's limit still stops a pitch of 1 mm.
      {"base bar pitch 1 without a diameter",
       "UPDATE [PartBaseDetail] SET [Pitch0] = 1, [Size0] = 0 WHERE [RcdNo] = 1", 1,
       kMsgFootingTooManyBars},
      {"floor 2^31-1", "UPDATE [SingleBase] SET [Floor] = 2147483647 WHERE [RcdNo] = 1", 1,
       "登録階層 2147483647: 0～50"},
      {"floor 32767", "UPDATE [SingleBase] SET [Floor] = 32767 WHERE [RcdNo] = 1", 1,
       "登録階層 32767: 0～50"},
      {"side cover -50 in the footing settings", "UPDATE [MethodBase] SET [SideSpace] = -50",
       membertest::kEveryMember, "[SideSpace] -50: FootingSpecs「基礎側面のかぶり」"},
      // A setting that cannot be read: the batch refuses, nothing written.
      {"side cover as text in the footing settings", "UPDATE [MethodBase] SET [SideSpace] = 'x'",
       membertest::kRefused, "基礎一般仕様を読めません。\t[MethodBase]（行番号 1）の列 [SideSpace]"},
      {"anchorage -10d in the general settings", "UPDATE [MethodAll] SET [EstL100] = -10",
       membertest::kEveryMember, "[EstL100] -10: OverallSpecs「定着長 L1（SD345以下・Fc21以上）」"},
      // A diameter without a "[SizeInfo]" row is named by its diameter, not as size code -1.
      {"base bar diameter without a size row",
       "UPDATE [PartBaseDetail] SET [Size0] = 999 WHERE [RcdNo] = 1", 1,
       "「ベース筋」: 径 999 の径コードがありません"},
      // A mark longer than its column is refused, not cut to 255 bytes as the lines are stored.
      {"mark of 300 bytes",
       "UPDATE [SingleBase] SET [Mark] = 'F1' || replace(hex(zeroblob(149)), '0', 'x') "
       "WHERE [RcdNo] = 1; UPDATE [PartBase] SET [Mark] = 'F1' || "
       "replace(hex(zeroblob(149)), '0', 'x') WHERE [Mark] = 'F1'",
       1, "符号 300 バイト"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_FOOTINGLAYOUT, "FootingLayout.EXE",
      [](const std::string& project) {
        footingtest::WriteFootingProject(project);
        // A second footing of its own section, whose lines stay as they are.
        CPartBaseRecord other = footingtest::RectSection("F2");
        SavePartBase(project, 3, &other);
        footingtest::WriteRegistration(project, footingtest::Registration(4, "F2", 2));
      },
      "[Mark]",
      [](int member) { return "F" + std::to_string(member); }, cases);
}

// Values the layout does not use fail no member and change no line: a side the rectangle
// does not have, skirt sides while the skirt bars are common to every side.
TEST(FootingSpoiledValuesTest, AValueTheLayoutDoesNotUseIsPassedOver) {
  const std::vector<membertest::CUnusedCase> cases = {
      {"base bar pitch 1 on side f of a rectangle", "", CopiedSide(0, 5, 1)},
      {"base bar pitch 1 on side e of a rectangle, across", "", CopiedSide(1, 4, 1)},
      {"skirt side pitch 1 with common skirt bars", "", CopiedSide(2, 0, 1)},
      {"skirt side pitch 1 on side h with skirt bars per side",
       "UPDATE [PartBase] SET [SkirtType] = 1 WHERE [Mark] = 'F1'", CopiedSide(3, 7, 1)},
  };
  membertest::ExpectUnusedValuesPassedOver(RB_FOOTINGLAYOUT, "FootingLayout.EXE",
                                           footingtest::WriteFootingProject, cases);
}

}  // namespace
