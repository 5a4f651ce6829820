#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

CPoint3 P(double x, double y = 0, double z = 0) { return CPoint3{x, y, z}; }

struct StoreFixture : ::testing::Test {
  CEngineFixture f;
  CGirderCalcEngine* e = nullptr;
  void SetUp() override { e = &f.Make(); }
  int Chain(std::initializer_list<double> xs, double z = 0) {
    std::vector<CPoint3> pts;
    double prev = *xs.begin();
    for (auto it = xs.begin() + 1; it != xs.end(); ++it) {
      pts.push_back(P(prev, 0, z));
      pts.push_back(P(*it, 0, z));
      prev = *it;
    }
    const int first = e->AddChain(static_cast<int>(pts.size() / 2), pts.data(), 0);
    for (int j = first; j >= 0; j = e->GetNextIndex(j)) e->GetSegment(j)->SetDiameter(25);
    return first;
  }
};

TEST_F(StoreFixture, ChainOfOneIsHeadAndItsOwnTailWhenLinking) {
  const int a = Chain({0, 100});
  EXPECT_TRUE(e->IsChainHead(a));
  EXPECT_FALSE(e->IsChainTail(a));
  EXPECT_EQ(e->FindChainTail(a), -1);
  EXPECT_EQ(e->LinkChains(a, a), 0);  // with itself: refused, nothing changed
  EXPECT_EQ(e->GetNextIndex(a), -1);

  const int b = Chain({100, 200, 300});
  ASSERT_EQ(e->LinkChains(a, b), 1);
  EXPECT_EQ(e->GetNextIndex(a), b);
  EXPECT_TRUE(e->IsChainHead(a));
  EXPECT_EQ(e->GetSegment(b)->m_nChainPos, -1);
  EXPECT_EQ(e->FindChainTail(a), b + 1);
  EXPECT_EQ(e->FindChainHead(b + 1), a);

  // Appending to a chain through its tail keeps one tail only.
  const int c = Chain({300, 400});
  ASSERT_EQ(e->LinkChains(b + 1, c), 1);
  EXPECT_EQ(e->GetSegment(b + 1)->m_nChainPos, -1);
  EXPECT_EQ(e->FindChainTail(a), c);
  EXPECT_EQ(e->LinkChains(a, 999), 0);
  EXPECT_EQ(e->GetSegment(-1), nullptr);
  EXPECT_EQ(e->GetSegment(CGirderCalcEngine::kMaxSegments), nullptr);
}

TEST_F(StoreFixture, MarkPointRules) {
  CBarSegment s;
  EXPECT_EQ(s.AddMarkPoint(10, 0, 0, 0), 1);
  EXPECT_EQ(s.AddMarkPoint(10, 0, 0, 0), 1);  // the same single point: stored once
  EXPECT_EQ(s.m_nMarkCount, 1);
  EXPECT_EQ(s.AddMarkPoint(20, 0, 0, 1), 0);  // another tag
  EXPECT_EQ(s.AddMarkPoint(20, 0, 0, 0), 1);
  EXPECT_EQ(s.AddMarkPoint(30, 0, 0, 0), 1);
  EXPECT_EQ(s.AddMarkPoint(40, 0, 0, 0), 1);
  EXPECT_EQ(s.AddMarkPoint(50, 0, 0, 0), 0);  // a fifth point
  EXPECT_EQ(s.m_nMarkCount, 4);
  EXPECT_EQ(s.m_bHasMarks, 1);
  EXPECT_EQ(s.m_nMarkTag, 0);
}

TEST_F(StoreFixture, ComparesChainsByShapeParityAndMarks) {
  const int a = Chain({0, 100, 200}, 0);
  const int b = Chain({0, 100, 200}, 50);  // other across position: same shape
  const int c = Chain({0, 100, 250}, 0);
  e->GetSegment(b)->m_nBarNumber = 2;
  e->GetSegment(b + 1)->m_nBarNumber = 2;
  e->GetSegment(a)->m_nBarNumber = e->GetSegment(a + 1)->m_nBarNumber = 0;
  EXPECT_TRUE(e->SameChain(a, b, 0));
  EXPECT_FALSE(e->SameChain(a, c, 0));
  e->GetSegment(b)->m_nBarNumber = 1;
  EXPECT_FALSE(e->SameChain(a, b, 0));  // other parity
  EXPECT_TRUE(e->SameChain(a, b, 1));   // mode 1 looks at the marks instead

  e->MarkAllSegments();
  EXPECT_EQ(e->FindFirstUsedItem(), a);
  EXPECT_EQ(e->CountSameChains(a), 2);  // a and b
  EXPECT_EQ(e->FindFirstUsedItem(), c);
  EXPECT_EQ(e->CountSameChains(c), 1);
  EXPECT_EQ(e->FindFirstUsedItem(), -1);

  e->GetSegment(a + 1)->AddMarkPoint(50, 0, 0, 0);
  EXPECT_FALSE(e->SameChain(a, b, 1));
  EXPECT_TRUE(e->CopyChainMarks(a, b));
  EXPECT_TRUE(e->SameChain(a, b, 1));
  EXPECT_FALSE(e->CopyChainMarks(a, Chain({0, 100})));  // the other chain ends first
}

