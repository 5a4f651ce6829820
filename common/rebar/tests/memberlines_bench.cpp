// Finding the units of a batch that replaces its members' stored lines (FindMemberUnits): 20,000
// members of one key (registrations copied and not yet moved), each with three stored lines,
// against 10,000 pairs of members sharing a key (20,000 members, as many lines). Both should
// cost about the same: the members of one key are weighed once per line, not one by one. And
// 20,000 members of one program whose lines their saves' records name.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/testing/dbfixture.h"
#include "common/rebar/memberlines.h"

namespace {

constexpr std::int32_t kMembers = 20000;
constexpr std::int32_t kKind = 1001;

// `keys` distinct keys over kMembers members (member n has key n % keys), three lines each.
void BM_FindMemberUnits(benchmark::State& state) {
  const auto distinct = static_cast<std::int32_t>(state.range(0));
  CProjectFixture fx;
  auto db = CDbConnection::Get(fx.ProjectDb());
  std::map<std::int32_t, CMemberLinesKey> keys;
  std::vector<std::int32_t> chosen;
  for (std::int32_t n = 1; n <= kMembers; ++n) {
    keys[n] = {{kKind}, "X1", {"P" + std::to_string(n % distinct)}, 1};
    chosen.push_back(n);
  }
  db->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
           "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex], [Group], [Mark], "
           "[PartName]) SELECT x, ?, 1, 'X1', 'P' || ((x / 3) % ?), '主筋' FROM n",
           {std::int64_t{kMembers * 3}, std::int64_t{kKind}, std::int64_t{distinct}});
  std::size_t units = 0;
  for (auto _ : state) units = FindMemberUnits(*db, keys, chosen).Units.size();
  state.counters["members"] = kMembers;
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_FindMemberUnits)
    ->ArgName("keys")
    ->Arg(1)
    ->Arg(kMembers / 2)
    ->Unit(benchmark::kMillisecond);

// The same members of one program, each with its three lines named by its save's record: the
// finder reads the program's records and checks the lines each names are of its program's kinds.
void BM_FindRecordedMemberUnits(benchmark::State& state) {
  CProjectFixture fx;
  auto db = CDbConnection::Get(fx.ProjectDb());
  std::map<std::int32_t, CMemberLinesKey> keys;
  std::vector<std::int32_t> chosen;
  for (std::int32_t n = 1; n <= kMembers; ++n) {
    keys[n] = {{kKind}, "X1", {"P" + std::to_string(n)}, 1, {}, EMemberProgram::Footing};
    chosen.push_back(n);
  }
  db->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
           "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex], [Group], [Mark], "
           "[PartName]) SELECT x, ?, 1, 'X1', 'P' || ((x + 2) / 3), '主筋' FROM n",
           {std::int64_t{kMembers * 3}, std::int64_t{kKind}});
  db->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
           "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
           "[LastRcdNo], [FirstRow], [LastRow]) SELECT 0, x, 'P' || x, 3 * x - 2, 3 * x, "
           "3 * x - 2, 3 * x FROM n",
           {std::int64_t{kMembers}});
  std::size_t units = 0;
  for (auto _ : state) units = FindMemberUnits(*db, keys, chosen).Units.size();
  state.counters["members"] = kMembers;
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_FindRecordedMemberUnits)->Unit(benchmark::kMillisecond);

}  // namespace
