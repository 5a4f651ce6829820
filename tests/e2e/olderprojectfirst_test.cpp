// A project an older version made (no "[ProcDataOwner]", no kind-code columns, its condition and
// labour rates stored by positions under the master before 廊下 and ベランダ) is opened first by
// TallyRun, TallyPrint or FabExchange through their start-ups: each completes its tables and
// applies its saved condition (桁梁 alone) and rates (10 % on 桁梁). The same project made
// read-only is read the same by each, as a user whom its permissions bind: nothing is written
// and each reading is told on the standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/schema.h"
#include "common/db/testing/olderkinds.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/uiservices.h"
#include "fabbook/fabexchange.h"
#include "fabbook/fabexchangeapp.h"
#include "output/labourrates.h"
#include "output/outputapp.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "takeoff/testing/takeofffixture.h"

namespace {

using takeofftest::CTakeoffFixture;
using takeofftest::kBeam;
using takeofftest::kD13;
using takeofftest::kSD345;
using takeofftest::kStraight;

constexpr std::int32_t kGirderOnWalls = 1607;  // 桁梁, position 15 of the older master

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class OlderProjectFirstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbtest::MakeOlderMaster(t.fx.ControlDb());
    const std::vector<CPartInfoEntry> older = dbtest::LoadedMaster(t.fx.ProgramFolder());
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(t.fx.ProjectFolder()));
    std::vector<takeofftest::CLineSpec> lines;
    for (const int kind : {kGirderOnWalls, kBeam})
      for (const int floor : {1, 2})
        lines.push_back({kind, floor, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550},
                         6, -1, 6, 1, 0});
    t.AddLines(lines);
    // What the older version saved: 桁梁 chosen, 10 % on 桁梁, under the older master.
    CSearchCondition c;
    InitSearchCondition(&c);
    c.PartCode[0] = kGirderOnWalls;
    CCtrlDBSerachMode mode;
    mode.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(mode.SaveCondition(&c, older));
    {
      COutputApp app;
      ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"));
      std::vector<double> rates = app.LabourRates;
      const int girder = app.FindPartIndex(kGirderOnWalls);
      for (int size = 0; size < kOutputMaxSizes; ++size)
        rates[static_cast<size_t>(girder) * kOutputMaxSizes + static_cast<size_t>(size)] = 10.0;
      std::string error;
      ASSERT_TRUE(SaveLabourRates(app, rates, &error)) << error;
    }
    dbtest::ForgetKindCodes(t.fx.ProjectDb());
    auto db = CDbConnection::Get(t.fx.ProjectDb());
    db->Exec("DROP TABLE [ProcDataOwner]");
    for (const char* column : {"PartCode", "PartCodeIndex"})
      for (int n = 0; n < kSearchPartSlots; ++n)
        db->Exec("ALTER TABLE [SearchMode] DROP COLUMN [" + std::string(column) +
                 std::to_string(n) + "]");
    db->Exec("ALTER TABLE [SearchMode] DROP COLUMN [PartIndexOlder]");
    db->Exec("ALTER TABLE [AmountMultiValue] DROP COLUMN [PartCode]");
    ASSERT_FALSE(MissingProjectTables(*db).empty());
    // Launchpad's start of the new version completes the master.
    ASSERT_TRUE(UpdateMemberKindMaster(t.fx.ProgramFolder()));
    CDbConnection::ReleaseAll();
  }

  bool Completed() {
    auto db = CDbConnection::Get(t.fx.ProjectDb());
    return MissingProjectTables(*db).empty() && db->TableExists("ProcDataOwner");
  }

  // The start-ups' readings: TallyRun's condition, TallyPrint's 桁梁 rate (or why it could not
  // read the rates), FabExchange's condition and the lines its send takes.
  struct CReadings {
    std::int32_t RunKind = 0, ExchangeKind = 0, Sent = 0;
    double GirderRate = -1;
    std::string Error;
    std::string Text() const {
      return std::to_string(RunKind) + " " + std::to_string(GirderRate) + " " +
             std::to_string(ExchangeKind) + " " + std::to_string(Sent) + " " + Error;
    }
  };
  // What was saved: 桁梁 chosen (its two lines sent), 10 % on it.
  static std::string Saved() {
    CReadings r;
    r.RunKind = r.ExchangeKind = kGirderOnWalls;
    r.Sent = 2;
    r.GirderRate = 10.0;
    return r.Text();
  }
  enum class EProgram { TallyRun, TallyPrint, FabExchange };
  void Start(EProgram program, CReadings& r) {
    switch (program) {
      case EProgram::TallyRun: {
        CTakeoffApp app;
        if (!app.StartUp(t.fx.ProgramFolder())) r.Error += "TallyRun did not start;";
        r.RunKind = app.Condition.PartCode[0];
        break;
      }
      case EProgram::TallyPrint: {
        COutputApp app;
        if (!app.StartUp(t.fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"))
          r.Error += "TallyPrint did not start;";
        r.Error += app.LabourRatesLoadError;
        r.GirderRate = app.LabourRate(0, app.FindPartIndex(kGirderOnWalls),
                                      app.GetStockDiameterPosition(kD13));
        break;
      }
      case EProgram::FabExchange: {
        rbfabx::CFabExchangeApp app;
        std::string error;
        if (app.StartUp(t.fx.ProgramFolder(), &error) != rbfabx::CFabExchangeApp::EStart::kReady)
          r.Error += "FabExchange did not start: " + error;
        r.ExchangeKind = app.Condition.PartCode[0];
        const rbfabx::CExchangeResult sent =
            rbfabx::SendToTransfer(app.ProjectFolder, app.TransferFolder, app.SearchScope());
        r.Error += sent.Error;
        r.Sent = sent.Lines;
        break;
      }
    }
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CTakeoffFixture t;
  CCurrentDirectory cwd{t.fx.ProgramFolder()};
};

TEST_F(OlderProjectFirstTest, EachProgramOpeningItFirstCompletesItAndAppliesItsSettings) {
  const std::string project = FileBytes(t.fx.ProjectDb());
  const struct {
    const char* name;
    EProgram program;
  } cases[] = {{"TallyRun", EProgram::TallyRun},
               {"TallyPrint", EProgram::TallyPrint},
               {"FabExchange", EProgram::FabExchange}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::ReleaseAll();
    std::ofstream(t.fx.ProjectDb(), std::ios::binary | std::ios::trunc) << project;
    CReadings r;
    Start(c.program, r);
    EXPECT_EQ(r.Error, "");
    EXPECT_TRUE(Completed());
    // What the other programs then read is what was saved.
    for (const EProgram later : {EProgram::TallyRun, EProgram::TallyPrint, EProgram::FabExchange})
      Start(later, r);
    EXPECT_EQ(r.Text(), Saved());
  }
  // TallyRun takes off 桁梁 alone.
  CTakeoffApp app;
  ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder()));
  CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
  CTakeoffRun run(app.Masters, app.Condition, store);
  run.RunToEnd();
  ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  std::map<std::int32_t, int> rows;
  CCtrlDBAmountData taken;
  taken.m_strFolder = t.fx.ProjectFolder();
  taken.ScanRows([&] { ++rows[taken.m_PartCode]; });
  EXPECT_EQ(rows, (std::map<std::int32_t, int>{{kGirderOnWalls, 2}}));
}

