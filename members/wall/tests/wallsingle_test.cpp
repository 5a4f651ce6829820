// A single wall ("[SW]" 1) lays nothing its section editor disables: a section whose stored
// inner face (its top bars included), width ties and covering bars are not 0 (an older project,
// a section switched from double) gives the lines of the same wall with them at 0, in the
// registration dialog's calculation and in the batch alike; a double wall still lays them.
#include <gtest/gtest.h>

#include <string>

#include "common/db/sectionops.h"
#include "common/rebar/singlelayer.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/wallbatch.h"
#include "members/wall/wallcalc.h"

namespace {
using namespace membertest;
using namespace walltest;

// The batch over every wall (no range), as CMemberBatchTest runs it.
CMemberBatchResult BatchOfEveryWall(CWallApp& app, bool batchMode) {
  return RunWallBatch(app, {}, batchMode);
}

// The diameters of the top bars: the outer face's and the inner face's, told apart in the lines.
constexpr std::int32_t kOuterTop = 13, kInnerTop = 16;

// W18 (D13/D10 at 200 on both faces, caps, ties 10 @900 x 900) with top bars on both faces
// (outer D13, inner D16, at 250 over a fixed 600 mm band), as a double wall.
CPartWallRecord DoubleWithTopBars() {
  CPartWallRecord s = W18Section();
  for (int group = 0; group < 4; ++group) {
    const std::int32_t size = group < 2 ? kOuterTop : kInnerTop;
    for (auto* top : {s.TopVertical[group], s.TopHorizon[group]})
      top[0] = size, top[1] = 250, top[2] = 3, top[3] = 600;
  }
  return s;
}

// That wall as a single wall, every field its editor disables still holding its double-wall
// value (none of them 0).
CPartWallRecord SingleWithStoredInnerFields() {
  CPartWallRecord s = DoubleWithTopBars();
  s.SW = kSectionSingleLayer;
  s.RestFSizeH2 = 13, s.RestFSizeV2 = 13;
  return s;
}

// The same wall with those fields at 0, as PanelSections saves a single wall: the inner face's
// bars and top bars (TopVertical and TopHorizon 2 and 3), the ties and the covering bars.
CPartWallRecord SingleWithInnerFieldsCleared() {
  CPartWallRecord s = SingleWithStoredInnerFields();
  for (auto& direction : s.VerHorType)
    for (std::int32_t& v : direction[1]) v = 0;
  for (int group : {2, 3})
    for (int k = 0; k < 4; ++k) s.TopVertical[group][k] = s.TopHorizon[group][k] = 0;
  s.RSize = s.RHPitch = s.RVPitch = 0;
  s.RestFSizeH1 = s.RestFSizeH2 = s.RestFPitchH = 0;
  s.RestFSizeV1 = s.RestFSizeV2 = s.RestFPitchV = s.RestFLength = 0;
  return s;
}

class WallSingleTest : public CMemberBatchTest<CWallApp, BatchOfEveryWall> {
 protected:
  void SetUp() override {
    WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
    LoadApp();
  }
  void StoreSection(CPartWallRecord s) {
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(SaveRecord(rs, 1, &s));
  }
  // The lines the registration dialog's 計算 gives wall 1.
  CProcDataArray DialogLines() {
    CWallCalc calc(app);
    CProcDataArray lines;
    EXPECT_EQ(calc.CalculateWall(WindowWall(), nullptr, lines), EWallCalc::Calculated)
        << calc.m_Why;
    return lines;
  }
  // The lines the batch saves for wall 1, numbered as the dialog numbers them (the bar sets).
  CProcDataArray BatchLines() {
    Project()->Exec("DELETE FROM [ProcData]");
    const CMemberBatchResult r = RunWallBatch(app, {}, true);
    EXPECT_EQ(r.Calculated, 1);
    CProcDataArray saved = Saved("W18");
    const CProcDataArray dialog = DialogLines();
    for (std::size_t i = 0; i < saved.size() && i < dialog.size(); ++i)
      saved[i].RcdNo = dialog[i].RcdNo;
    return saved;
  }
  CProcDataArray Lines(bool batch) { return batch ? BatchLines() : DialogLines(); }
};

bool HasLine(const CProcDataArray& lines, const std::string& name) {
  for (const CProcDataRecord& l : lines)
    if (l.PartName == name) return true;
  return false;
}

// The pieces of the top-bar lines ("…[Top]") of one size code.
std::int64_t TopPieces(const CProcDataArray& lines, std::int32_t sizeCode) {
  std::int64_t pieces = 0;
  for (const CProcDataRecord& l : lines) {
    const std::string& name = l.PartName;
    const std::string suffix = "[Top]";
    if (l.SizeCode == sizeCode && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      pieces += l.SumPiece;
  }
  return pieces;
}

TEST_F(WallSingleTest, StoredInnerFaceTiesAndCapsAreNotLaid) {
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "dialog");
    StoreSection(DoubleWithTopBars());
    const CProcDataArray twoFaces = Lines(batch);
    StoreSection(SingleWithInnerFieldsCleared());
    const CProcDataArray cleared = Lines(batch);
    StoreSection(SingleWithStoredInnerFields());
    const CProcDataArray stored = Lines(batch);

    ASSERT_FALSE(cleared.empty());
    ExpectSameLines(stored, cleared);
    // The double wall lays what the single one does not: the fixture shows the difference.
    EXPECT_TRUE(HasLine(twoFaces, "巾止め"));
    EXPECT_TRUE(HasLine(twoFaces, "かぶせ"));
    EXPECT_FALSE(HasLine(stored, "巾止め"));
    EXPECT_FALSE(HasLine(stored, "かぶせ"));
    EXPECT_LT(stored.size(), twoFaces.size());
    // The top bars: the double wall lays both faces', the single one the outer face's only.
    const std::int32_t outer = app.GetSizeCode(kOuterTop), inner = app.GetSizeCode(kInnerTop);
    ASSERT_GT(outer, 0);
    ASSERT_GT(inner, 0);
    EXPECT_GT(TopPieces(twoFaces, inner), 0);
    EXPECT_GT(TopPieces(twoFaces, outer), 0);
    EXPECT_EQ(TopPieces(stored, inner), 0);
    EXPECT_EQ(TopPieces(stored, outer), TopPieces(twoFaces, outer));
  }
}

// A stored inner pitch the section check would refuse (a bar's or a top bar's) does not fail a
// single wall, which lays no inner face.
TEST_F(WallSingleTest, AnUnusedInnerPitchIsNotChecked) {
  StoreSection(SingleWithInnerFieldsCleared());
  const CProcDataArray cleared = DialogLines();
  CPartWallRecord s = SingleWithStoredInnerFields();
  s.VerHorType[0][1][2] = 5;  // below its bars' diameter
  s.TopHorizon[3][1] = 5;     // an inner top bar's too
  StoreSection(s);
  EXPECT_EQ(DialogLines(), cleared);
  EXPECT_EQ(RunWallBatch(app, {}, true).Failed, 0);
}

// Only a single wall is cleared: a double wall and a section of an unknown kind keep every
// value; a single one keeps all but the disabled fields.
TEST(SingleWallFields, OnlyASingleWallIsCleared) {
  for (const int sw : {0, 1, 2}) {
    CPartWallRecord wall = SingleWithStoredInnerFields();
    wall.SW = sw;
    ClearSingleWallFields(wall);
    CPartWallRecord want = sw == 1 ? SingleWithInnerFieldsCleared() : SingleWithStoredInnerFields();
    want.SW = sw;
    EXPECT_EQ(wall, want) << sw;
  }
}

}  // namespace
