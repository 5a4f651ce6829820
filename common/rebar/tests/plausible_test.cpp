// The plausible ranges every registration check, batch and save refuses values by.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/rebar/membercheck.h"
#include "common/rebar/singlelayer.h"
#include "common/rebar/plausible.h"

namespace {

TEST(PlausibleTest, RangesRefuseSpoiledValuesAndNameTheField) {
  struct Case {
    EPlausible kind;
    double value;
    bool fits;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {EPlausible::Count, 1, true},           {EPlausible::Count, 9999, true},
      {EPlausible::Count, -3, false},         {EPlausible::Count, 0, false},
      {EPlausible::Count, 2147483647, false}, {EPlausible::Count, 1.5e9, false},
      {EPlausible::Length, 0, false},         {EPlausible::Length, 100000, true},
      {EPlausible::Length, 1e9, false},       {EPlausible::Length, nan, false},
      {EPlausible::Clearance, 0, true},       {EPlausible::Clearance, -1, false},
      {EPlausible::SectionSize, 20000, true}, {EPlausible::SectionSize, 1e9, false},
      {EPlausible::BarCount, 0, true},        {EPlausible::BarCount, 2147483647, false},
      {EPlausible::Pitch, 0, true},           {EPlausible::Pitch, -100, false},
      {EPlausible::OutlinePoint, -1e6, true}, {EPlausible::OutlinePoint, 2147483647, false},
      {EPlausible::OutlinePoint, -2147483648.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.value);
    EXPECT_EQ(IsPlausible(c.value, c.kind), c.fits);
    const std::string why = CheckPlausible("[Multiple]", c.value, c.kind);
    EXPECT_EQ(why.empty(), c.fits);
    if (!c.fits) {
      EXPECT_EQ(why.rfind("[Multiple] ", 0), 0u) << why;
      EXPECT_NE(why.find(PlausibleRange(c.kind).Reason), std::string::npos) << why;
    }
  }
  EXPECT_EQ(CheckPlausible("[HeadMultiple]", -3, EPlausible::Count),
            "[HeadMultiple] -3: 個数は 1～9,999 の範囲で入力してください");
}

// A range of the field's own (a floor, a choice of a list): the bounds included, the value and
// the bounds in the message.
TEST(PlausibleTest, OwnRangesNameTheFieldAndTheBounds) {
  struct Case {
    double value;
    std::int64_t minimum, maximum;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, 4, ""},
      {4, 0, 4, ""},
      {-5, 0, 4, "[F] -5: 0～4 の範囲で入力してください"},
      {2147483647, 0, 4, "[F] 2147483647: 0～4 の範囲で入力してください"},
      {std::nan(""), -1, 20, "[F] nan: -1～20 の範囲で入力してください"},
      {-1234567, -1000000, 1000000,
       "[F] -1234567: -1,000,000～1,000,000 の範囲で入力してください"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckWithin("[F]", c.value, c.minimum, c.maximum), c.message) << c.value;
}

// A mark or group name longer than its column is not cut to 255 bytes as the line is stored:
// the line may not be stored and the reason names the field and its bytes.
TEST(PlausibleTest, ALineWithATextLongerThanItsColumnMayNotBeStored) {
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const struct {
    const char* name;
    std::string mark, group;
    const char* says;  // null: may be stored
  } cases[] = {
      {"255 bytes each", repeat("F", 255), repeat("G", 255), nullptr},
      {"127 full-width characters", repeat("基", 127), "G1", nullptr},
      {"mark of 256 bytes", repeat("F", 256), "G1", "符号 256 バイト"},
      {"mark of 128 full-width characters", repeat("基", 128), "G1", "符号 256 バイト"},
      {"group of 300 bytes", "F1", repeat("G", 300), "グループ名称 300 バイト"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProcDataRecord line;
    line.PartName = "主筋";
    line.MatrialCode = 1003;
    line.SizeCode = 1003;
    line.TotalLength = 3000;
    line.Piece = line.Multiple = line.SumPiece = 1;
    line.Mark = c.mark;
    line.Group = c.group;
    const std::string why = CheckFabLine(line);
    if (c.says == nullptr) {
      EXPECT_EQ(why, "");
      continue;
    }
    EXPECT_EQ(why.rfind("部位名称「主筋」: ", 0), 0u) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_NE(why.find("255 バイト"), std::string::npos) << why;
  }
}

// A refused line is named by its bar role as the line list titles it; a line without one says
// so.
TEST(FabLineTest, ARefusedLineIsNamedByItsBarRole) {
  CProcDataRecord line;
  line.MatrialCode = 1003;
  line.SizeCode = -1;
  line.TotalLength = 3000;
  line.Piece = line.Multiple = line.SumPiece = 1;
  line.PartName = "巾止め";
  EXPECT_EQ(CheckFabLine(line), "部位名称「巾止め」: 径が決まりません（径が 0 か、マスタにない径です）");
  EXPECT_EQ(CheckFabLinesNamingSizes({line}, [](const CProcDataRecord&, std::size_t) {
              return CLineDiameter{999, "巾止 径"};
            }),
            "部位名称「巾止め」: 巾止 径 999 の径コードがありません");
  line.PartName.clear();
  EXPECT_EQ(CheckFabLine(line).rfind("部位名称のない鉄筋: ", 0), 0u) << CheckFabLine(line);
}

}  // namespace

// A member check names the field by its column for the log and by its label for a message box,
// which never shows the user "[MainPieceY] -4: 本数は…".
TEST(MemberCheckTest, MessagesNameTheColumnForTheLogAndTheLabelForTheUser) {
  const struct {
    const char* name;
    std::function<std::string(EFieldNames)> check;
    const char* column;
    const char* label;
  } cases[] = {
      {"footing registration",
       [](EFieldNames n) {
         CSingleBaseRecord r{};
         r.Multiple = -3;
         return CheckFootingRegistration(r, n);
       },
       "[Multiple] -3: ", "倍数 -3: "},
      {"footing section",
       [](EFieldNames n) {
         CPartBaseRecord s{};
         s.CenterPitch = -1;
         return CheckFootingSection(s, n);
       },
       "[CenterPitch] -1: ", "松葉筋 ＠ -1: "},
      {"pedestal registration",
       [](EFieldNames n) {
         CSingleBaseChainRecord r{};
         r.Height = 0;
         r.Multiple = 1;
         return CheckPedestalRegistration(r, n);
       },
       "[Height] 0: ", "高さ 0: "},
      {"column run",
       [](EFieldNames n) {
         CSingleChainRecord r{};
         r.Multiple = 1;
         r.Chains[1].ChainMark = "C1";
         r.Chains[1].ChainHeight = -5;
         return CheckColumnRun(r, n);
       },
       "[ChainHeight](2) -5: ", "柱 高さ(2) -5: "},
      {"column section",
       [](EFieldNames n) {
         CPartChainRecord s{};
         s.MainPieceY = -4;
         return CheckColumnSection(s, n);
       },
       "[MainPieceY] -4: ", "主筋 D 本数 -4: "},
      {"girder section",
       [](EFieldNames n) {
         CPartGirderRecord s{};
         s.STPPitch[1] = -100;
         return CheckGirderSection(s, n);
       },
       "[STPPitch1] -100: ", "中央 あばら筋 ピッチ -100: "},
      {"slab section",
       [](EFieldNames n) {
         CPartSlabRecord s{};
         s.Thickness = 150;
         s.Bar[1][1][2][2] = -200;
         return CheckSlabSection(s, n);
       },
       "[LongLower2Pitch] -200: ", "長辺 下端筋 柱列帯 ピッチ -200: "},
      {"wall section",
       [](EFieldNames n) {
         CPartWallRecord s{};
         s.Thickness = 150;
         s.VerHorType[1][1][1] = -13;
         return CheckWallSection(s, n);
       },
       "[VerHorType11Size1] -13: ", "横筋 内 径(2) -13: "},
      {"wall top bars",
       [](EFieldNames n) {
         CPartWallRecord s{};
         s.Thickness = 150;
         s.TopVertical[3][1] = -1;
         return CheckWallSection(s, n);
       },
       "[TopVertica3Pitch] -1: ", "トップ筋 縦筋 内 トップ（上） ピッチ -1: "},
      {"wall additional opening bars",
       [](EFieldNames n) {
         CPartWallRecord s{};
         s.Thickness = 150;
         s.ForceTypeIndex = 2;                // a split of 1,500 mm
         s.Force[1 * 6 + 2 * 2 + 1][1] = -2;  // set 1, diagonal, from the split
         return CheckWallSection(s, n);
       },
       "[Force121Piece] -2: ", "追加補強筋 斜補強 以上 本数 -2: "},
      {"girder bar layers, each by its column",
       [](EFieldNames n) {
         CPartGirderRecord s{};
         s.MainSizeUL[2][1] = -25;  // the centre's third top layer
         return CheckGirderSection(s, n);
       },
       "[MainSizeU21] -25: ", "中央 上端筋 三段 径 -25: "},
      {"girder bar layer counts, each by its column",
       [](EFieldNames n) {
         CPartGirderRecord s{};
         s.MainPieceD[2][1] = -2;  // the second bottom layer at 端部(2)
         return CheckGirderSection(s, n);
       },
       "[MainPieceD21] -2: ", "端部(2) 下端筋 二段 本数 -2: "},
      {"girder first layer diameter",
       [](EFieldNames n) {
         CPartGirderRecord s{};
         s.MainSizeDL[0][0] = -19;
         return CheckGirderSection(s, n);
       },
       "[MainSizeD0] -19: ", "端部(1) 下端筋 径 -19: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string logged = c.check(EFieldNames::Columns);
    const std::string shown = c.check(EFieldNames::Labels);
    EXPECT_EQ(logged.rfind(c.column, 0), 0u) << logged;
    EXPECT_EQ(shown.rfind(c.label, 0), 0u) << shown;
    EXPECT_EQ(shown.find('['), std::string::npos) << shown;
  }
}

// A pitch below its bars' diameter would lay each bar through the next: every section check
// refuses it where the pitch lays bars, naming the pitch by its column and by its label with the
// diameter. A pitch of 0 lays none; a pitch the layout does not use (a count given instead, the
// skirt bars set side by side) is not held to it, and values it never reads (a side the shape
// does not have, the skirt sides while the skirt bars are common, the 以上 opening bars with
// 全範囲) are not checked at all; a diameter no bar has is left to the size check.
TEST(MemberCheckTest, APitchBelowItsBarsDiameterIsRefusedWhereItLaysBars) {
  auto footing = [](std::function<void(CPartBaseRecord&)> edit) {
    return [edit](EFieldNames n) {
      CPartBaseRecord s{};
      s.CenterSize = 13, s.CenterPitch = 300;
      s.SideSize = 13, s.SidePitch = 200;
      s.SkirtSize = 13, s.SkirtPitch = 200;
      s.Details[0][1].Used = 1;
      s.Details[0][1].Size0 = 16, s.Details[0][1].Pitch0 = 200;
      s.Details[3][0].Used = 1;
      s.Details[3][0].Size1 = 19, s.Details[3][0].Pitch1 = 200;
      edit(s);
      return CheckFootingSection(s, n);
    };
  };
  auto slab = [](std::function<void(CPartSlabRecord&)> edit) {
    return [edit](EFieldNames n) {
      CPartSlabRecord s{};
      s.Thickness = 150;
      s.Bar[0][1][1][0] = 10, s.Bar[0][1][1][1] = 13, s.Bar[0][1][1][2] = 200;
      s.Size1 = 10, s.Pitch10 = 900, s.Pitch11 = 900;
      edit(s);
      return CheckSlabSection(s, n);
    };
  };
  auto column = [](std::function<void(CPartChainRecord&)> edit) {
    return [edit](EFieldNames n) {
      CPartChainRecord s{};
      s.HoopMainSizeP = 13, s.HoopMainPitchP = 100;
      s.DiaSize = 13, s.DiaPitch = 1000;
      edit(s);
      return CheckColumnSection(s, n);
    };
  };
  auto girder = [](std::function<void(CPartGirderRecord&)> edit) {
    return [edit](EFieldNames n) {
      CPartGirderRecord s{};
      s.STPSize[2] = 10, s.STPPitch[2] = 200;
      s.STPSubSize[0] = 10, s.STPSubPitch[0] = 400;
      edit(s);
      return CheckGirderSection(s, n);
    };
  };
  auto wall = [](std::function<void(CPartWallRecord&)> edit) {
    return [edit](EFieldNames n) {
      CPartWallRecord s{};
      s.Thickness = 180;
      s.VerHorType[1][0][0] = 10, s.VerHorType[1][0][1] = 13, s.VerHorType[1][0][2] = 200;
      s.RSize = 10, s.RHPitch = 900, s.RVPitch = 900;
      edit(s);
      return CheckWallSection(s, n);
    };
  };
  const struct {
    const char* name;
    std::function<std::string(EFieldNames)> check;
    const char* column;  // "" when it fits
    const char* label;
  } cases[] = {
      {"footing as given", footing([](CPartBaseRecord&) {}), "", ""},
      {"hairpin pitch 12 for D13", footing([](CPartBaseRecord& s) { s.CenterPitch = 12; }),
       "[CenterPitch] 12: ピッチは鉄筋の径 13 mm 以上で入力してください",
       "松葉筋 ＠ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {"hairpin pitch 13 for D13", footing([](CPartBaseRecord& s) { s.CenterPitch = 13; }), "",
       ""},
      {"hairpin pitch 0", footing([](CPartBaseRecord& s) { s.CenterPitch = 0; }), "", ""},
      {"erection pitch 1", footing([](CPartBaseRecord& s) { s.SidePitch = 1; }),
       "[SidePitch] 1: ", "組立筋 ＠ 1: "},
      {"erection pitch 1 beside a number of layers",
       footing([](CPartBaseRecord& s) { s.SidePitch = 1, s.SidePiece = 3; }), "", ""},
      {"skirt pitch 1", footing([](CPartBaseRecord& s) { s.SkirtPitch = 1; }),
       "[SkirtPitch] 1: ", "袴筋 ＠ 1: "},
      {"skirt pitch 1 with the skirt bars set side by side",
       footing([](CPartBaseRecord& s) { s.SkirtPitch = 1, s.SkirtType = 1; }), "", ""},
      {"base bar pitch 10 for D16",
       footing([](CPartBaseRecord& s) { s.Details[0][1].Pitch0 = 10; }),
       "[Pitch0] 10: ピッチは鉄筋の径 16 mm", "ベース筋 Ｂ部 ＠ 10: ピッチは鉄筋の径 16 mm"},
      {"base bar pitch 10 beside a count of 5",
       footing([](CPartBaseRecord& s) { s.Details[0][1].Pitch0 = 10, s.Details[0][1].Piece0 = 5; }),
       "", ""},
      {"second skirt setting pitch 18 for D19",
       footing([](CPartBaseRecord& s) { s.Details[3][0].Pitch1 = 18, s.SkirtType = 1; }),
       "[Pitch1] 18: ", "袴筋 Ａ部直交 ＠(2) 18: "},
      {"second skirt setting pitch 18 with the skirt bars common to every side",
       footing([](CPartBaseRecord& s) { s.Details[3][0].Pitch1 = 18; }), "", ""},
      {"skirt setting of the circle pitch 18 with common skirt bars",
       footing([](CPartBaseRecord& s) { s.Details[3][0].Pitch1 = 18, s.TypeIndex = 7; }),
       "[Pitch1] 18: ", "袴筋 Ａ部直交 ＠(2) 18: "},
      {"base bar pitch 10 on side d of a triangle",
       footing([](CPartBaseRecord& s) { s.Details[0][3] = s.Details[0][1], s.Details[0][3].Pitch0 = 10; }),
       "", ""},
      {"base bar pitch 10 on side d of a strip footing",
       footing([](CPartBaseRecord& s) {
         s.TypeIndex = 8;
         s.Details[0][3] = s.Details[0][1], s.Details[0][3].Pitch0 = 10;
       }),
       "[Pitch0] 10: ", "ベース筋 Ｄ部 ＠ 10: "},
      {"base bar pitch 10 on side b of a circle",
       footing([](CPartBaseRecord& s) { s.TypeIndex = 7, s.Details[0][1].Pitch0 = 10; }), "", ""},
      {"base bar pitch 10 on side h of an octagon",
       footing([](CPartBaseRecord& s) {
         s.TypeIndex = 6;
         s.Details[0][7] = s.Details[0][1], s.Details[0][7].Pitch0 = 10;
       }),
       "[Pitch0] 10: ", "ベース筋 Ｈ部 ＠ 10: "},
      {"hairpin pitch 1 for a diameter no bar has",
       footing([](CPartBaseRecord& s) { s.CenterSize = 999, s.CenterPitch = 1; }), "", ""},
      {"slab pitch 12 for D10 and D13",
       slab([](CPartSlabRecord& s) { s.Bar[0][1][1][2] = 12; }),
       "[ShortLower1Pitch] 12: ピッチは鉄筋の径 13 mm", "短辺 下端筋 中央 ピッチ 12: "},
      {"slab width-stop pitch 9 for D10", slab([](CPartSlabRecord& s) { s.Pitch11 = 9; }),
       "[Pitch11] 9: ピッチは鉄筋の径 10 mm", "巾止設定 ピッチ(2) 9: "},
      {"column joint hoop pitch 1", column([](CPartChainRecord& s) { s.HoopMainPitchP = 1; }),
       "[HoopMainPitchP] 1: ピッチは鉄筋の径 13 mm", "フープ(仕口部) ピッチ 1: "},
      {"column diagonal hoop pitch 12", column([](CPartChainRecord& s) { s.DiaPitch = 12; }),
       "[DiaPitch] 12: ", "ﾀﾞｲﾔ筋 ピッチ 12: "},
      {"girder stirrup pitch 9 for D10", girder([](CPartGirderRecord& s) { s.STPPitch[2] = 9; }),
       "[STPPitch2] 9: ピッチは鉄筋の径 10 mm", "端部(2) あばら筋 ピッチ 9: "},
      {"girder inner tie pitch 1", girder([](CPartGirderRecord& s) { s.STPSubPitch[0] = 1; }),
       "[STPSubPitch0] 1: ", "端部(1) 中子筋 ピッチ 1: "},
      {"wall pitch 12 for D10 and D13",
       wall([](CPartWallRecord& s) { s.VerHorType[1][0][2] = 12; }),
       "[VerHorType10Pitch] 12: ピッチは鉄筋の径 13 mm", "横筋 外 ピッチ 12: "},
      {"wall width-stop pitch 5", wall([](CPartWallRecord& s) { s.RVPitch = 5; }),
       "[RVPitch] 5: ", "巾止 縦 ピッチ 5: "},
      {"wall opening bars from the split -1 with 全範囲",
       wall([](CPartWallRecord& s) { s.Force[0 * 6 + 0 * 2 + 1][1] = -1; }), "", ""},
      {"wall opening bars from a split of 2,000 mm -1",
       wall([](CPartWallRecord& s) { s.Force[0 * 6 + 0 * 2 + 1][1] = -1, s.ForceTypeIndex = 3; }),
       "[Force001Piece] -1: ", "開口補強筋 縦補強 以上 本数 -1: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string logged = c.check(EFieldNames::Columns);
    const std::string shown = c.check(EFieldNames::Labels);
    EXPECT_EQ(logged.rfind(c.column, 0), 0u) << logged;
    EXPECT_EQ(shown.rfind(c.label, 0), 0u) << shown;
    EXPECT_EQ(logged.empty(), *c.column == '\0') << logged;
    EXPECT_EQ(shown.empty(), *c.label == '\0') << shown;
  }
}

// A double wall lays width ties wherever both their pitches are given: without a diameter they
// cannot be made, and the check says so and that both pitches 0 lay none. Pitches of 0, a
// single wall (which lays no ties) and a diameter given pass.
TEST(MemberCheckTest, WidthTiesAtPitchesNeedADiameter) {
  const struct {
    const char* name;
    int sw, size, across, up;
    const char* label;  // "" when it passes
    const char* column;
  } cases[] = {
      {"double, no diameter at 1000 x 1000", 0, 0, 1000, 1000,
       "巾止 径 0: 巾止 横 ピッチ 1000、巾止 縦 ピッチ 1000で巾止めを配筋するため、径を入力して"
       "ください。\n巾止めを入れない場合は、巾止 横 ピッチと巾止 縦 ピッチを0にしてください。",
       "[RSize] 0: [RHPitch] 1000、[RVPitch] 1000で"},
      {"double, no ties", 0, 0, 0, 0, "", ""},
      {"double, one pitch 0 lays none", 0, 0, 1000, 0, "", ""},
      {"double, D10 ties", 0, 10, 1000, 1000, "", ""},
      {"single: no ties laid", kSectionSingleLayer, 0, 1000, 1000, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPartWallRecord s{};
    s.Thickness = 180;
    s.SW = c.sw;
    s.RSize = c.size, s.RHPitch = c.across, s.RVPitch = c.up;
    EXPECT_EQ(CheckWallSection(s, EFieldNames::Labels), c.label);
    const std::string logged = CheckWallSection(s, EFieldNames::Columns);
    EXPECT_EQ(logged.rfind(c.column, 0), 0u) << logged;
    EXPECT_EQ(logged.empty(), *c.column == '\0') << logged;
  }
}

// A section editor's sub-dialog checks its own fields as the editor's 登録 will, and only them:
// a spoiled value elsewhere in the section is the editor's to refuse, while a field checked
// still reads the values it depends on (a pitch its bars' diameter) from the whole section.
TEST(MemberCheckTest, ASubDialogsCheckLooksOnlyAtItsOwnFields) {
  CPartBaseRecord footing{};
  footing.CenterPitch = -1;  // the editor's own field, spoiled
  footing.Details[0][1].Used = 1;
  footing.Details[0][1].Size0 = 16, footing.Details[0][1].Pitch0 = 10;
  CPartSlabRecord slab{};  // a thickness of 0: the editor's
  slab.Size0 = 13, slab.Pitch00 = 200, slab.Pitch01 = 12;
  CPartChainRecord column{};
  column.MainPieceY = -4;
  column.DiaSize = 13, column.DiaPitch = 12;
  column.MainSizeY = -20;
  CPartWallRecord wall{};  // a thickness of 0: the editor's
  wall.TopHorizon[2][3] = -5;
  const std::vector<std::string> entry = {FootingDetailLabel(0, 1, "Ｄ"),
                                          FootingDetailLabel(0, 1, "＠")};
  const struct {
    const char* name;
    CFieldFault fault;
    const char* why;  // "" when nothing in the labels is refused
    const char* field;
  } cases[] = {
      {"footing side entry", CheckSectionFields(footing, entry),
       "ベース筋 Ｂ部 ＠ 10: ピッチは鉄筋の径 16 mm 以上で入力してください", "ベース筋 Ｂ部 ＠"},
      {"footing, another side", CheckSectionFields(footing, {FootingDetailLabel(0, 0, "＠")}), "",
       ""},
      {"slab chairs",
       CheckSectionFields(slab, {"馬設定 径", "馬設定 ピッチ", "馬設定 ピッチ(2)"}),
       "馬設定 ピッチ(2) 12: ピッチは鉄筋の径 13 mm 以上で入力してください", "馬設定 ピッチ(2)"},
      {"column diamond pitch, its diameter not among the labels",
       CheckSectionFields(column, {"ﾀﾞｲﾔ筋 ピッチ"}),
       "ﾀﾞｲﾔ筋 ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください", "ﾀﾞｲﾔ筋 ピッチ"},
      {"wall top bars' fixed length", CheckSectionFields(wall, {WallTopBarLabel(false, 2, "固定")}),
       "トップ筋 横筋 内 トップ（端） 固定 -5: 寸法は 0～100,000 mm の範囲で入力してください",
       "トップ筋 横筋 内 トップ（端） 固定"},
      {"column main diameters set by one field, named by it",
       CheckSectionFields(column, {"主筋 径"}, {{"主筋 D 径", "主筋 径"}}),
       "主筋 径 -20: 断面寸法は 1～20,000 mm の範囲で入力してください", "主筋 径"},
      {"a diameter shown under a label not given",
       CheckSectionFields(column, {"主筋 D 径"}, {{"主筋 D 径", "主筋 径"}}), "", ""},
      {"no labels", CheckSectionFields(wall, {}), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fault.Why, c.why);
    EXPECT_EQ(c.fault.Field, c.field);
  }
  // With the editor's own field put right, its 登録 gives the sub-dialog's message.
  footing.CenterPitch = 0;
  EXPECT_EQ(CheckFootingSection(footing, EFieldNames::Labels), cases[0].why);
}
