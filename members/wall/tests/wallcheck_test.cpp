// The wall's plausible ranges: the registration by its columns (the batch) and by the dialog's
// labels, openings within their wall, the section, the pitches against the 1,000 bars of a list
// and a full list after the layout.
#include <gtest/gtest.h>

#include <functional>

#include "members/wall/tests/wallproject.h"
#include "members/wall/tests/walltestdata.h"
#include "members/wall/wallcheck.h"

namespace {
using namespace walltest;

// WindowWall: span 4,000, storey 3,000 under a member of 600 (clear height 2,400), one opening
// 1,200 x 900 at (1,400, 900).
TEST(WallCheck, RegistrationNamesTheFirstFieldOutOfRange) {
  struct Case {
    const char* name;
    std::function<void(CSingleWallRecord&)> spoil;
    const char* column;  // the message's start by columns; "" when the wall fits
    const char* label;   // by the dialog's labels
    int control;
  };
  const Case cases[] = {
      {"the fixture wall", [](CSingleWallRecord&) {}, "", "", 0},
      {"an empty opening and one on the wall's edges",
       [](CSingleWallRecord& w) {
         w.OpenCount = 3;
         w.Openings[1] = {};
         w.Openings[2] = {4000, 2400, 0, 0, 0};
       },
       "", "", 0},
      {"a storey-high opening above the clear height",
       [](CSingleWallRecord& w) { w.Openings[0] = {1200, 3000, 1400, 0, 1}; }, "", "", 0},
      {"a storey-high opening from the top of the wall",
       [](CSingleWallRecord& w) { w.Openings[0] = {1200, 900, 1400, 2400, 1}; }, "", "", 0},
      // Its bars would run up to its lower edge, 51 m above the floor.
      {"a storey-high opening 50,000 mm above the floor",
       [](CSingleWallRecord& w) { w.Openings[0] = {1200, 900, 1400, 50000, 1}; },
       "[Vert](1) 50000: 0～2,400", "開口1 垂直位置 50000: 0～2,400", 1021},
      {"a storey-high opening below the floor",
       [](CSingleWallRecord& w) { w.Openings[0] = {1200, 900, 1400, -1, 1}; },
       "[Vert](1) -1", "開口1 垂直位置 -1", 1021},
      {"floor 51", [](CSingleWallRecord& w) { w.Floor = 51; },
       "[Floor] 51: 0～50 の範囲で入力してください", "階層 51: 0～50", 1003},
      {"storey height -3000", [](CSingleWallRecord& w) { w.Height = -3000; },
       "[Height] -3000: 高さ・長さは 1～100,000 mm", "階高 -3000: 高さ・長さは", 1018},
      {"typed upper thickness 99999", [](CSingleWallRecord& w) { w.UpperThickness = 99999; },
       "[UpperThickness] 99999: 断面寸法は", "上部構造の厚さ 99999", 1016},
      {"clear height 0", [](CSingleWallRecord& w) { w.UpperThickness = 3000; }, "内法高さ",
       "内法高さ（階高＋上部構造のレベル－上部構造の厚さ－下部構造のレベル） 0", 1018},
      {"bottom anchorage 5", [](CSingleWallRecord& w) { w.LowerEstTypeIndex = 5; },
       "[LowerEstTypeIndex] 5: 0～4", "下部定着基準 5: 0～4", 1010},
      {"right anchorage 4", [](CSingleWallRecord& w) { w.RightEstTypeIndex = 4; },
       "[RightEstTypeIndex] 4: 0～3", "右定着基準 4: 0～3", 1013},
      {"right end pitch -1", [](CSingleWallRecord& w) { w.Detail[1].Pitch = -1; },
       "[Detail1Pitch] -1", "右定着基準の詳細設定 ピッチ -1", 1030},
      {"21 openings", [](CSingleWallRecord& w) { w.OpenCount = 21; },
       "[OpenCount] 21: 0～20", "開口数 21: 0～20", 1021},
      {"opening mode 2", [](CSingleWallRecord& w) { w.Openings[0].Type = 2; },
       "[Type](1) 2: 0～1", "開口1 モード 2", 1021},
      {"second opening left of the wall",
       [](CSingleWallRecord& w) {
         w.OpenCount = 2;
         w.Openings[1] = {500, 500, -1, 100, 0};
       },
       "[Horiz](2) -1", "開口2 水平位置 -1", 1021},
      {"opening 1 mm over the clear height",
       [](CSingleWallRecord& w) { w.Openings[0].Vert = 1501; },
       "[Vert](1)＋[Height](1) 2401: 0～2,400", "開口1 垂直位置＋開口1 開口高 2401", 1021},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSingleWallRecord w = WindowWall();
    c.spoil(w);
    const CWallFault byColumn = CheckWallRegistration(w, EWallNames::Column);
    const CWallFault byLabel = CheckWallRegistration(w, EWallNames::Label);
    EXPECT_EQ(byColumn.Why.rfind(c.column, 0), 0u) << byColumn.Why;
    EXPECT_EQ(byLabel.Why.rfind(c.label, 0), 0u) << byLabel.Why;
    EXPECT_EQ(byColumn.Why.empty(), *c.column == '\0') << byColumn.Why;
    EXPECT_EQ(byLabel.ControlId, c.control);
  }
}

TEST(WallCheck, TheFieldLeftIsCheckedAlone) {
  CSingleWallRecord w = WindowWall();
  w.Height = 0;  // not this field's concern
  w.SpanLength = 200000;
  EXPECT_EQ(CheckWallField(w, 1029), "スパン 200000: 高さ・長さは 1～100,000 mm の範囲で入力してください");
  EXPECT_EQ(CheckWallField(w, 1008), "");
  w.Multiple = 0;
  EXPECT_EQ(CheckWallField(w, 1008).rfind("倍数 0: 個数は 1～9,999", 0), 0u);
  w.UpperLevel = -100001;
  EXPECT_EQ(CheckWallField(w, 1017).rfind("上部構造のレベル -100001", 0), 0u);
  w.LowerThickness = 0;  // no member below
  EXPECT_EQ(CheckWallField(w, 1020), "");
  EXPECT_EQ(CheckWallField(w, 1004), "");  // a text field
}

TEST(WallCheck, AnOpeningOfAnUnknownWallIsHeldToItsOwnRanges) {
  const CWallOpeningNames names{"開口幅", "開口高さ", "水平", "垂直", "補強筋のタイプ"};
  EXPECT_EQ(CheckWallOpening({5000, 900, 0, 0, 0}, 0, 0, names), "");
  EXPECT_EQ(CheckWallOpening({5000, 900, 0, 0, 0}, 4000, 0, names),
            "水平＋開口幅 5000: 0～4,000 の範囲で入力してください");
  EXPECT_EQ(CheckWallOpening({-5, 900, 0, 0, 0}, 0, 0, names).rfind("開口幅 -5: 寸法は", 0), 0u);
}

TEST(WallCheck, SectionAndPitches) {
  struct Case {
    const char* name;
    std::function<void(CPartWallRecord&)> spoil;
    const char* message;  // the start; "" when it fits
    std::int32_t span = 4000;
  };
  const Case cases[] = {
      {"the fixture section", [](CPartWallRecord&) {}, ""},
      {"inner vertical second size 0 (not used)",
       [](CPartWallRecord& s) { s.VerHorType[0][1][1] = 0; }, ""},
      {"top bar length -1", [](CPartWallRecord& s) { s.TopVertical[2][3] = -1; },
       "トップ筋 縦筋 内 トップ（下） 固定 -1"},
      {"top bar size 1e6", [](CPartWallRecord& s) { s.TopVertical[1][0] = 1000000; },
       "トップ筋 縦筋 外 トップ（上） 径 1000000"},
      {"additional opening bars 1000", [](CPartWallRecord& s) { s.Force[11][1] = 1000; },
       "追加補強筋 斜補強 以上 本数 1000"},
      {"width-stop pitch -900", [](CPartWallRecord& s) { s.RVPitch = -900; },
       "巾止 縦 ピッチ -900"},
      // A pitch below its bar's diameter lays each bar through the next: refused, naming the
      // pitch and the diameter (the larger of a layer's two). A pitch of 0 lays none.
      {"vertical pitch 12 for D13", [](CPartWallRecord& s) { s.VerHorType[0][0][2] = 12; },
       "縦筋 外 ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"vertical pitch 13 for D13", [](CPartWallRecord& s) { s.VerHorType[0][0][2] = 13; }, ""},
      {"vertical pitch 0", [](CPartWallRecord& s) { s.VerHorType[0][0][2] = 0; }, ""},
      {"horizontal pitch 13 for D10 and D16",
       [](CPartWallRecord& s) {
         s.VerHorType[1][0][0] = 10, s.VerHorType[1][0][1] = 16, s.VerHorType[1][0][2] = 13;
       },
       "横筋 外 ピッチ 13: ピッチは鉄筋の径 16 mm 以上"},
      {"top bar pitch 12 for D13",
       [](CPartWallRecord& s) { s.TopHorizon[2][0] = 13, s.TopHorizon[2][1] = 12; },
       "トップ筋 横筋 内 トップ（端） ピッチ 12: ピッチは鉄筋の径 13 mm 以上"},
      {"cap pitch 9 for D10", [](CPartWallRecord& s) { s.RestFPitchV = 9; },
       "開口部(かぶせ) 縦 ピッチ 9: ピッチは鉄筋の径 10 mm 以上"},
      {"width-stop pitch 9 for D10", [](CPartWallRecord& s) { s.RHPitch = 9; },
       "巾止 横 ピッチ 9: ピッチは鉄筋の径 10 mm 以上"},
      // 13,000 / 13 + 1 = 1,001 bars over the span; 2,400 / 13 + 1 = 185 up the clear height.
      {"vertical pitch 13 over 13,000 mm", [](CPartWallRecord& s) { s.VerHorType[0][0][2] = 13; },
       "縦筋 外 ピッチ 13: 13,000 mm を 13 mm ピッチで配筋すると 1,001 本になり、上限の "
       "1,000 本を超えます",
       13000},
      {"horizontal pitch 13 over 13,000 mm",
       [](CPartWallRecord& s) { s.VerHorType[1][1][2] = 13; }, "", 13000},
      // Top bars without a diameter are checked against the list alone.
      {"top horizontal pitch 2", [](CPartWallRecord& s) { s.TopHorizon[3][1] = 2; },
       "トップ筋 横筋 内 トップ（中） ピッチ 2: 2,400 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSingleWallRecord w = WindowWall();
    w.SpanLength = c.span;
    CPartWallRecord s = W18Section();
    c.spoil(s);
    const std::string why = CheckWallInput(w, s);
    EXPECT_EQ(why.rfind(c.message, 0), 0u) << why;
    EXPECT_EQ(why.empty(), *c.message == '\0') << why;
  }
}

// The end bars stand in pairs a pitch apart: from a second pair on, the pitch may not lie below
// their diameter (0 stands every pair in the first); one pair needs no pitch.
TEST(WallCheck, EndDetailPitchAgainstItsDiameter) {
  const struct {
    CWallDetailEntry detail;  // side width, material, diameter, count, pitch
    const char* column;       // "" when it fits
    const char* label;
  } cases[] = {
      {{300, 0, 16, 4, 150}, "", ""},
      {{300, 0, 16, 4, 16}, "", ""},
      {{300, 0, 16, 2, 0}, "", ""},
      {{300, 0, 0, 4, 0}, "", ""},
      {{300, 0, 16, 4, 15}, "[Detail1Pitch] 15: ピッチは鉄筋の径 16 mm 以上で入力してください",
       "右定着基準の詳細設定 ピッチ 15: ピッチは鉄筋の径 16 mm 以上で入力してください"},
      {{300, 0, 16, 3, 0}, "[Detail1Pitch] 0: ピッチは鉄筋の径 16 mm",
       "右定着基準の詳細設定 ピッチ 0: ピッチは鉄筋の径 16 mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const CWallFault byColumn = CheckWallDetail(c.detail, EWallNames::Column, 1);
    EXPECT_EQ(byColumn.Why.rfind(c.column, 0), 0u) << byColumn.Why;
    EXPECT_EQ(byColumn.Why.empty(), *c.column == '\0') << byColumn.Why;
    const CWallFault byLabel = CheckWallDetail(c.detail, EWallNames::Label, 1);
    EXPECT_EQ(byLabel.Why.rfind(c.label, 0), 0u) << byLabel.Why;
    if (*c.column != '\0') {
      EXPECT_EQ(byLabel.ControlId, 1043);
    }
  }
}

TEST(WallCheck, AFullListIsNamed) {
  auto t = Tables();
  EXPECT_EQ(FullWallList(*t), "");
  t->MainCount[2] = CWallBarTables::kBars;
  EXPECT_EQ(FullWallList(*t),
            "横筋（外）の本数が上限の 1,000 本に達しました（横筋 外 ピッチ、スパン、階高 を見直して"
            "ください）");
  t->MainCount[2] = CWallBarTables::kBars - 1;
  t->EndCount[1] = CWallBarTables::kBars;
  EXPECT_NE(FullWallList(*t).find("右定着基準の詳細設定 本数、右定着基準の詳細設定 ピッチ"),
            std::string::npos);
  t->EndCount[1] = 0;
  t->OpeningCount = CWallBarTables::kOpeningBarLimit;
  EXPECT_EQ(FullWallList(*t).rfind("補強筋の本数が上限の 999 本", 0), 0u);
}

}  // namespace
