#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/platform/testing/expectedfile.h"
#include "common/db/shapedata.h"
#include "members/pier/tests/pierfixture.h"

namespace {
using namespace piertest;

void CompareWithExpected(const std::string& name, const std::string& dump) {
  rbtest::CompareWithExpected("members/pier/tests/expected", name, dump);
}

// A footing column 600 x 600 with 12 x D22 (grade index 3), hoops D13 @100 closed with 135°
// hooks, ties D10 @100 two each way, 1500 high with covers 60 above and 100 below, top hoops
// 2 x D13, two alike; the calls the registration dialog makes, in its order.
void RunPedestal(CColumnBarEngine& e) {
  CColumnBarSection s;
  s.SectionNo = 1;
  s.Mark = "FC1";
  s.FloorText = "*";
  s.SizeX = s.SizeXX = s.SizeY = s.SizeYY = 600;
  s.Kind = 1;
  s.MainGrade = 3;
  s.Main[0] = {22, 4, 4, 4, 4, 4 + 4 + 4 + 4 - 4};  // corner bars are counted on two sides
  s.Main[2] = {0, 0, 0, 0, 0, 0};
  CHoopSpec& h = s.Hoop[2];
  h.Grade = 1;
  h.Size = 13;
  h.Pitch = 100;
  h.HookType = 0;
  h.SubGrade = 1;
  h.SubSize = 10;
  h.SubHoopPitch = 100;
  h.CountX = 2;
  h.CountY = 2;

  CPedestalInput in;
  in.RcdNo = 1;
  in.StandardPos = "X1-Y1";
  in.Mark = "FC1";
  in.Floor = 1;
  in.Multiple = 2;
  in.Height = 1500;
  in.AnchorM = 150;
  in.AnchorD = 15;
  in.TopSize = 13;
  in.TopPiece = 2;
  in.UpperSpace = 60;
  in.LowerSpace = 100;
  in.UpperHookType = 1;
  in.LowerAnchorType = 0;

  CColumnBarLine t;
  t.Clear();
  t.MemberText = "基礎柱";
  t.FloorIndex = in.Floor;
  t.Group = in.StandardPos;
  t.Mark = in.Mark;
  t.Note = "(FC1)-立上[  1500 mm]";
  t.Multiple = in.Multiple;

  const int net = in.Height - in.LowerSpace - in.UpperSpace;
  for (int group = 0; group < 3; ++group) e.GenerateMainBars(s, in, t, group);
  e.GenerateHoops(s, t, net, 2);
  e.GenerateRestraintBars(s, t, net, 2);
  e.GenerateTopHoops(s, t, 2, in.TopSize, in.TopPiece);
}

TEST(PedestalDump, WholePedestalMatchesTheReviewedResult) {
  CColumnBarEngine e;
  FillSettings(e);
  CProcDataArray out;
  e.ResultLines = &out;
  RunPedestal(e);
  const std::string first = e.DumpLines();
  CompareWithExpected("pedestal_600", first);
  EXPECT_EQ(e.RefusedLines(), 0);

  // Every emitted code has a figure in the shape catalogue.
  std::set<int> codes;
  for (const auto& s : BuiltInShapes(EShapeDataSet::kBarShapes)) codes.insert(s.CustomCode);
  for (const auto& r : out) EXPECT_TRUE(codes.count(r.TypeCode)) << r.TypeCode;

  // The next calculation starts from an emptied array and gives the same lines.
  out.clear();
  RunPedestal(e);
  EXPECT_EQ(e.DumpLines(), first);
}

TEST(PedestalDump, EveryCodeTheGeneratorsEmitIsInTheCatalogue) {
  std::set<int> catalogue;
  for (const auto& s : BuiltInShapes(EShapeDataSet::kBarShapes)) catalogue.insert(s.CustomCode);
  CColumnBarEngine e;
  FillSettings(e);
  CProcDataArray out;
  e.ResultLines = &out;
  e.HairpinMode = 1;
  for (int hookType = 0; hookType <= 9; ++hookType) {
    for (int circular : {0, 1}) {
      for (int upper : {0, 1}) {
        for (int lower : {0, 1}) {
          CColumnBarSection s = RectSection();
          s.Circular = static_cast<std::int16_t>(circular);
          s.Main[0] = {22, 4, 4, 4, 4, 12};
          s.Hoop[2] = Hoop13();
          s.Hoop[2].HookType = static_cast<std::int16_t>(hookType);
          s.Hoop[2].CountX = 3;  // odd counts: with hairpins on, one straight tie is left
          s.Hoop[2].CountY = 3;
          CPedestalInput in;
          in.Multiple = 1;
          in.Height = 1000;
          in.UpperHookType = upper;
          in.LowerAnchorType = lower;
          CColumnBarLine t;
          t.Multiple = 1;
          e.GenerateMainBars(s, in, t, 0);
          e.GenerateHoops(s, t, 900, 2);
          e.GenerateRestraintBars(s, t, 900, 2);
          e.GenerateTopHoops(s, t, 2, 13, 2);
        }
      }
    }
  }
  std::set<int> emitted;
  for (const auto& r : out) emitted.insert(r.TypeCode);
  for (int code : emitted) EXPECT_TRUE(catalogue.count(code)) << code;
  // Every segment a line carries is a drawn, labelled field of its figure.
  std::map<int, CShapeRecord> shapes;
  for (const auto& s : BuiltInShapes(EShapeDataSet::kBarShapes)) shapes[s.CustomCode] = s;
  for (const auto& r : out) {
    auto it = shapes.find(r.TypeCode);
    if (it == shapes.end()) continue;
    for (int k = 0; k < 8; ++k) {
      if (r.PartLength[k] == 0) continue;
      ASSERT_LT(k, it->second.AvailablePoint) << r.TypeCode << " segment " << char('A' + k);
      const CShapeFieldRecord& f = it->second.Fields[static_cast<std::size_t>(k)];
      EXPECT_NE(f.Status, 0) << r.TypeCode << " segment " << char('A' + k);
      EXPECT_NE(f.TextSize, 0) << r.TypeCode << " segment " << char('A' + k);
    }
  }
  // The circular and spiral codes, the main bars and the ties were all reached.
  for (int code : {1011, 1101, 1111, 2001, 2005, 2006, 2028, 3053, 3081, 3084, 3113, 3171, 3181, 4021, 5061,
                   5071, 6001, 6011, 6031, 9971, 9981})
    EXPECT_TRUE(emitted.count(code)) << code;
}

}  // namespace