// The chains a drawing walks, grouped as asking FindFirstUsedItem and CountSameChains in turn
// groups them: identical chains (starts within the tolerance too) counted with the first, a
// chain of another shape or diameter from the same start on its own, in the order of the heads;
// ungrouped, every chain on its own. The marks are left cleared either way.
TEST_F(StoreFixture, GroupsChainsAsCountingThemOneByOne) {
  const int a = Chain({0, 100, 200}, 0);
  const int f = Chain({300, 400, 500}, 0);
  const int b = Chain({0, 100, 200}, 50);
  const int c = Chain({0, 100, 250}, 0);
  const int d = Chain({0.0000005, 100, 200}, 100);  // within the tolerance of a's start
  const int g = Chain({300, 400, 500}, 20);
  for (int j = g; j >= 0; j = e->GetNextIndex(j)) e->GetSegment(j)->SetDiameter(29);
  const int h = Chain({300, 400, 500}, 40);

  std::vector<std::pair<int, int>> counted;
  e->MarkAllSegments();
  for (int head = e->FindFirstUsedItem(); head >= 0; head = e->FindFirstUsedItem()) {
    counted.emplace_back(head, e->CountSameChains(head));
    e->ClearSegmentMark(head);
  }
  const std::vector<std::pair<int, int>> expected = {{a, 3}, {f, 2}, {c, 1}, {g, 1}};
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(e->ChainGroups(true), expected);
  EXPECT_EQ(e->FindFirstUsedItem(), -1);
  const std::vector<std::pair<int, int>> alone = {{a, 1}, {f, 1}, {b, 1}, {c, 1},
                                                  {d, 1}, {g, 1}, {h, 1}};
  EXPECT_EQ(e->ChainGroups(false), alone);
  EXPECT_EQ(e->FindFirstUsedItem(), -1);
}

// Equal chains are equal at any length (a girder of 49 spans holds chains of some 250 pieces):
// compared, counted and their marks copied to their tails. A chain closed on itself still ends
// the walk, found unequal.
TEST_F(StoreFixture, ComparesChainsOfAnyLength) {
  for (const int pieces : {10, 152, 153, 260, 1200}) {
    SCOPED_TRACE(pieces);
    SetUp();
    auto chain = [&](double z) {
      std::vector<CPoint3> pts;
      for (int k = 0; k < pieces; ++k) pts.push_back(P(100.0 * k, 0, z)), pts.push_back(P(100.0 * (k + 1), 0, z));
      const int first = e->AddChain(pieces, pts.data(), 0);
      for (int j = first; j >= 0; j = e->GetNextIndex(j)) e->GetSegment(j)->SetDiameter(25);
      return first;
    };
    const int a = chain(0), b = chain(50);
    EXPECT_TRUE(e->SameChain(a, b, 1));
    e->MarkAllSegments();
    EXPECT_EQ(e->CountSameChains(e->FindFirstUsedItem()), 2);
    e->GetSegment(a + pieces - 1)->AddMarkPoint(50, 0, 0, 0);
    EXPECT_TRUE(e->CopyChainMarks(a, b));
    EXPECT_TRUE(e->SameChain(a, b, 1));
    EXPECT_EQ(e->FindChainTail(a), a + pieces - 1);
    // Closed on itself: the walks end, the chain equal to none.
    CBarSegment* tail = e->GetSegment(a + pieces - 1);
    tail->m_nChainPos = -1;
    tail->m_nNext = a;
    EXPECT_FALSE(e->SameChain(a, a, 1));
    EXPECT_FALSE(e->CopyChainMarks(a, a));
    EXPECT_EQ(e->FindChainTail(a), -1);
  }
}

TEST_F(StoreFixture, LengthsToAndFromMarks) {
  const int a = Chain({0, 1000.7, 3000, 6000});
  EXPECT_DOUBLE_EQ(e->LengthToMark(a), 1999.0 + 3000.0);  // no mark: to the tail, each rounded down
  e->GetSegment(a + 2)->AddMarkPoint(500, 0, 0, 0);
  EXPECT_DOUBLE_EQ(e->LengthToMark(a), 1999.0 + 500.0);
  EXPECT_DOUBLE_EQ(e->LengthToMark(a + 2), 0.0);
  e->GetSegment(a)->AddMarkPoint(200, 0, 0, 0);
  EXPECT_NEAR(e->LengthFromPreviousMark(a + 2), 1999.0 + 800.7, 1e-9);
}