TEST_F(OlderProjectFirstTest, ReadOnlyItIsReadTheSameByEachProgramAndLeftAsItIs) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(t.fx.ProgramFolder()))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  ::chmod(t.fx.ProgramFolder().c_str(), 0777);
  ::chmod(t.fx.ProjectDb().c_str(), 0444);
  ::chmod(t.fx.ProjectFolder().c_str(), 0555);
  rbtest::LetOthersReach(t.fx.ProgramFolder());
  const std::string before = FileBytes(t.fx.ProjectDb());
  CDbConnection::ReleaseAll();
  const auto said = rbtest::RunAsBoundUser([&] {
    CReadings r;
    ::testing::internal::CaptureStderr();
    for (const EProgram p : {EProgram::TallyRun, EProgram::TallyPrint, EProgram::FabExchange})
      Start(p, r);
    const std::string told = ::testing::internal::GetCapturedStderr();
    return r.Text() + "\x1e" + told;
  });
  ::chmod(t.fx.ProjectFolder().c_str(), 0777);
  ::chmod(t.fx.ProjectDb().c_str(), 0666);
  ASSERT_TRUE(said.has_value()) << "the start-ups could not run as a bound user";
  const std::string readings = said->substr(0, said->find('\x1e'));
  const std::string told = said->substr(said->find('\x1e') + 1);
  EXPECT_EQ(readings, Saved());
  EXPECT_EQ(FileBytes(t.fx.ProjectDb()), before) << "nothing written";
  // Each program tells its reading, as it tells nothing it could not store.
  const std::string condition =
      "検索条件の部位1「桁梁」：部位マスタに廊下・ベランダが加わる前の番号として読み替えました。"
      "加わった後の番号なら「廊下」です。";
  std::size_t conditions = 0;
  for (std::size_t at = told.find(condition); at != std::string::npos;
       at = told.find(condition, at + 1))
    ++conditions;
  EXPECT_EQ(conditions, 3u) << told;  // TallyRun's start, FabExchange's start and its send
  EXPECT_NE(told.find("歩掛設定の部位「桁梁」：部位マスタに廊下・ベランダが加わる前の番号として読み"
                      "替えました。加わった後の番号なら「廊下」です。"),
            std::string::npos)
      << told;
}

}  // namespace
