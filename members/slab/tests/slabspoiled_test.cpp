// "DeckLayout.EXE 1" on a slab project with one value spoiled, as an import, an old project or a
// slip of the keypad leaves it. Each of these would give "計算終了" with lines no slab has:
// outlines of two points, crossing or on one line (85 lines where 15 are right), a multiple of
// 2^31-1 (every count stuck there), a pitch of 1 mm (capped at the table's size without a word
// or, on a 4,000 x 3,000 slab, thousands of bars a group), a diameter without a "[SizeInfo]" row
// (its bars gone), a floor of 2^31-1 (stored on its lines) and a base edge past the outline (the
// bars turned). The slab is logged as failed with its reason, no line of it is stored and the
// other slabs keep their lines; a negative length in the settings fails every slab, naming it.
#include <gtest/gtest.h>

#include <filesystem>

#include "members/common/testing/spoiledbatchtest.h"
#include "members/slab/tests/slabproject.h"

namespace {
using namespace slabtest;

// A section of D13 and D16 bars only (no D10).
CPartSlabRecord NoD10Section(const std::string& mark) {
  CPartSlabRecord s = BarSection(mark, "*");
  for (auto& direction : s.Bar)
    for (auto& layer : direction) {
      layer[0][1] = 13;
      layer[1][1] = 13;
      layer[2][0] = 16;
    }
  return s;
}

// Slab 1 ("SA", 8,000 x 6,000, its own section), slab 2 ("S1") and slab 3 ("S3", no D10 bar),
// each with its lines grouped as "M<number>".
void WriteProject(const std::string& projectFolder) {
  const std::string programFolder =
      std::filesystem::path(projectFolder).parent_path().parent_path().string();
  WriteDefaultSettings(projectFolder, programFolder);
  WriteSlabSection(projectFolder, 1, BarSection("SA", "*"));
  WriteSlabSection(projectFolder, 2, BarSection("S1", "*"));
  WriteSlabSection(projectFolder, 3, NoD10Section("S3"));
  const char* const marks[3] = {"SA", "S1", "S3"};
  for (int n = 1; n <= 3; ++n) {
    CStructSlabRecord r = n == 1 ? SlabRegistration(n, marks[n - 1], 2, 8000, 6000)
                                 : SlabRegistration(n, marks[n - 1], 2);
    r.GroupInfo = "M" + std::to_string(n);
    WriteSlabRegistration(projectFolder, r);
  }
}

std::string Reg(const std::string& set) {
  return "UPDATE [SingleSlab] SET " + set + " WHERE [RcdNo] = 1";
}
std::string Sec(const std::string& set) {
  return "UPDATE [PartSlab] SET " + set + " WHERE [Mark] = 'SA'";
}

TEST(SlabSpoiledValuesTest, TheSlabFailsWithItsReasonAndNoLineIsStored) {
  const std::vector<membertest::CSpoiledCase> cases = {
      // The outline: (0, 0), (8000, 0), (8000, 6000), (0, 6000).
      {"outline of 2 points", Reg("[EnableNumber] = 2"), 1, "有効辺数 2"},
      {"outline of 2^31-1 points", Reg("[EnableNumber] = 2147483647"), 1,
       "有効辺数 2147483647"},
      {"self-crossing outline",
       Reg("[Point20] = 0, [Point21] = 6000, [Point30] = 6000, [Point31] = 7000"), 1,
       "辺 Ｂ と辺 Ｄ が交差しています"},
      {"collinear outline", Reg("[EnableNumber] = 3, [Point20] = 16000, [Point21] = 0"), 1,
       "面積が 0 です"},
      // A text is damage, named, never read as a point at 0.
      {"NaN in a point", Reg("[Point21] = 'NaN'"), 1, "QVCONST.MDB の表 [SingleSlab]（登録番号 1）の列 [Point21] の値が壊れています（整数ではありません）"},
      {"point beyond 1,000,000 mm", Reg("[Point10] = 2000000"), 1, "点2 ｘ 2000000"},
      {"multiple 2^31-1", Reg("[Multiple] = 2147483647"), 1, "倍数 2147483647"},
      {"multiple 10,000", Reg("[Multiple] = 10000"), 1, "倍数 10000"},
      {"anchorage length -400", Reg("[EstData0StdLength] = -400"), 1,
       "定着Ａ部 幅 -400"},
      {"anchorage kind 2^31-1", Reg("[EstData1EstTypeUpperIndex] = 2147483647"), 1,
       "定着Ｂ部 上筋定着タイプ 2147483647"},
      {"thickness 0", Sec("[Thickness] = 0"), 1, "床厚 0"},
      {"thickness negative", Sec("[Thickness] = -200"), 1, "床厚 -200"},
      {"thickness as text", Sec("[Thickness] = 'abc'"), 1, "QVCONST.MDB の表 [PartSlab]（登録番号 1）の列 [Thickness] の値が壊れています（整数ではありません）"},
      {"pitch -200", Sec("[LongLower1Pitch] = -200"), 1, "長辺 下端筋 中央 ピッチ -200"},
      // A pitch below its bars' diameter (the larger of a position's two) cannot be laid.
      {"pitch 1 mm",
       Sec("[ShortUpper0Pitch] = 1, [ShortUpper1Pitch] = 1, [ShortUpper2Pitch] = 1"), 1,
       "短辺 上端筋 端部 ピッチ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"column-strip pitch 9 for D10", Sec("[LongUpper2Pitch] = 9"), 1,
       "長辺 上端筋 柱列帯 ピッチ 9: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {"chair pitch 1 mm", "UPDATE [PartSlabSub] SET [Pitch00] = 1 WHERE [RcdNo] = 1", 1,
       "馬設定 ピッチ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      // Every pitch 1 mm on the 4,000 x 3,000 slab would store 2,651..3,651 bars a group.
      {"every pitch 1 mm",
       "UPDATE [PartSlab] SET "
       "[ShortUpper0Pitch] = 1, [ShortUpper1Pitch] = 1, [ShortUpper2Pitch] = 1, "
       "[ShortLower0Pitch] = 1, [ShortLower1Pitch] = 1, [ShortLower2Pitch] = 1, "
       "[LongUpper0Pitch] = 1, [LongUpper1Pitch] = 1, [LongUpper2Pitch] = 1, "
       "[LongLower0Pitch] = 1, [LongLower1Pitch] = 1, [LongLower2Pitch] = 1 "
       "WHERE [Mark] = 'S1'",
       2, "短辺 上端筋 端部 ピッチ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      // A pitch that can be laid may still lay more bars than the layout holds: 70 m at 13 mm.
      {"pitch 13 mm across 70 m",
       "UPDATE [SingleSlab] SET [Point10] = 70000, [Point20] = 70000 WHERE [RcdNo] = 1; " +
           Sec("[ShortUpper0Pitch] = 13, [ShortUpper1Pitch] = 13, [ShortUpper2Pitch] = 13, "
               "[LongUpper0Pitch] = 13, [LongUpper1Pitch] = 13, [LongUpper2Pitch] = 13"),
       1, "鉄筋が 5000 本を超えるため割り付けられません（ピッチ 13・13・13 mm）"},
      {"floor 2^31-1", Reg("[Floor] = 2147483647"), 1, "登録階層 2147483647: 0～50"},
      {"floor -1", Reg("[Floor] = -1"), 1, "登録階層 -1: 0～50"},
      // A base edge past the outline's points would take its direction from a cleared point
      // (0, 0) and turn every bar by that angle.
      {"base edge 6 of a 4-point outline", Reg("[Basis] = 6"), 1,
       "割付基準 6: 外形の辺 Ａ～Ｄ から選んでください"},
      {"base edge 4 of a 4-point outline", Reg("[Basis] = 4"), 1, "割付基準 4"},
      {"base edge -1", Reg("[Basis] = -1"), 1, "割付基準 -1"},
      {"lower cover -20 in the slab settings", "UPDATE [MethodSlab] SET [UnderSpace] = -20",
       membertest::kEveryMember, "[UnderSpace] -20: DeckSpecs「下端のかぶり」"},
      // A setting that cannot be read: the batch refuses, nothing written.
      {"lower cover as text in the slab settings", "UPDATE [MethodSlab] SET [UnderSpace] = 'x'",
       membertest::kRefused, "床版一般仕様を読めません。\t[MethodSlab]（行番号 1）の列 [UnderSpace]"},
      {"laps -400 in the general settings", "UPDATE [MethodAll] SET [S100] = -400",
       membertest::kEveryMember, "[S100] -400: OverallSpecs"},
      {"bar count -3", Sec("[Force0UpperPiece] = -3"), 1, "補強筋 端部補強 上 本数 -3"},
      {"bar count 2^31-1", Sec("[Force0UpperPiece] = 2147483647"), 1,
       "補強筋 端部補強 上 本数 2147483647"},
      {"diameter -3", Sec("[ShortUpper0Size0] = -3"), 1, "短辺 上端筋 端部 径 -3"},
      {"diameter without a size row", Sec("[ShortUpper0Size0] = 999"), 1,
       "」: 径 999 の径コードがありません"},
      {"shoulder diameter without a size row", Sec("[Force0SholderSize] = 999"), 1,
       "部位名称「肩筋」: 径 999 の径コードがありません"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_DECKLAYOUT, "DeckLayout.EXE", WriteProject, "[Group]",
      [](int member) { return "M" + std::to_string(member); }, cases);
}

// The D10 row taken out of the program folder's "[SizeInfo]": the two slabs with D10 bars fail
// naming the diameter, and the slab without one keeps its lines as they are with the row.
TEST(SlabSpoiledValuesTest, ADiameterWithoutItsSizeRowFailsTheSlabsThatUseIt) {
  auto run = [](CProjectFixture& fx, bool deleteD10) {
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
    WriteProject(fx.ProjectFolder());
    if (deleteD10) CDbConnection::Get(fx.ControlDb())->Exec("DELETE FROM [SizeInfo] WHERE [Value] = 10");
    membertest::RunProgram(fx.ProgramFolder(), RB_DECKLAYOUT, "DeckLayout.EXE", {"1"});
  };
  CProjectFixture clean, spoiled;
  run(clean, false);
  run(spoiled, true);
  const std::vector<std::string> before = membertest::LinesOtherThan(clean.ProjectFolder(), "[Group]", "");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(membertest::ImpossibleLines(spoiled.ProjectFolder()), std::vector<std::string>{});
  // Only slab 3's lines are left, as they were.
  std::vector<std::string> slab3;
  for (const std::string& line : before)
    if (line.rfind("M3 ", 0) == 0) slab3.push_back(line);
  ASSERT_FALSE(slab3.empty());
  EXPECT_EQ(membertest::LinesOtherThan(spoiled.ProjectFolder(), "[Group]", ""), slab3);
  const std::string log = membertest::LogDataText(CDbConnection::Get(spoiled.ProjectDb()));
  for (int n : {1, 2}) {
    const std::string failed = "計算失敗[" + std::to_string(n) + "] ";
    const auto at = log.find(failed);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.substr(at, log.find('\n', at) - at).find("径 10 の径コードがありません"),
              std::string::npos)
        << log;
  }
  EXPECT_NE(log.find("計算終了[3]"), std::string::npos) << log;
}

}  // namespace
