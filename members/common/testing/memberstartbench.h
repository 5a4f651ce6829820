#pragma once
// Benchmark support for a member program's fixed start: the program started as the calculation
// run starts it ("<Program>.EXE 1") on a project with no members, against a process that does
// nothing ("true") started and waited for the same way in each iteration. The project is a copy
// of the program folder's template, as ProjectPicker makes one: its settings have their default
// rows, so each batch writes its one "nothing to calculate" log row, which is counted afterwards
// (a program that ended early would not have written it).
//
// Counters: "ratio" and "cpu_ratio" (program against nothing, means of wall and processor time,
// rbbench::RatioCounters), "s_program" and "s_nothing" with their processor-time twins, and the
// medians "median_s_program", "median_s_nothing" and "median_ratio", the figures to read on a
// machine that other work disturbs now and then. The aim for "median_s_program" is under 30 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/processbench.h"
#include "members/common/memberbatch.h"

namespace membertest {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                   values.end());
  const double upper = values[mid];
  if (values.size() % 2 != 0) return upper;
  return (upper + *std::max_element(values.begin(),
                                    values.begin() + static_cast<std::ptrdiff_t>(mid))) /
         2;
}

// Times the batch of the built program `built` (copied into the fixture's program folder as
// `program`.EXE) on a project with no members, against "true". Each iteration runs both once.
inline void TimeBatchWithNoMembers(benchmark::State& state, const std::string& program,
                                   const std::string& built) {
  CProjectFixture fx;
  CDbConnection::ReleaseAll();
  std::filesystem::copy_file(fx.ProgramFolder() + "/MDB/QVCONST.MDB", fx.ProjectDb(),
                             std::filesystem::copy_options::overwrite_existing);
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  if (!workFolder.StoreFolder(fx.ProjectFolder())) {
    state.SkipWithError("the work folder could not be stored");
    return;
  }
  const std::string executable = program + ".EXE";
  std::filesystem::copy_file(built, fx.ProgramFolder() + "/" + executable,
                             std::filesystem::copy_options::overwrite_existing);
  CDbConnection::ReleaseAll();

  rbbench::CTimes nothing, started;
  std::vector<double> nothingWall, programWall;
  for (auto _ : state) {
    const rbbench::CTimes nothingBefore = nothing, programBefore = started;
    if (!rbbench::RunToEnd(rbbench::TrueFolder(), "true", {}, &nothing) ||
        !rbbench::RunToEnd(fx.ProgramFolder(), executable, {"1"}, &started)) {
      state.SkipWithError("a process failed");
      return;
    }
    nothingWall.push_back(nothing.Wall - nothingBefore.Wall);
    programWall.push_back(started.Wall - programBefore.Wall);
    state.SetIterationTime(programWall.back());
  }

  // Every run of the program wrote its one row saying that there was nothing to calculate.
  const CDbValue rows = CDbConnection::Get(fx.ProjectDb())->QueryValue(
      "SELECT COUNT(*) FROM [LogData] WHERE [Document] = ?", {std::string(kMemberLogNothing)});
  CDbConnection::ReleaseAll();
  const auto* count = std::get_if<std::int64_t>(&rows);
  if (count == nullptr || *count != static_cast<std::int64_t>(state.iterations())) {
    state.SkipWithError("the batch did not write its one log row per run");
    return;
  }

  rbbench::RatioCounters(state, "ratio", "nothing", nothing, "program", started);
  const double medianNothing = Median(nothingWall), medianProgram = Median(programWall);
  state.counters["median_s_nothing"] = medianNothing;
  state.counters["median_s_program"] = medianProgram;
  state.counters["median_ratio"] = medianNothing > 0 ? medianProgram / medianNothing : 0;
}

}  // namespace membertest
