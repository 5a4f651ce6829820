// "PanelLayout.EXE 1" on the wall fixture project with one value spoiled (as an import, an old
// project or a slip of the keypad leaves it): storey heights, spans and thicknesses of 0 or
// less, pitches that would lay a wall of height -3,000 with 4,850 mm bars or reach the cap of
// 1,000 bars, counts and kinds of 2^31-1, openings outside their wall (a storey-high one would
// run its bars 51 m up). The wall is logged as failed with its reason, no line is stored for
// it, the other wall keeps its lines and the batch ends by itself. Laps of -400 in the general
// settings fail every wall, the failure naming the setting.
#include <gtest/gtest.h>

#include "members/common/testing/spoiledbatchtest.h"
#include "members/wall/tests/wallproject.h"

namespace {

std::string Wall1(const std::string& set) {
  return "UPDATE [SingleWall] SET " + set + " WHERE [RcdNo] = 1";
}
std::string Section1(const std::string& set) {
  return "UPDATE [PartWall] SET " + set + " WHERE [Mark] = 'W18'";
}
std::string Opening1(const std::string& set) {
  return "UPDATE [SingleWallOpening] SET " + set + " WHERE [RcdNo] = 1";
}

TEST(WallSpoiledValuesTest, TheWallFailsWithItsReasonAndNoLineIsStored) {
  const std::vector<membertest::CSpoiledCase> cases = {
      {"storey height -3000", Wall1("[Height] = -3000"), 1, "階高 -3000"},
      {"storey height 0", Wall1("[Height] = 0"), 1, "階高 0"},
      // A text is damage, named, never read as a storey height of 0.
      {"storey height NaN", Wall1("[Height] = 'NaN'"), 1, "QVCONST.MDB の表 [SingleWall]（登録番号 1）の列 [Height] の値が壊れています（整数ではありません）"},
      {"span -4000", Wall1("[SpanLength] = -4000"), 1, "スパン -4000"},
      {"span 0", Wall1("[SpanLength] = 0"), 1, "スパン 0"},
      {"span NaN", Wall1("[SpanLength] = 'NaN'"), 1, "QVCONST.MDB の表 [SingleWall]（登録番号 1）の列 [SpanLength] の値が壊れています（整数ではありません）"},
      {"clear height below 0", Wall1("[UpperThickness] = 5000"), 1, "内法高さ"},
      {"wall thickness 0", Section1("[Thickness] = 0"), 1, "壁厚 0"},
      {"wall thickness -180", Section1("[Thickness] = -180"), 1, "壁厚 -180"},
      {"wall thickness NaN", Section1("[Thickness] = 'NaN'"), 1, "QVCONST.MDB の表 [PartWall]（登録番号 1）の列 [Thickness] の値が壊れています（整数ではありません）"},
      {"pitch -200", Section1("[VerHorType00Pitch] = -200"), 1, "縦筋 外 ピッチ -200"},
      // A pitch below its bars' diameter cannot be laid.
      {"pitch 1", Section1("[VerHorType10Pitch] = 1"), 1,
       "横筋 外 ピッチ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"top bar pitch 1", Section1("[TopVertical0Pitch] = 1, [TopVertical0Size] = 13"), 1,
       "トップ筋 縦筋 外 トップ（下） ピッチ 1: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"cap pitch 1", Section1("[RestFPitchH] = 1"), 1,
       "開口部(かぶせ) 横 ピッチ 1: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {"width-stop pitch 9", Section1("[RVPitch] = 9"), 1,
       "巾止 縦 ピッチ 9: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {"end bar pitch 15 for D16", Wall1("[Detail0Pitch] = 15"), 1,
       "左定着基準の詳細設定 ピッチ 15: ピッチは鉄筋の径 16 mm 以上で入力してください"},
      // Without a diameter a pitch of 1 mm is still held to the 1,000 bars of a list.
      {"pitch 1 without a diameter",
       Section1("[VerHorType10Size0] = 0, [VerHorType10Size1] = 0, [VerHorType10Pitch] = 1"), 1,
       "横筋 外 ピッチ 1: 2,400 mm"},
      // With a split size the bars of the openings from it on are laid.
      {"opening bars from the split -1", Section1("[Force011Piece] = -1"), 1,
       "開口補強筋 横補強 以上 本数 -1"},
      {"main size -3", Section1("[VerHorType00Size0] = -3"), 1, "縦筋 外 径 -3"},
      // Named by its diameter, not as the size code -1 it has no row for.
      {"main size without a size row", Section1("[VerHorType00Size0] = 999"), 1,
       "径 999 の径コードがありません"},
      // Width stops and caps named by the field their diameter is typed in.
      // Width stops at both pitches without a diameter: the section's check says how to lay
      // none, as PanelSections' 登録 does.
      {"width stops at a pitch without a diameter", Section1("[RSize] = 0"), 1,
       "巾止 径 0: 巾止 横 ピッチ 900、巾止 縦 ピッチ 900で巾止めを配筋するため、径を入力してください。 "
       "巾止めを入れない場合は、巾止 横 ピッチと巾止 縦 ピッチを0にしてください。"},
      {"cap size without a size row", Section1("[RestFSizeH1] = 999"), 1,
       "「かぶせ」: 開口部(かぶせ) 横 径 999 の径コードがありません"},
      {"end bars -3", Wall1("[Detail0Piece] = -3"), 1, "左定着基準の詳細設定 本数 -3"},
      {"end bars 2^31-1", Wall1("[Detail1Piece] = 2147483647"), 1,
       "右定着基準の詳細設定 本数 2147483647"},
      {"opening larger than the wall", Opening1("[Width] = 10000"), 1,
       "開口1 水平位置＋開口1 開口幅 11400: 0～4,000"},
      {"opening right of the wall", Opening1("[Horiz] = 5000"), 1,
       "開口1 水平位置＋開口1 開口幅 6200: 0～4,000"},
      {"opening above the wall", Opening1("[Vert] = 2000"), 1,
       "開口1 垂直位置＋開口1 開口高 2900: 0～2,400"},
      {"opening of negative size", Opening1("[Height] = -900"), 1, "開口1 開口高 -900"},
      {"opening width as a blob", Opening1("[Width] = x'00'"), 1,
       "QVCONST.MDB の表 [SingleWallOpening]（登録番号 1）の列 [Width] の値が壊れています（整数ではありません）"},
      {"storey-high opening 50,000 mm above the floor", Opening1("[Type] = 1, [Vert] = 50000"),
       1, "開口1 垂直位置 50000: 0～2,400"},
      {"opening count 2^31-1", Wall1("[OpenCount] = 2147483647"), 1, "開口数 2147483647"},
      {"opening count -1", Wall1("[OpenCount] = -1"), 1, "開口数 -1"},
      {"floor 2^31-1", Wall1("[Floor] = 2147483647"), 1, "階層 2147483647"},
      {"floor as text", Wall1("[Floor] = 'abc'"), 1,
       "QVCONST.MDB の表 [SingleWall]（登録番号 1）の列 [Floor] の値が壊れています（整数ではありません）"},
      {"anchorage kind 2^31-1", Wall1("[UpperEstTypeIndex] = 2147483647"), 1,
       "上部定着基準 2147483647"},
      {"anchorage kind -5", Wall1("[LeftEstTypeIndex] = -5"), 1, "左定着基準 -5"},
      {"multiple 2^31-1", Wall1("[Multiple] = 2147483647"), 1, "倍数 2147483647"},
      {"multiple 10000", Wall1("[Multiple] = 10000"), 1, "倍数 10000"},
      // A damaged floor tells no wall whose section the row is: every wall fails, named.
      {"section floor as text", Section1("[FloorIndex] = 'abc'"), membertest::kEveryMember,
       "QVCONST.MDB の表 [PartWall]（登録番号 1）の列 [FloorIndex] の値が壊れています"},
      {"laps -400 in the general settings",
       "UPDATE [MethodAll] SET [S100] = -400, [S101] = -400, [S102] = -400, [S103] = -400",
       membertest::kEveryMember, "[S100] -400: OverallSpecs「重ね継手長（SD345以下・Fc21以上）」"},
      {"inner cover -30 in the wall settings", "UPDATE [MethodWall] SET [InnerSpace] = -30",
       membertest::kEveryMember, "[InnerSpace] -30: PanelSpecs「壁の内側のかぶり」"},
      // Settings that cannot be read are not calculated from as zeros: the batch refuses.
      {"inner cover as text in the wall settings", "UPDATE [MethodWall] SET [InnerSpace] = 'x'",
       membertest::kRefused, "壁一般仕様を読めません。\t[MethodWall]（行番号 1）の列 [InnerSpace]"},
      {"a calculation setting as text", "UPDATE [CalcMethodWall] SET [VerticalPosition] = 'x'",
       membertest::kRefused, "計算設定を読めません。\t[CalcMethodWall]（行番号 1）の列 [VerticalPosition]"},
  };
  membertest::ExpectSpoiledMembersFail(
      RB_PANELLAYOUT, "PanelLayout.EXE",
      [](const std::string& project) {
        // The control database sits two folders above the project in the fixture.
        walltest::WriteWallProject(project, project + "/../../" + kControlDbFile);
        // A third wall of its own section and group, whose lines stay as they are.
        CPartWallRecord other = walltest::W18Section();
        other.Mark = "W20";
        CCtrlDBPartWall sections;
        sections.m_strFolder = project;
        SaveRecord(sections, 2, &other);
        CSingleWallRecord w = walltest::WindowWall(3, 2);
        w.Mark = "W20";
        w.GroupInfo = "X3-X4";
        SaveSingleWall(project, w.RcdNo, &w);
      },
      "[Group]", [](int member) { return member == 1 ? std::string("X1-X2") : std::string(); },
      cases);
}

// A damaged registration number tells no wall whose row it is: the batch stops before any wall is
// calculated, its log row naming the table, the column and the row, and stores no line.
TEST(WallSpoiledValuesTest, ADamagedNumberStopsTheBatchNamed) {
  CProjectFixture fx;
  membertest::RunOnFilledProject(
      fx, RB_PANELLAYOUT, "PanelLayout.EXE",
      [](const std::string& project) {
        walltest::WriteWallProject(project, project + "/../../" + kControlDbFile);
      },
      "UPDATE [SingleWall] SET [RcdNo] = 'abc' WHERE [RcdNo] = 1");
  const std::string log = membertest::LogDataText(CDbConnection::Get(fx.ProjectDb()));
  // The damaged number itself names no registration: the row is named by its place.
  EXPECT_NE(log.find("一括計算中止：登録データを読めません " + fx.ProjectDb() +
                     " の表 [SingleWall]（行番号 1）の列 [RcdNo] の値が壊れています（1 以上の整数ではありません）。"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("計算終了["), std::string::npos) << log;
  int lines = 0;
  CCtrlDBProcData rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.ScanRows([&] { ++lines; });
  EXPECT_EQ(lines, 0);
}

// With 全範囲 every opening takes the bars below the split: those from the split on, the
// editor's and the additional ones, fail no wall and change no line.
TEST(WallSpoiledValuesTest, TheOpeningBarsFromTheSplitAreNotReadWithoutASplit) {
  const std::vector<membertest::CUnusedCase> cases = {
      {"opening bars from the split -1", Section1("[ForceTypeIndex] = 0"),
       Section1("[Force011Piece] = -1, [Force001Size] = -3")},
      {"additional opening bars from the split 2^31-1", Section1("[ForceTypeIndex] = 0"),
       Section1("[Force121Piece] = 2147483647")},
  };
  membertest::ExpectUnusedValuesPassedOver(
      RB_PANELLAYOUT, "PanelLayout.EXE",
      [](const std::string& project) {
        walltest::WriteWallProject(project, project + "/../../" + kControlDbFile);
      },
      cases);
}

}  // namespace
