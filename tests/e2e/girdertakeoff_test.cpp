// The girder program's batch run feeding the take-off: "BeamLayout.EXE 1" writes the lines of the
// girder fixture project into "[ProcData]" as a separate process, the take-off engine turns them
// into "[AmountResult]" rows, and every row's weight is checked against the unit masses of the
// deformed-bar standard (total length x count x kg/m), worked out here in exact integers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/process.h"
#include "common/db/testing/girderproject.h"
#include "takeoff/takeoffmasters.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace girdertest;

// Unit masses of the "D" series in g/m (size codes 1000..1011: D10..D51), as the deformed-bar
// standard lists them. Kept here rather than read from the masters so the masters are checked
// too.
const std::map<std::int32_t, std::int64_t> kGramsPerMetre = {
    {1000, 560},  {1001, 995},  {1002, 1560}, {1003, 2250}, {1004, 3040},  {1005, 3980},
    {1006, 5040}, {1007, 6230}, {1008, 7510}, {1009, 8950}, {1010, 10500}, {1011, 15900}};

// x / d rounded half to even (x >= 0, d > 0).
std::int64_t DivHalfEven(std::int64_t x, std::int64_t d) {
  const std::int64_t q = x / d, r = x % d;
  if (2 * r > d || (2 * r == d && (q % 2) != 0)) return q + 1;
  return q;
}

// The unit of the third significant digit of x (x > 0).
std::int64_t ThirdDigitUnit(std::int64_t x) {
  std::int64_t unit = 1;
  while (x / unit >= 1000) unit *= 10;
  return unit;
}

// The weight the take-off documents for a row, in whole kg: the piece mass rounded to three
// significant digits, times the count, rounded half to even. Masses in mg (g/m x mm) are exact.
std::int64_t ExpectedKg(std::int64_t gramsPerMetre, std::int64_t length, std::int64_t count) {
  const std::int64_t pieceMg = gramsPerMetre * length;
  const std::int64_t unit = ThirdDigitUnit(pieceMg);
  const std::int64_t roundedMg = DivHalfEven(pieceMg, unit) * unit;
  return DivHalfEven(roundedMg * count, 1000000);
}

class GirderTakeoffTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  // "BeamLayout.EXE 1" in the fixture's program folder, waited for (at most a minute).
  void RunBeamLayout() {
    std::filesystem::copy_file(RB_BEAMLAYOUT, fx.ProgramFolder() + "/BeamLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    CDbConnection::ReleaseAll();
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "BeamLayout.EXE", {"1"}, &error);
    ASSERT_NE(child.pid, 0) << "start failed, errno " << error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
  }
};

TEST_F(GirderTakeoffTest, WeightsOfTheGirderLinesAgreeWithTheUnitMasses) {
  InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
  WriteGirderProject(fx.ProjectFolder());
  ASSERT_NO_FATAL_FAILURE(RunBeamLayout());

  // What the girder program wrote: bar length x count per size, and the exact mass in mg.
  std::map<std::int32_t, std::int64_t> lineLength;  // size code -> mm x pieces
  std::int64_t exactMg = 0;
  int lines = 0;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (; !rs.IsEOF(); rs.MoveNext(), ++lines) {
      ASSERT_TRUE(kGramsPerMetre.count(rs.m_SizeCode)) << "line " << rs.m_RcdNo;
      lineLength[rs.m_SizeCode] += std::int64_t{rs.m_TotalLength} * rs.m_SumPiece;
      exactMg += kGramsPerMetre.at(rs.m_SizeCode) * rs.m_TotalLength * rs.m_SumPiece;
    }
  }
  ASSERT_GT(lines, 0) << "the girder program wrote no lines";

  CTakeoffMasters masters;
  LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder(), {}, dbtest::NoFault());
  for (const auto& [code, grams] : kGramsPerMetre)
    EXPECT_DOUBLE_EQ(masters.GetWeightPerMeter(code) * 1000.0, static_cast<double>(grams))
        << "size " << code;
  CSearchCondition condition;
  InitSearchCondition(&condition);
  CTakeoffDbStore store(fx.ProgramFolder(), fx.ProjectFolder());
  CTakeoffRun run(masters, condition, store);
  run.RunToEnd();
  ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  ASSERT_EQ(run.State(), CTakeoffRun::kDone);

  // Every row weighs what its length, count and size give; together they hold every bar.
  std::map<std::int32_t, std::int64_t> rowLength;
  std::int64_t sumKg = 0, boundMg = 0;
  int rows = 0;
  {
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      ++rows;
      EXPECT_EQ(rs.m_RcdNo, rows);
      ASSERT_TRUE(kGramsPerMetre.count(rs.m_SizeCode)) << "row " << rs.m_RcdNo;
      const std::int64_t grams = kGramsPerMetre.at(rs.m_SizeCode);
      EXPECT_EQ(rs.m_RealWeight, ExpectedKg(grams, rs.m_TotalLength, rs.m_SumPiece))
          << "row " << rs.m_RcdNo << ": size " << rs.m_SizeCode << ", " << rs.m_TotalLength
          << " mm x " << rs.m_SumPiece;
      rowLength[rs.m_SizeCode] += std::int64_t{rs.m_TotalLength} * rs.m_SumPiece;
      sumKg += rs.m_RealWeight;
      // A row's weight lies within half a kg plus half a third-digit unit per piece of exact.
      boundMg += 500000 + rs.m_SumPiece * ThirdDigitUnit(grams * rs.m_TotalLength) / 2;
    }
  }
  EXPECT_EQ(rowLength, lineLength) << "bars of the girder lines are missing from the results";
  EXPECT_LE(std::llabs(sumKg * 1000000 - exactMg), boundMg)
      << "sum " << sumKg << " kg, exact " << exactMg / 1e6 << " kg";

  // No line was turned away by the take-off.
  {
    auto conn = CDbConnection::Get(fx.ProjectDb());
    auto& st = conn->Prepare(
        "SELECT [StatusCode], [Document] FROM [LogData] WHERE [Movement] = ? ORDER BY [LogNo]");
    st.Bind(1, std::int64_t{kLogMoveTakeOff});
    while (st.Step())
      EXPECT_NE(st.ColumnInt(0), kLogStatusError) << st.ColumnText(1);
    st.Reset();
  }

  std::cout << "[ girder take-off ] " << lines << " lines -> " << rows << " rows, " << sumKg
            << " kg (exact " << exactMg / 1e6 << " kg, bound " << boundMg / 1e6 << " kg)\n";
}

}  // namespace
