#pragma once
// The six member programs' batch forms ("X.EXE 1"), each with what makes a small project of its
// kind in a test project: for tests that run every batch form as a process.
#include <functional>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "members/column/tests/columnproject.h"
#include "members/footing/tests/footingproject.h"
#include "members/pier/tests/pedestalproject.h"
#include "members/slab/tests/slabproject.h"
#include "members/wall/tests/wallproject.h"

namespace e2etest {

struct CBatchForm {
  const char* exe;    // its name in the program folder
  const char* built;  // the built program
  std::function<void(CProjectFixture&)> write;
};

inline const std::vector<CBatchForm>& BatchForms() {
  static const std::vector<CBatchForm> forms = {
      {"FootingLayout.EXE", RB_FOOTINGLAYOUT,
       [](CProjectFixture& fx) { footingtest::WriteFootingProject(fx.ProjectFolder()); }},
      {"PierLayout.EXE", RB_PIERLAYOUT,
       [](CProjectFixture& fx) {
         using namespace piertest;
         WriteChainMethod(fx.ProjectFolder());
         WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
         WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 2));
         WriteRegistration(fx.ProjectFolder(), Registration(2, "P1", 3));
         WriteRegistration(fx.ProjectFolder(), Registration(3, "P9", 3));
       }},
      {"ColumnLayout.EXE", RB_COLUMNLAYOUT,
       [](CProjectFixture& fx) { coltest::WriteThreeFloorProject(fx.ProjectFolder(), 1, 1); }},
      {"BeamLayout.EXE", RB_BEAMLAYOUT,
       [](CProjectFixture& fx) { girdertest::WriteGirderProject(fx.ProjectFolder()); }},
      {"DeckLayout.EXE", RB_DECKLAYOUT,
       [](CProjectFixture& fx) {
         slabtest::WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
       }},
      {"PanelLayout.EXE", RB_PANELLAYOUT,
       [](CProjectFixture& fx) { walltest::WriteWallProject(fx.ProjectFolder(), fx.ControlDb()); }},
  };
  return forms;
}

// The test project made current in its program folder and given `form`'s small project; false
// when it could not be made current.
inline bool WriteBatchFormProject(const CBatchForm& form, CProjectFixture& fx) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  if (!workFolder.StoreFolder(fx.ProjectFolder())) return false;
  form.write(fx);
  return true;
}

}  // namespace e2etest
