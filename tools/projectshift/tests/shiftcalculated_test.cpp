// A transferred member's calculated lines stay its own: the transfer carries the records of its
// saves with the lines, so a member calculated booked by "仕訳" in the source and calculated
// plainly in the destination replaces its copied lines (one calculation's lines), and the
// calculation run's emptying by one program takes its own members' copied lines and leaves the
// others' booked under its kinds (a column booked as "梁" kept by the emptying of the girders).
// Each member program's batch runs on a source and on destinations that hold the same members
// under another group (so the copies are numbered after them), as the program's own tests build
// its project.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "common/rebar/memberlines.h"
#include "members/beam/girderapp.h"
#include "members/beam/girderbatch.h"
#include "members/beam/girderextoptions.h"
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/column/tests/columnproject.h"
#include "members/common/testing/memberkindstest.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"
#include "members/footing/tests/footingproject.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/tests/pedestalproject.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"
#include "members/slab/tests/slabproject.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"
#include "tools/projectshift/shiftrun.h"

namespace rbshift {
namespace {

using membertest::PartPosition;
using membertest::StoredLines;

// The kinds the members are booked under in the source: "梁" (a girder kind), or "雑" for the
// girders themselves.
constexpr std::int32_t kBeamKind = 1007;

// Loads a program object on a project of the fixture's program folder.
template <class App>
void Load(App& app, const std::string& programFolder, const std::string& project) {
  app.m_strProgramFolder = programFolder;
  app.m_strProjectFolder = project;
  app.LoadMastersAndSettings();
}

struct CProgramCase {
  const char* name;
  EMemberProgram program;
  int registrations;    // the transfer's group of its registrations
  const char* regroup;  // gives the destination's own registrations another group
  std::int32_t bookedAs;
  // Writes the sections, settings and registrations.
  std::function<void(const std::string& project, const CProjectFixture& fx)> write;
  // Calculates every registration by the batch form, booked under `bookedAs` (0: plainly);
  // gives the members calculated.
  std::function<int(const std::string& project, const std::string& programFolder,
                    std::int32_t bookedAs)>
      calculate;
};

const CProgramCase kPrograms[] = {
    {"footing", EMemberProgram::Footing, kGroupSingleBase,
     "UPDATE [SingleBase] SET [BaseInfo] = 'D' || [BaseInfo]", kBeamKind,
     [](const std::string& project, const CProjectFixture&) {
       footingtest::WriteFootingProject(project);
     },
     [](const std::string& project, const std::string& programFolder, std::int32_t bookedAs) {
       CFootingApp app;
       Load(app, programFolder, project);
       if (bookedAs) {
         app.m_CalcTarget.PartChoice = 1;
         app.m_CalcTarget.PartFrom = 1;
         app.m_CalcTarget.PartTo = 99;
         app.m_CalcTarget.PartSelection = PartPosition(app, bookedAs);
       }
       return RunFootingBatch(app, true).Calculated;
     }},
    {"pedestal", EMemberProgram::Pedestal, kGroupBaseChain,
     "UPDATE [SingleBaseChain] SET [StandardPos] = 'D' || [StandardPos]", kBeamKind,
     [](const std::string& project, const CProjectFixture&) {
       piertest::WriteChainMethod(project);
       piertest::WriteSection(project, 1, piertest::ColumnSection("P1", -1, 0, 22));
       for (int n = 1; n <= 3; ++n)
         piertest::WriteRegistration(project, piertest::Registration(n, "P1", 1 + n));
     },
     [](const std::string& project, const std::string& programFolder, std::int32_t bookedAs) {
       CPedestalApp app;
       Load(app, programFolder, project);
       app.m_CalcTarget = CCalcTargetSettings{};
       // Selection 0 is "標準": the loaded kinds follow from 1.
       if (bookedAs) app.m_CalcTarget.PartSelection = PartPosition(app, bookedAs) + 1;
       return RunPedestalBatch(app, true).Calculated;
     }},
    {"column", EMemberProgram::Column, kGroupSingleChain,
     "UPDATE [SingleChain] SET [HeadGroupInfo] = 'D' || [HeadGroupInfo]", kBeamKind,
     [](const std::string& project, const CProjectFixture&) {
       coltest::WriteThreeFloorProject(project, 1, 1);
     },
     [](const std::string& project, const std::string& programFolder, std::int32_t bookedAs) {
       CColumnApp app;
       Load(app, programFolder, project);
       if (bookedAs) {
         app.m_ExtSettings.Classify = 1;
         app.m_ExtSettings.ClassifyFrom = 1;
         app.m_ExtSettings.ClassifyTo = 99;
         app.m_ExtSettings.ClassifyPart = PartPosition(app, bookedAs);
       }
       return RunColumnBatch(app, true).Calculated;
     }},
    {"girder", EMemberProgram::Girder, kGroupSingleGirder,
     "UPDATE [SingleGirder] SET [GroupInfo] = 'D' || [GroupInfo]", membertest::kOtherKind,
     [](const std::string& project, const CProjectFixture&) {
       girdertest::WriteSettings(project, {0, 6000, 7000});
       girdertest::WriteSection(project, 1, "GK0", -1, 0, 400, 700, 4, 4, 25);
       SaveGirderRun(project, girdertest::MakeRegistration(1, "R1", 2, 1, 0, {"GK0", "GK0"},
                                                           {6000, 7000}));
       SaveGirderRun(project, girdertest::MakeRegistration(2, "R2", 3, 1, 0, {"GK0"}, {6000}));
     },
     [](const std::string& project, const std::string& programFolder, std::int32_t bookedAs) {
       CGirderApp app;
       app.m_strProgramFolder = programFolder;
       app.m_strProjectFolder = project;
       app.LoadContext();
       if (bookedAs) {
         CGirderExtOptions& o = app.m_ExtOptions;
         o.SortAsMode = 1;
         o.SortAsFrom = 1;
         o.SortAsTo = 99;
         o.SortAsPart = PartPosition(app, bookedAs);
         ApplyExtOptionRules(o);
       }
       return RunGirderBatch(app, true).Calculated;
     }},
    {"slab", EMemberProgram::Slab, kGroupSingleSlab,
     "UPDATE [SingleSlab] SET [GroupInfo] = 'D' || [GroupInfo]", kBeamKind,
     [](const std::string& project, const CProjectFixture& fx) {
       slabtest::WriteDefaultSettings(project, fx.ProgramFolder());
       for (int type = 0; type <= 5; ++type) {
         CPartSlabRecord section = slabtest::BarSection("S" + std::to_string(type), "*");
         section.Type = type;
         slabtest::WriteSlabSection(project, type + 1, section);
         slabtest::WriteSlabRegistration(
             project, slabtest::SlabRegistration(type + 1, "S" + std::to_string(type), 2));
       }
     },
     [](const std::string& project, const std::string& programFolder, std::int32_t bookedAs) {
       CSlabApp app;
       Load(app, programFolder, project);
       if (bookedAs) {
         app.m_Ext.ClassifyOn = 1;
         app.m_Ext.ClassFrom = 1;
         app.m_Ext.ClassTo = 99;
         app.m_Ext.ClassKind = PartPosition(app, bookedAs);
       }
       return RunSlabBatch(app, true).Calculated;
     }},
    {"wall", EMemberProgram::Wall, kGroupSingleWall,
     "UPDATE [SingleWall] SET [GroupInfo] = 'D' || [GroupInfo]", kBeamKind,
     [](const std::string& project, const CProjectFixture& fx) {
       walltest::WriteWallProject(project, fx.ControlDb());
     },
     [](const std::string& project, const std::string& programFolder, std::int32_t bookedAs) {
       CWallApp app;
       Load(app, programFolder, project);
       if (bookedAs) {
         app.m_Ext.PartOn = 1;
         app.m_Ext.PartFrom = 1;
         app.m_Ext.PartTo = 99;
         app.m_Ext.PartSelection = PartPosition(app, bookedAs);
       }
       return RunWallBatch(app, {}, true).Calculated;
     }},
};

void PrintTo(const CProgramCase& c, std::ostream* os) { *os << c.name; }

class ShiftCalculatedTest : public ::testing::TestWithParam<CProgramCase> {
 protected:
  // The source and two destinations.
  CProjectFixture fx{3};
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  std::shared_ptr<CDbConnection> Db(int project) {
    return CDbConnection::Get(fx.ProjectDb(project));
  }
  int Calculate(int project, std::int32_t bookedAs) {
    return GetParam().calculate(fx.ProjectFolder(project), fx.ProgramFolder(), bookedAs);
  }
  void Transfer(int to) {
    CShiftFlags flags{};
    flags[GetParam().registrations] = flags[kGroupProcData] = true;
    CShiftRun run(fx.ProjectFolder(0), fx.ProjectFolder(to), flags);
    while (run.Step()) {
    }
    ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
  }
  // The lines of a calculation of every registration on a project without lines.
  std::vector<std::string> OneCalculation(int project) {
    DeleteEveryLine(*Db(project));
    EXPECT_GT(Calculate(project, 0), 0);
    return StoredLines(*Db(project));
  }
};

TEST_P(ShiftCalculatedTest, CopiedLinesBookedByClassificationStayTheirMembers) {
  const CProgramCase& c = GetParam();
  for (int project = 0; project < 3; ++project) {
    c.write(fx.ProjectFolder(project), fx);
    if (project > 0) Db(project)->Exec(c.regroup);
  }
  const int members = Calculate(0, c.bookedAs);
  ASSERT_GT(members, 0);
  ASSERT_GT(std::get<std::int64_t>(Db(0)->QueryValue(
                "SELECT COUNT(*) FROM [ProcData] WHERE [PartCode] = ?", {std::int64_t{c.bookedAs}})),
            0)
      << "the source's lines are booked under the kind chosen";
  for (int project = 1; project < 3; ++project) {
    ASSERT_GT(Calculate(project, 0), 0);
    Transfer(project);
  }

  // Calculated plainly: each member's lines once, the copies' too.
  ASSERT_EQ(Calculate(1, 0), 2 * members);
  const std::vector<std::string> plain = StoredLines(*Db(1));
  EXPECT_EQ(plain, OneCalculation(1));

  // Emptied by the girder program: the girders' lines go, whatever kind they were booked under,
  // and every other program's stay; a calculation then gives each member's lines once.
  const std::vector<std::string> before = StoredLines(*Db(2));
  {
    CTransaction tx(Db(2));
    DeleteProgramLines(*Db(2), {EMemberProgram::Girder});
    tx.Commit();
  }
  const std::vector<std::string> emptied = StoredLines(*Db(2));
  if (c.program == EMemberProgram::Girder)
    EXPECT_EQ(emptied, std::vector<std::string>{});
  else
    EXPECT_EQ(emptied, before) << "nothing of another program is lost";
  ASSERT_EQ(Calculate(2, 0), 2 * members);
  const std::vector<std::string> recalculated = StoredLines(*Db(2));
  EXPECT_EQ(recalculated, OneCalculation(2));
}

INSTANTIATE_TEST_SUITE_P(Programs, ShiftCalculatedTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rbshift
