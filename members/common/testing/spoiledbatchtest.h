#pragma once
// Test support for a member program's batch run as a process on a fixture project with one
// value spoiled (as an import, an old project or a slip of the keypad can leave it): the
// program must log the member as failed with its reason, store no line that cannot be a bar,
// end by itself, and leave the other members' lines as an unspoiled run stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/batchreport.h"
#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberprocesstest.h"

namespace membertest {

// One spoiled value: the SQL that spoils the fixture project, the registration it spoils and
// the part of its reason the log row must carry.
struct CSpoiledCase {
  const char* Name;
  std::string Sql;
  int Member;  // kEveryMember: a setting every member is calculated from
  const char* Reason;
};
inline constexpr int kEveryMember = 0;
// What every member needs that cannot be read (a setting, the girder sections): the batch
// refuses before it writes anything. `Reason` is then a part of the report it sends the
// calculation run ("\t" between parts found apart), which must also name the project's file.
inline constexpr int kRefused = -1;

// The bytes of the project's database and of a write-ahead log beside it.
inline std::string ProjectBytes(const std::string& projectDb) {
  std::string bytes;
  for (const std::string& path : {projectDb, projectDb + "-wal", projectDb + "-journal"}) {
    std::ifstream in(path, std::ios::binary);
    bytes += path + ":" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
  }
  return bytes;
}

// "[ProcData]" rows without their numbers whose `column` ("[Mark]", "[Group]") is not `value`,
// in number order.
inline std::vector<std::string> LinesOtherThan(const std::string& projectFolder,
                                               const std::string& column, const std::string& value) {
  std::vector<std::string> out;
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  rs.SetFilter(column + " <> ?", {value});
  rs.m_strSort = "[RcdNo]";
  rs.ScanRows([&] {
    const std::string row = ProcDataRowText(rs);
    out.push_back(row.substr(row.find(' ') + 1));
  });
  return out;
}

// Rows no bar can be: a count or total length of 0 or less, or of 1,000 m or more.
inline std::vector<std::string> ImpossibleLines(const std::string& projectFolder) {
  std::vector<std::string> out;
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  rs.SetFilter("[SumPiece] <= 0 OR [Piece] < 0 OR [TotalLength] <= 0 OR "
               "[TotalLength] >= 1000000 OR [SizeCode] = -1 OR [MatrialCode] = -1");
  rs.ScanRows([&] { out.push_back(ProcDataRowText(rs)); });
  return out;
}

// Makes the fixture's project the work folder, fills it by `write` and applies `sql` when given.
inline void FillProject(CProjectFixture& fx,
                        const std::function<void(const std::string& projectFolder)>& write,
                        const std::string& sql) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  write(fx.ProjectFolder());
  if (!sql.empty()) CDbConnection::Get(fx.ProjectDb())->Exec(sql);
}

// Runs `program` ("FootingLayout.EXE", built at `built`) with "1" on the fixture's project, made
// the work folder and filled by `write`, with `sql` applied first when given.
inline void RunOnFilledProject(CProjectFixture& fx, const std::string& built,
                               const std::string& program,
                               const std::function<void(const std::string& projectFolder)>& write,
                               const std::string& sql) {
  FillProject(fx, write, sql);
  RunProgram(fx.ProgramFolder(), built, program, {"1"});
}

// `program` run with `args` on the fixture's project leaves its file byte for byte as it was (no
// line, no log row) and, when `reason` is given, ends with a failure and reports the refusal,
// naming `reason` and the file; without it, it reports no refusal.
inline void ExpectProjectKept(CProjectFixture& fx, const std::string& built,
                              const std::string& program, const std::vector<std::string>& args,
                              const char* reason) {
  CDbConnection::ReleaseAll();
  const std::string before = ProjectBytes(fx.ProjectDb());
  const CReportedRun run = RunProgramReporting(fx.ProgramFolder(), built, program, args);
  CDbConnection::ReleaseAll();
  EXPECT_TRUE(ProjectBytes(fx.ProjectDb()) == before) << "the project was written";
  const std::optional<CBatchStopReport> report = ParseBatchStopReport(run.Report);
  if (reason == nullptr) {
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_TRUE(!report || report->Stop == EWriteStop::None) << run.Report;
    return;
  }
  EXPECT_NE(run.ExitStatus, 0);
  ASSERT_TRUE(report.has_value()) << run.Report;
  EXPECT_EQ(report->Stop, EWriteStop::Refused);
  // Each part of `reason` ("\t" between them) and the file.
  std::string parts = std::string(reason) + "\t" + fx.ProjectDb();
  for (std::size_t at = 0, end; at <= parts.size(); at = end + 1) {
    end = std::min(parts.find('\t', at), parts.size());
    EXPECT_NE(report->Reason.find(parts.substr(at, end - at)), std::string::npos)
        << parts.substr(at, end - at) << " in " << report->Reason;
  }
}

// The program's check (kBatchCheckSwitch), which the calculation run asks before it empties
// anything, refuses as its batch would (`reason`; none: it does not refuse), and writes nothing.
inline void ExpectCheck(CProjectFixture& fx, const std::string& built, const std::string& program,
                        const char* reason) {
  SCOPED_TRACE("check");
  ExpectProjectKept(fx, built, program, {"1", kBatchCheckSwitch}, reason);
}

