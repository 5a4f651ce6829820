// The settings programs' dialogs register every value, and the member programs' start-up reads
// them back: the girder specification (both variants) and the girder calculation settings
// through the girder program's start-up and its engine setup, the wall and slab calculation
// settings through their tables' loaders. Every value is compared on its own, so a control
// bound to another value cannot pass.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/db/ctrltables.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "members/beam/girderapp.h"
#include "members/beam/girdercalcprep.h"
#include "settings/girderspec.h"
#include "settings/ui/dlgcalcsettings.h"
#include "settings/ui/dlggirderspec.h"

namespace {

using rbsettings::CGirderSpecControl;
using rbsettings::ESpecKind;

void SetShown(rbsettings::CDlgGirderSpec& dlg, const CGirderSpecControl& spec, std::int32_t v) {
  QWidget* control = dlg.Control(spec.id);
  switch (spec.kind) {
    case ESpecKind::List: static_cast<QComboBox*>(control)->setCurrentIndex(v); break;
    case ESpecKind::Check: static_cast<QCheckBox*>(control)->setChecked(v != 0); break;
    case ESpecKind::Radio:
      static_cast<QRadioButton*>(dlg.Control(v == 0 ? spec.id : spec.secondId))->setChecked(true);
      break;
    case ESpecKind::Number: static_cast<QLineEdit*>(control)->setText(QString::number(v)); break;
  }
}

// Numbers all distinct; lists, boxes and pairs changing from control to control.
std::int32_t Pattern(const CGirderSpecControl& spec, int ordinal, int variant) {
  switch (spec.kind) {
    case ESpecKind::List: return (ordinal + variant + 1) % static_cast<int>(spec.items.size());
    case ESpecKind::Check:
    case ESpecKind::Radio: return (ordinal + variant) % 2;
    case ESpecKind::Number: return 500 * (variant + 1) + ordinal;
  }
  return 0;
}

template <class Dialog>
void FillAndRegister(Dialog& dlg, const std::vector<std::int32_t>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    dlg.Field(static_cast<int>(i))->setText(QString::number(values[i]));
  dlg.OnRegister();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(SettingsReadBack, TheMemberProgramsReadEveryRegisteredValue) {
  rbprinttest::TestApp();
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  work.StoreFolder(fx.ProjectFolder());

  // BeamSpecs: both variants, in the order the panels show them.
  struct CEntry {
    const CGirderSpecControl* spec;
    bool foundation;
    int ordinal;
  };
  std::vector<CEntry> entries;
  for (const auto& c : rbsettings::GirderSpecGeneralControls())
    entries.push_back({&c, false, static_cast<int>(entries.size())});
  for (const auto& c : rbsettings::GirderSpecFoundationControls())
    entries.push_back({&c, true, static_cast<int>(entries.size())});
  {
    rbsettings::CDlgGirderSpec dlg(fx.ProjectFolder());
    for (int variant : {0, 1}) {
      dlg.VariantCombo()->setCurrentIndex(variant);
      for (const CEntry& e : entries) SetShown(dlg, *e.spec, Pattern(*e.spec, e.ordinal, variant));
    }
    dlg.OnRegister();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
  }
  // ComputeRules: girders, walls, slabs.
  const CCalcMethodGirderBlock girderCalc{101, 102, 103, 104, 15, 106};
  const CCalcMethodWallBlock wallCalc{201, 202, 203, 204};
  const CCalcMethodSlabBlock slabCalc{31, 302, 303, 304, 305, 306};
  {
    rbsettings::CDlgGirderCalcSettings girder(fx.ProjectFolder());
    FillAndRegister(girder, {girderCalc.begin(), girderCalc.end()});
    rbsettings::CDlgWallCalcSettings wall(fx.ProjectFolder());
    FillAndRegister(wall, {wallCalc.begin(), wallCalc.end()});
    rbsettings::CDlgSlabCalcSettings slab(fx.ProjectFolder());
    FillAndRegister(slab, {slabCalc.begin(), slabCalc.end()});
  }

  // The girder program's start-up and the engine setup it makes.
  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  ASSERT_TRUE(app.FindProjectFolder());
  app.LoadMastersAndSettings();
  EXPECT_TRUE(app.m_MissingSettings.empty());
  const CGirderEngineSetup setup = MakeGirderEngineSetup(app);
  for (int variant : {0, 1}) {
    for (const CEntry& e : entries) {
      SCOPED_TRACE(std::string(e.spec->column) + " variant " + std::to_string(variant));
      const std::int32_t want = Pattern(*e.spec, e.ordinal, variant);
      const std::int32_t* loaded =
          e.foundation ? app.m_GirderMethod.B[variant] : app.m_GirderMethod.G[variant];
      EXPECT_EQ(loaded[e.spec->position], want);
      if (variant == 0) {
        const std::int32_t engine =
            e.foundation ? setup.FoundationMethod[static_cast<size_t>(e.spec->position)]
                         : setup.GirderMethod[static_cast<size_t>(e.spec->position)];
        EXPECT_EQ(engine, want);
      }
    }
  }
  EXPECT_EQ(app.m_CalcMethodGirder, girderCalc);
  for (size_t i = 0; i < girderCalc.size(); ++i) EXPECT_EQ(setup.CalcMethod[i], girderCalc[i]);

  // The wall and slab programs' loaders.
  CCtrlDBCalcMethodWall wallTable;
  wallTable.m_strFolder = fx.ProjectFolder();
  CCalcMethodWallBlock wallRead{};
  ASSERT_TRUE(wallTable.LoadSettings(wallRead));
  EXPECT_EQ(wallRead, wallCalc);
  CCtrlDBCalcMethodSlab slabTable;
  slabTable.m_strFolder = fx.ProjectFolder();
  CCalcMethodSlabBlock slabRead{};
  ASSERT_TRUE(slabTable.LoadSettings(slabRead));
  EXPECT_EQ(slabRead, slabCalc);
}

}  // namespace
