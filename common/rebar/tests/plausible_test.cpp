// The plausible ranges every registration check, batch and save refuses values by.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "common/rebar/membercheck.h"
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

// A mark or group name longer than its column was once cut to 255 bytes as the line was
// stored; now the line may not be stored and the reason names the field and its bytes.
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
      {"mark of 256 bytes", repeat("F", 256), "G1", "[Mark] 256 バイト"},
      {"mark of 128 full-width characters", repeat("基", 128), "G1", "[Mark] 256 バイト"},
      {"group of 300 bytes", "F1", repeat("G", 300), "[Group] 300 バイト"},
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
    const std::string why = CheckFabLine(line, 0);
    if (c.says == nullptr) {
      EXPECT_EQ(why, "");
      continue;
    }
    EXPECT_EQ(why.rfind("明細1「主筋」: ", 0), 0u) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_NE(why.find("255 バイト"), std::string::npos) << why;
  }
}

}  // namespace

// A member check names the field by its column for the log and by its label for a message box:
// a message box once showed "[MainPieceY] -4: 本数は…" to the user.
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
       "[CenterPitch] -1: ", "ベース筋 ピッチ -1: "},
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
       "[STPPitch](2) -100: ", "中央 あばら筋 ピッチ -100: "},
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
         s.Force[1 * 6 + 2 * 2 + 1][1] = -2;  // set 1, diagonal, from the split
         return CheckWallSection(s, n);
       },
       "[Force121Piece] -2: ", "追加補強筋 斜補強 以上 本数 -2: "},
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
