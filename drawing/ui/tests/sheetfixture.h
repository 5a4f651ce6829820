#pragma once
// Test support of the drawing program's windows: the program object started on the drawing
// project (without the shared block, no window) and its document with the five-span girder run
// chosen; the UI recorded, a hand-moved clock for the key guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    BeforeStart();
    ChooseProject();
    app.m_RunWindow = [] { return 0; };
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
    doc->m_OnRedraw = [this] { ++redraws; };
    ASSERT_TRUE(doc->SelectGirder(girdertest::kDrawingGirderRun));
    ASSERT_TRUE(doc->m_bCalculated);
    Forget();
  }
  // What a test writes into the project before the program starts and reads it.
  virtual void BeforeStart() {}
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

// Two girder runs the drawing refuses, each with the reason it is told by: run 9 has a span of
// 0 mm, run 6 a span whose mark has no section.
inline std::vector<std::pair<std::int32_t, std::string>> SaveRefusedGirders(
    const std::string& projectFolder) {
  SaveGirderRun(projectFolder,
                girdertest::MakeRegistration(9, "R9", 2, 1, 2, {"G5", "G5", "G5"}, {6000, 0, 6000}));
  SaveGirderRun(projectFolder,
                girdertest::MakeRegistration(6, "R6", 2, 1, 2, {"G5", "G9"}, {6000, 6000}));
  return {{9, "スパン 2: スパン長 0: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
          {6, "符号 G9、階 3F の断面が登録されていません。"}};
}

}  // namespace drawingtest