// The batch refuses (kRefused): the project's file is left byte for byte as it was (no line, no
// log row), the program ends with a failure and reports the refusal, naming `reason` and the file.
// Its check refuses the same.
inline void ExpectRefused(CProjectFixture& fx, const std::string& built,
                          const std::string& program, const char* reason) {
  ExpectCheck(fx, built, program, reason);
  ExpectProjectKept(fx, built, program, {"1"}, reason);
}

// Runs `program` ("FootingLayout.EXE", built at `built`) with "1" on a fresh fixture project that
// `write` fills, first unspoiled, then once per case with the case's SQL applied. A member's
// lines are those whose `column` ("[Mark]" or "[Group]") holds `valueOf`(its number): the spoiled
// run stores none of them and every other line as the unspoiled run does. A case of
// kEveryMember (a spoiled setting) stores no line at all and fails every member with its reason;
// one of kRefused leaves the project as it was (ExpectRefused).
inline void ExpectSpoiledMembersFail(
    const std::string& built, const std::string& program,
    const std::function<void(const std::string& projectFolder)>& write, const std::string& column,
    const std::function<std::string(int member)>& valueOf, const std::vector<CSpoiledCase>& cases) {
  // Every case is checked first (ExpectCheck): only what refuses the batch refuses the check.
  CProjectFixture clean;
  FillProject(clean, write, {});
  ExpectCheck(clean, built, program, nullptr);
  RunProgram(clean.ProgramFolder(), built, program, {"1"});
  ASSERT_TRUE(ImpossibleLines(clean.ProjectFolder()).empty());

  for (const CSpoiledCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CProjectFixture fx;
    FillProject(fx, write, c.Sql);
    if (c.Member == kRefused) {
      ExpectRefused(fx, built, program, c.Reason);
      continue;
    }
    ExpectCheck(fx, built, program, nullptr);
    const auto start = std::chrono::steady_clock::now();
    RunProgram(fx.ProgramFolder(), built, program, {"1"});
    // Under a loaded machine a batch of these few members takes well below a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(ImpossibleLines(fx.ProjectFolder()), std::vector<std::string>{});
    const std::string log = LogDataText(CDbConnection::Get(fx.ProjectDb()));
    if (c.Member == kEveryMember) {
      // No member is calculated: no line at all, and every member's row names the setting.
      int rows = 0;
      CCtrlDBProcData lines;
      lines.m_strFolder = fx.ProjectFolder();
      lines.ScanRows([&] { ++rows; });
      EXPECT_EQ(rows, 0) << "lines were stored from the spoiled setting";
      EXPECT_EQ(log.find("計算終了["), std::string::npos) << log;
      int failedRows = 0;
      for (std::size_t at = log.find("計算失敗["); at != std::string::npos;
           at = log.find("計算失敗[", at + 1), ++failedRows)
        EXPECT_NE(log.substr(at, log.find('\n', at) - at).find(c.Reason), std::string::npos)
            << log;
      EXPECT_GT(failedRows, 0) << log;
      continue;
    }
    const std::string value = valueOf(c.Member);
    const std::vector<std::string> others = LinesOtherThan(clean.ProjectFolder(), column, value);
    EXPECT_FALSE(others.empty());
    EXPECT_EQ(LinesOtherThan(fx.ProjectFolder(), column, value), others);
    {
      CCtrlDBProcData rs;
      rs.m_strFolder = fx.ProjectFolder();
      rs.SetFilter(column + " = ?", {value});
      int rows = 0;
      rs.ScanRows([&] { ++rows; });
      EXPECT_EQ(rows, 0) << "lines of the spoiled member were stored";
    }
    const std::string failed = "計算失敗[" + std::to_string(c.Member) + "] ";
    const auto at = log.find(failed);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string row = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(row.find(c.Reason), std::string::npos) << row;
  }
}

// A value the layout does not use, spoiled: `Base` sets up the section the value goes unused in
// (empty: the fixture as it is), `Unused` spoils the value.
struct CUnusedCase {
  const char* Name;
  std::string Base;
  std::string Unused;
};

// Runs `program` with "1" on fresh fixture projects that `write` fills, per case once with the
// case's `Base` and once with `Unused` as well: the spoiled value fails no member, and the lines
// are those of the run without it.
inline void ExpectUnusedValuesPassedOver(
    const std::string& built, const std::string& program,
    const std::function<void(const std::string& projectFolder)>& write,
    const std::vector<CUnusedCase>& cases) {
  auto runOn = [&](CProjectFixture& fx, const std::string& sql) {
    RunOnFilledProject(fx, built, program, write, sql);
  };
  for (const CUnusedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CProjectFixture base, spoiled;
    runOn(base, c.Base);
    runOn(spoiled, c.Base + (c.Base.empty() ? "" : "; ") + c.Unused);
    const std::string log = LogDataText(CDbConnection::Get(spoiled.ProjectDb()));
    EXPECT_EQ(log.find("計算失敗["), std::string::npos) << log;
    const std::vector<std::string> lines = LinesOtherThan(base.ProjectFolder(), "[RcdNo]", "-1");
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(LinesOtherThan(spoiled.ProjectFolder(), "[RcdNo]", "-1"), lines);
  }
}

}  // namespace membertest
