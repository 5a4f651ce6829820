// The slab program's start-up: its masters in its own order, the slab settings of a new project
// (the template's rows), and the settings tables a project lacks named once at start-up.
#include <gtest/gtest.h>

#include "common/db/locations.h"
#include "members/common/testing/memberapptest.h"
#include "members/slab/slabapp.h"
#include "members/slab/tests/slabproject.h"

namespace {

using namespace membertest;
using SlabAppTest = CMemberAppTest;

TEST_F(SlabAppTest, StartUpLoadsTheDefaultSlabSettings) {
  ChooseProject();
  slabtest::WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  CCountingApp<CSlabApp> app;
  EXPECT_EQ(app.m_Ext, CSlabExtSettings{});
  EXPECT_EQ(app.m_Ext.ClassKind, -1);
  EXPECT_EQ(app.InitInstance({"1"}), 0);
  EXPECT_EQ(app.batches, 1);
  EXPECT_TRUE(app.m_EmptySettings.empty());
  EXPECT_TRUE(app.m_bSlabMethodRead);
  EXPECT_TRUE(app.m_bCalcMethodSlabRead);
  // Anchorage indexes -1 (the fixed multiples), margin 50, joints beyond 8,000 mm.
  for (int i : {kSlabBaseUpperEstIndex, kSlabBaseLowerEstIndex, kSlabUpperEstIndex,
                kSlabLowerEstIndex})
    EXPECT_EQ(app.m_SlabMethod[i], -1) << i;
  EXPECT_EQ(app.m_SlabMethod[kSlabUpperSpace], 0);
  EXPECT_EQ(app.m_CalcMethodSlab, (CCalcMethodSlabBlock{0, 0, 8000, 50, 0, 8000}));
  EXPECT_GT(app.m_nSizeCount, 0);
  EXPECT_EQ(app.m_nStockLengthCount, 0);  // no stock lengths: the fixed rule instead
  // D19 and up to 8,500 mm, smaller bars to 6,500 mm (slot of 3,500 + 500 j).
  const int d19 = app.GetSizeIndex(19), d13 = app.GetSizeIndex(13);
  ASSERT_GE(d19, 0);
  ASSERT_GE(d13, 0);
  EXPECT_EQ(app.m_StockFlags[d19][10], 1);
  EXPECT_EQ(app.m_StockFlags[d13][10], 0);
  EXPECT_EQ(app.m_StockFlags[d13][6], 1);

  const auto& popup = ui.progresses.at(0);
  EXPECT_EQ(popup.titles.at(0), "床版構造登録機能");
  EXPECT_EQ(popup.messages, (std::vector<std::string>{kStepSizes, kStepMaterials, kStepParts,
                                                      kStepFloors, kStepGeneral}));
}

// A project made before the slab settings had rows: the two tables and their programs are named
// once, in the start-up message.
TEST_F(SlabAppTest, TablesWithoutARowAreNamedOnce) {
  ChooseProject();
  slabtest::WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  Project()->Exec("DELETE FROM [MethodSlab]");
  Project()->Exec("DELETE FROM [CalcMethodSlab]");
  CCountingApp<CSlabApp> app;
  EXPECT_EQ(app.InitInstance({}), 0);
  EXPECT_EQ(app.lists, 1);
  ASSERT_EQ(app.m_EmptySettings.size(), 2u);
  int named = 0;
  for (const auto& m : ui.messages) {
    if (m.text.find("[MethodSlab]") == std::string::npos) continue;
    ++named;
    EXPECT_NE(m.text.find("DeckSpecs"), std::string::npos);
    EXPECT_NE(m.text.find("[CalcMethodSlab]"), std::string::npos);
    EXPECT_NE(m.text.find("ComputeRules"), std::string::npos);
    EXPECT_EQ(m.caption, kSlabAppTitle);
  }
  EXPECT_EQ(named, 1);
}

// The template a new project is copied from has one row in each slab settings table.
TEST_F(SlabAppTest, TheTemplateHasTheSlabSettingsRows) {
  auto db = CDbConnection::Get(fx.ProgramFolder() + "/" + kTemplateFolder + "/" + kProjectDbFile);
  for (const char* table : {"[MethodSlab]", "[CalcMethodSlab]"})
    EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(std::string("SELECT COUNT(*) FROM ") + table)),
              1)
        << table;
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT [Mergin] FROM [CalcMethodSlab]")), 50);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT [LowerEstIndex] FROM [MethodSlab]")),
            -1);
}

}  // namespace
