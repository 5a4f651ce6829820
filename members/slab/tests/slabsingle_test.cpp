// A single slab ("[SW]" 1) lays no lower bar: a section whose stored lower bars and lower end
// reinforcement are not 0 (an older project, a copied section) gives the lines of the same slab
// without them, in the registration dialog's calculation and in the batch alike; a double slab
// still lays them.
#include <gtest/gtest.h>

#include "common/rebar/singlelayer.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/slab/slabbatch.h"
#include "members/slab/slabcalc.h"
#include "members/slab/tests/slabproject.h"

namespace {
using namespace membertest;
using namespace slabtest;

// S1 (bars in both layers, end reinforcement on both faces of both sets) as a single slab whose
// lower fields still hold their double-slab values.
CPartSlabRecord SingleWithStoredLowerBars() {
  CPartSlabRecord s = BarSection("S1", "*");
  s.SW = kSectionSingleLayer;
  s.Force0LowerSize = 13, s.Force0LowerPiece = 2;
  s.Force1SholderSize = 16, s.Force1UpperSize = 13, s.Force1UpperPiece = 2;
  s.Force1LowerSize = 13, s.Force1LowerPiece = 2;
  return s;
}

CPartSlabRecord SingleWithLowerBarsCleared() {
  CPartSlabRecord s = SingleWithStoredLowerBars();
  for (auto& direction : s.Bar)
    for (auto& zone : direction[1])
      for (std::int32_t& v : zone) v = 0;
  s.Force0LowerSize = s.Force0LowerPiece = s.Force1LowerSize = s.Force1LowerPiece = 0;
  return s;
}

class SlabSingleTest : public CMemberBatchTest<CSlabApp, RunSlabBatch> {
 protected:
  void SetUp() override {
    WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
    LoadApp();
  }
  CProcDataArray DialogLines() {
    CSlabCalc calc(app);
    CProcDataArray lines;
    EXPECT_EQ(calc.Calculate(SlabRegistration(1, "S1", 2), nullptr, lines),
              ESlabCalc::Calculated);
    return lines;
  }
  CProcDataArray BatchLines() {
    Project()->Exec("DELETE FROM [ProcData]");
    EXPECT_EQ(RunSlabBatch(app, true).Calculated, 1);
    CProcDataArray saved = Saved("S1");
    for (CProcDataRecord& l : saved) l.RcdNo = 0;  // numbered by the save
    return saved;
  }
  CProcDataArray Lines(bool batch) { return batch ? BatchLines() : DialogLines(); }
};

TEST_F(SlabSingleTest, StoredLowerBarsAreNotLaid) {
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "dialog");
    CPartSlabRecord twoLayers = SingleWithStoredLowerBars();
    twoLayers.SW = 0;
    WriteSlabSection(fx.ProjectFolder(), 1, twoLayers);
    const CProcDataArray doubled = Lines(batch);
    WriteSlabSection(fx.ProjectFolder(), 1, SingleWithLowerBarsCleared());
    const CProcDataArray cleared = Lines(batch);
    WriteSlabSection(fx.ProjectFolder(), 1, SingleWithStoredLowerBars());
    const CProcDataArray stored = Lines(batch);

    ASSERT_FALSE(cleared.empty());
    ExpectSameLines(stored, cleared);
    EXPECT_LT(stored.size(), doubled.size());
  }
}

// Only a single slab is cleared: a double slab and a section of an unknown kind keep every
// value; a single one keeps all but its lower bars.
TEST(SingleSlabFields, OnlyASingleSlabIsCleared) {
  for (const int sw : {0, 1, 2}) {
    CPartSlabRecord slab = SingleWithStoredLowerBars();
    slab.SW = sw;
    ClearSingleSlabFields(slab);
    CPartSlabRecord want = sw == 1 ? SingleWithLowerBarsCleared() : SingleWithStoredLowerBars();
    want.SW = sw;
    EXPECT_EQ(slab, want) << sw;
  }
}

}  // namespace
