// Processing values and the fabrication line record.
#include <gtest/gtest.h>

#include "common/rebar/procdatarecord.h"
#include "common/rebar/processferro.h"

namespace {

TEST(ProcessFerroTest, CategoriesAndValues) {
  struct Category {
    int code, mode, category;
  };
  for (const auto& c : {Category{1000, 0, 3}, Category{1001, 0, 1}, Category{1006, 7, 5},
                        Category{0, 1, 0}, Category{1005, 1, 2}, Category{1003, 2, 4}})
    EXPECT_EQ(CProcessFerro::GetCategory(c.code, c.mode), c.category) << c.code;

  CProcessFerro f;
  // Each entry holds 100 plus its own index, so a returned value names the entry it was read from.
  for (int i = 0; i < 51; ++i) f.m_nMode[i] = 100 + i;
  struct Mode {
    int index, kind, entry;
  };
  // The index is held to 0..50: -3 reads entry 0 and 60 reads entry 50. Kind 7 reads the entry
  // before, so index 10 gives 109, while kind 4 gives entry 0 even at index 10.
  for (const auto& m : {Mode{-3, 3, 0}, Mode{0, 6, 0}, Mode{10, 4, 0}, Mode{10, 7, 9},
                        Mode{10, 3, 10}, Mode{10, 9, 10}, Mode{60, 3, 50}})
    EXPECT_EQ(f.GetMode(m.index, m.kind), 100 + m.entry) << m.index << " / " << m.kind;

  const CProcessFerro d;
  struct Item {
    int category, item, value;
  };
  for (const auto& i : {Item{4, 1, 30}, Item{4, 4, 150}, Item{5, 0, 35}, Item{6, 0, 0},
                        Item{0, 5, 0}, Item{2, 3, 10}, Item{0, 0, 40}})
    EXPECT_EQ(d.GetItemValue(i.category, i.item), i.value) << i.category << " / " << i.item;
  // For category 9 GetMainValue falls back to 35, where the strict form gives 0.
  EXPECT_EQ(d.GetMainValue(9), 35);
  EXPECT_EQ(d.GetMainValueStrict(9), 0);
  EXPECT_EQ(d.GetMainValueStrict(4), 35);
  EXPECT_EQ(d.GetMainValue(1), 40);

  // "0" and negative values are never reduced; texts read as decimal numbers.
  f.m_strMain[0] = "0";
  EXPECT_EQ(f.GetMainValue(4), 0);
  f.m_strMain[0] = " -7x";
  // Leading blanks are skipped and reading stops after the last digit, so " -7x" gives -7; "abc"
  // below has no digits and gives 0.
  EXPECT_EQ(f.GetMainValue(4), -7);
  f.m_strItem[2][0] = "abc";
  EXPECT_EQ(f.GetItemValue(4, 2), 0);
}

TEST(ProcDataRecordTest, ClearedRecordAndCopies) {
  CProcDataRecord r;
  EXPECT_EQ(r.StandardLengthCode, -1);
  EXPECT_EQ(r.TotalLength, 0);
  EXPECT_EQ(r.PartLength[19], 0);
  EXPECT_TRUE(r.Mark.empty());

  r.PartLength[0] = 1200;
  r.PartLength[19] = 7;
  r.Group = "G";
  CProcDataRecord copy(r);
  CProcDataRecord assigned;
  assigned = r;
  EXPECT_EQ(copy, r);
  EXPECT_EQ(assigned, r);
  r.Clear();
  // The copy has its own lengths: clearing r leaves its 7 in place.
  EXPECT_EQ(copy.PartLength[19], 7);
  EXPECT_EQ(r, CProcDataRecord{});
}

}  // namespace
