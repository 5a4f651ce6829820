// The slab's plausible-range checks: which outlines enclose a slab (a concave outline or one
// whose edges only meet at their shared corners must pass; a crossing, a fold back, an edge of
// length 0 or an area of 0 must not), and the first field out of range named in a registration
// and a section.
#include <gtest/gtest.h>

#include <vector>

#include "members/slab/slabcheck.h"
#include "members/slab/tests/slabproject.h"

namespace {

// Table-driven tests that feed outlines and slab records to the range checks and compare the text
// that comes back, where an empty string means accepted. Outlines go in as a flat x, y array with
// a point count. Registration and section cases each alter a valid pair of records and ask the
// section check only if the registration check found nothing. The last test calls the single-field
// checks directly and compares whole messages.
TEST(SlabCheckTest, OutlineShapes) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> xy;
    const char* why;  // part of the message; empty: accepted
  };
  // The two bow ties differ in signed area. In the symmetric one the cross products are
  // -12,000,000 and +12,000,000 and cancel, so the message expected is the one for area 0. In the
  // other they are 48,000,000 and -36,000,000, which leaves an area, so only the crossing of its
  // edges can give it away.
  const Case cases[] = {
      {"rectangle", {0, 0, 4000, 0, 4000, 3000, 0, 3000}, ""},
      {"clockwise rectangle", {0, 0, 0, 3000, 4000, 3000, 4000, 0}, ""},
      {"triangle", {0, 0, 2000, 0, 0, 1500}, ""},
      {"L shape", {0, 0, 3600, 0, 3600, 3000, 2000, 3000, 2000, 5400, 0, 5400}, ""},
      {"octagon near the range's corner",
       {-998000, 994000, -996000, 994000, -994000, 996000, -994000, 998000, -996000, 1000000,
        -998000, 1000000, -1000000, 998000, -1000000, 996000},
       ""},
      {"two points", {0, 0, 4000, 0}, "有効辺数 2:"},
      {"nine points", std::vector<std::int32_t>(18, 0), "有効辺数 9:"},
      {"point beyond the range", {0, 0, 1000001, 0, 0, 3000}, "点2 ｘ 1000001:"},
      {"repeated point", {0, 0, 4000, 0, 4000, 0, 0, 3000}, "辺 Ｂ の長さが 0 です（点 2 と点 3"},
      {"closing point repeated", {0, 0, 4000, 0, 4000, 3000, 0, 0}, "辺 Ｄ の長さが 0 です"},
      {"collinear", {0, 0, 4000, 0, 8000, 0}, "面積が 0 です"},
      {"symmetric bow tie", {0, 0, 4000, 3000, 4000, 0, 0, 3000}, "面積が 0 です"},
      {"bow tie", {0, 0, 8000, 0, 0, 6000, 6000, 7000}, "辺 Ｂ と辺 Ｄ が交差しています"},
      {"edge turning back", {0, 0, 4000, 0, 2000, 0, 2000, 3000}, "辺 Ａ と辺 Ｂ が交差しています"},
      {"corner touching another edge",
       {0, 0, 4000, 0, 4000, 3000, 2000, 0, 0, 3000},
       "辺 Ａ と辺 Ｃ が交差しています"},
  };
  for (const Case& c : cases) {
    std::int32_t points[16] = {};
    const int count = static_cast<int>(c.xy.size() / 2);
    // The buffer holds eight x, y pairs. The nine-point case has 18 values, so 16 are copied while
    // the count stays 9, and the check must refuse it by the count.
    for (int i = 0; i < 16 && i < static_cast<int>(c.xy.size()); ++i) points[i] = c.xy[i];
    const std::string why = CheckSlabOutline(points, count);
    // An empty text is found in every string, so accepted cases need an exact comparison of their
    // own.
    if (*c.why == 0)
      EXPECT_EQ(why, "") << c.name;
    else
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

TEST(SlabCheckTest, FirstRegistrationAndSectionFieldOutOfRange) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer; each changes at most one
    // field of one record.
    void (*spoil)(CStructSlabRecord&, CPartSlabRecord&);
    const char* why;
  };
  // Indices are zero-based while messages use letters: Basis 3 is edge Ｄ and still fits four
  // points, 4 would be Ｅ. Bar[1][1][1][2] reads as long side, lower bars, centre, pitch.
  const Case cases[] = {
      {"as registered", [](CStructSlabRecord&, CPartSlabRecord&) {}, ""},
      {"multiple 9,999", [](CStructSlabRecord& r, CPartSlabRecord&) { r.Multiple = 9999; }, ""},
      {"multiple 0", [](CStructSlabRecord& r, CPartSlabRecord&) { r.Multiple = 0; },
       "倍数 0: 個数は 1～9,999 の範囲で入力してください"},
      {"short side negative",
       [](CStructSlabRecord& r, CPartSlabRecord&) { r.ShortLength = -3000; },
       "短辺 -3000:"},
      {"floor 50", [](CStructSlabRecord& r, CPartSlabRecord&) { r.Floor = 50; }, ""},
      {"floor 51", [](CStructSlabRecord& r, CPartSlabRecord&) { r.Floor = 51; },
       "登録階層 51: 0～50 の範囲で入力してください"},
      {"base edge Ｄ, the last of 4 points",
       [](CStructSlabRecord& r, CPartSlabRecord&) { r.Basis = 3; }, ""},
      {"base edge Ｅ past 4 points", [](CStructSlabRecord& r, CPartSlabRecord&) { r.Basis = 4; },
       "割付基準 4: 外形の辺 Ａ～Ｄ から選んでください"},
      {"base edge 8", [](CStructSlabRecord& r, CPartSlabRecord&) { r.Basis = 8; }, "割付基準 8:"},
      {"anchorage kind 6 on edge Ｄ",
       [](CStructSlabRecord& r, CPartSlabRecord&) { r.EstData[3].EstTypeLowerIndex = 6; },
       "定着Ｄ部 下筋定着タイプ 6:"},
      // An edge beyond the outline is not used: what it holds is not read.
      {"anchorage of an edge not in the outline",
       [](CStructSlabRecord& r, CPartSlabRecord&) { r.EstData[5].StdLength = -400; }, ""},
      {"width of support 100,001",
       [](CStructSlabRecord& r, CPartSlabRecord&) { r.EstData[0].StdLength = 100001; },
       "定着Ａ部 幅 100001:"},
      {"thickness 20,001", [](CStructSlabRecord&, CPartSlabRecord& s) { s.Thickness = 20001; },
       "床厚 20001:"},
      {"long lower centre pitch", [](CStructSlabRecord&, CPartSlabRecord& s) { s.Bar[1][1][1][2] = -1; },
       "長辺 下端筋 中央 ピッチ -1:"},
      {"no second diameter", [](CStructSlabRecord&, CPartSlabRecord& s) { s.Bar[0][0][0][1] = 0; },
       ""},
      {"reinforcement count 1,000",
       [](CStructSlabRecord&, CPartSlabRecord& s) { s.Force1LowerPiece = 1000; },
       "補強筋 端部補強 下 本数(2) 1000:"},
      {"width-stop pitch", [](CStructSlabRecord&, CPartSlabRecord& s) { s.Pitch11 = 20001; },
       "巾止設定 ピッチ(2) 20001:"},
  };
  for (const Case& c : cases) {
    // Both records are built anew for each case, so a spoiled field can't carry over into the next
    // one.
    CStructSlabRecord r = slabtest::SlabRegistration(1, "S1", 2);
    CPartSlabRecord s = slabtest::BarSection("S1", "*");
    c.spoil(r, s);
    std::string why = CheckSlabRegistration(r);
    // A registration message wins; the section is checked only when there is none.
    if (why.empty()) why = CheckSlabSection(s, EFieldNames::Labels);
    // rfind from position 0 matches only at the start, so the message must open with the expected
    // field name.
    if (*c.why == 0)
      EXPECT_EQ(why, "") << c.name;
    else
      EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
  }
}

TEST(SlabCheckTest, DialogFieldsAreNamedByTheirLabels) {
  EXPECT_EQ(CheckSlabField(ESlabField::Short, -5),
            "短辺 -5: 寸法は 0～100,000 mm の範囲で入力してください");
  // The upper limit itself is still accepted.
  EXPECT_EQ(CheckSlabField(ESlabField::Long, 100000), "");
  EXPECT_EQ(CheckSlabField(ESlabField::Multiple, 10000),
            "倍数 10000: 個数は 1～9,999 の範囲で入力してください");
  // Point index 2 is shown as 点3, and coordinate 1 is ｙ.
  EXPECT_EQ(CheckSlabPointField(2, 1, -1000001),
            "点3 ｙ -1000001: 座標は -1,000,000～1,000,000 mm の範囲で入力してください");
  EXPECT_EQ(CheckSlabEdgeWidth(1, 200000),
            "定着Ｂ部 幅 200000: 寸法は 0～100,000 mm の範囲で入力してください");
}

}  // namespace
