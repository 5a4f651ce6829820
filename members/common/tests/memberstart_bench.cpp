// The fixed start of every member program's batch: each program started as the calculation run
// starts it on a project with no members, against a process that does nothing
// (members/common/testing/memberstartbench.h). One benchmark a program,
// "BM_BatchWithNoMembersAgainstNothing/<Program>"; the programs are built into
// RB_MEMBER_PROGRAM_DIR.
#include <benchmark/benchmark.h>

#include <string>

#include "members/common/testing/memberstartbench.h"

namespace {

// The member programs, as the calculation run names them.
constexpr const char* kMemberPrograms[] = {
    "BeamLayout",     // girders
    "ColumnLayout",   // columns
    "FootingLayout",  // footings
    "PierLayout",     // footing columns
    "DeckLayout",     // slabs
    "PanelLayout",    // walls
};

const bool kRegistered = [] {
  for (const char* program : kMemberPrograms)
    benchmark::RegisterBenchmark(
        (std::string("BM_BatchWithNoMembersAgainstNothing/") + program).c_str(),
        [program](benchmark::State& state) {
          membertest::TimeBatchWithNoMembers(
              state, program, std::string(RB_MEMBER_PROGRAM_DIR) + "/" + program + ".EXE");
        })
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