TEST_F(StoreFixture, OffsetAlongSlopedAndVerticalPieces) {
  CBarSegment s;
  s.m_Start = P(0, 0, 0);
  s.m_End = P(400, 300, 0);
  const CPoint3 o = CGirderCalcEngine::OffsetAlongLine(s, 200);
  EXPECT_DOUBLE_EQ(o.x, 200);
  EXPECT_DOUBLE_EQ(o.y, 150);
  s.m_End = P(0, 300, 0);
  EXPECT_DOUBLE_EQ(CGirderCalcEngine::OffsetAlongLine(s, 200).y, 0);
  const CPoint3 u = CGirderCalcEngine::UnitVector(P(1, 1, 1), P(1, 1, 1));
  EXPECT_EQ(u.x + u.y + u.z, 0);
}

TEST_F(StoreFixture, FullTableRefusesAndIsReported) {
  std::vector<CPoint3> pts(2 * 10, P(0));
  while (e->GetSegmentCount() < CGirderCalcEngine::kMaxSegments - 3) e->AddChain(1, pts.data(), 0);
  EXPECT_FALSE(e->TableOverflow());
  const int first = e->AddChain(10, pts.data(), 0);
  EXPECT_EQ(first, -1);
  EXPECT_TRUE(e->TableOverflow());
  EXPECT_EQ(e->GetSegmentCount(), CGirderCalcEngine::kMaxSegments);
  // The part that was made ends cleanly at its last piece.
  const int made = CGirderCalcEngine::kMaxSegments - 3;
  EXPECT_EQ(e->FindChainTail(made), made + 2);
  EXPECT_EQ(e->NewSegment(), nullptr);
}

TEST(GirderProcessValues, CategoriesModesAndValues) {
  CGirderProcessValues p;
  EXPECT_EQ(p.GetCategory(1000, 0), 3);
  EXPECT_EQ(p.GetCategory(1001, 0), 1);
  EXPECT_EQ(p.GetCategory(1006, 7), 5);
  EXPECT_EQ(p.GetCategory(0, 1), 0);
  p.Mode[0] = 7;
  p.Mode[9] = 9;
  EXPECT_EQ(p.GetMode(-3, 3), 7);
  EXPECT_EQ(p.GetMode(0, 6), 7);
  EXPECT_EQ(p.GetMode(10, 4), 7);
  EXPECT_EQ(p.GetMode(10, 7), 9);
  EXPECT_EQ(p.GetItemValue(4, 1), 30);
  EXPECT_EQ(p.GetItemValue(4, 4), 150);
  EXPECT_EQ(p.GetItemValue(5, 0), 35);
  EXPECT_EQ(p.GetItemValue(6, 0), 0);
  EXPECT_EQ(p.GetItemValue(0, 5), 0);
  EXPECT_EQ(p.GetMainValue(9), 35);
  EXPECT_EQ(p.GetMainValue(0), 40);
}

// The engine holds the processing values as numbers; read by the same rules they must give what
// CProcessFerro gives from its texts, in every category, item and mode slot.
TEST(GirderProcessValues, AnswerAsTheProcessingValuesTheyAreTakenFrom) {
  CProcessFerro f;
  for (int c = 0; c < 4; ++c) {
    f.m_strMain[c] = std::to_string(30 + c);
    for (int k = 0; k < 5; ++k) f.m_strItem[k][c] = std::to_string(100 * (k + 1) + c);
  }
  f.m_strItem[1][2] = "0";  // a 0 is not reduced
  for (int i = 0; i < 51; ++i) f.m_nMode[i] = i % 3;
  for (const int deduct : {0, 1}) {
    f.m_bDeduct5 = deduct;
    const CGirderProcessValues p(f);
    for (int category = -1; category <= 6; ++category) {
      EXPECT_EQ(p.GetMainValue(category), f.GetMainValue(category)) << category;
      EXPECT_EQ(p.GetMainValueStrict(category), f.GetMainValueStrict(category)) << category;
      for (int item = -1; item <= 5; ++item)
        EXPECT_EQ(p.GetItemValue(category, item), f.GetItemValue(category, item))
            << category << " / " << item;
    }
    for (int kind = 0; kind <= 9; ++kind)
      for (const int index : {-1, 0, 1, 25, 50, 51})
        EXPECT_EQ(p.GetMode(index, kind), f.GetMode(index, kind)) << index << " / " << kind;
  }
}

}  // namespace
