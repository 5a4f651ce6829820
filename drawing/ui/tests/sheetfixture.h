#pragma once
// Test support of the drawing program's windows: the program object started on the drawing
// project (without the shared block, no window) and its document with the five-span girder run
// chosen; the UI recorded, a hand-moved clock for the key guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "common/db/testing/girderproject.h"
#include "common/ui/tests/qtapp.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "members/common/testing/memberapptest.h"

namespace drawingtest {

class CSheetTest : public membertest::CMemberAppTest {
 protected:
  void SetUp() override {
    app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    ChooseProject();
    app.m_RunWindow = [] { return 0; };
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
    doc->m_OnRedraw = [this] { ++redraws; };
    ASSERT_TRUE(doc->SelectGirder(girdertest::kDrawingGirderRun));
    ASSERT_TRUE(doc->m_bCalculated);
    Forget();
  }
  // Only what comes after this counts.
  void Forget() {
    ui.messages.clear();
    ui.beeps = 0;
    redraws = 0;
  }

  rbuitest::CAppReady ready;
  rbuitest::CFakeClock clock;
  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  int redraws = 0;
};

}  // namespace drawingtest
