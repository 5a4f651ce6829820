#include "common/db/memberkinds.h"

#include <algorithm>
#include <iterator>

const std::vector<std::int32_t>& ProgramLineKinds(EMemberProgram program) {
  static const std::vector<std::int32_t> kKinds[kMemberPrograms] = {
      {1001},        // 基礎
      {1003},        // 基礎柱
      {1004, 1904},  // 柱, 柱(ネジ)
      // 梁: by girder kind (1005..1008, and the variants 1605..1707 of the other girder kinds),
      // the threaded main bars (+900, the variants' as 1905 and 1907) and the extra-thickness
      // bars (2005..2008).
      {1005, 1006, 1007, 1008, 1605, 1607, 1705, 1706, 1707, 1905, 1906, 1907, 1908, 2005, 2006,
       2007, 2008},
      // 床版: 礎版 (type 1), 床版 (0 and 2), 片持スラブ (5), types 3 and 4 whole and split into
      // upper and lower bars.
      {1002, 1009, 1010, 1301, 1302, 1303, 1304, 1305, 1306},
      {1011},  // 壁
  };
  return kKinds[static_cast<int>(program)];
}

std::vector<std::int32_t> MemberLineKinds(EMemberProgram program, std::int32_t bookedAs) {
  std::vector<std::int32_t> kinds = ProgramLineKinds(program);
  if (std::find(kinds.begin(), kinds.end(), bookedAs) == kinds.end()) kinds.push_back(bookedAs);
  return kinds;
}

std::string KindListSql(const std::set<std::int32_t>& codes) {
  std::string in;
  for (const std::int32_t code : codes) in += (in.empty() ? "" : ", ") + std::to_string(code);
  return in;
}

namespace {

struct CFamily {
  std::int32_t Family;
  std::vector<std::int32_t> Kinds;  // ascending
};

// The families of more than one kind: the programs' whose members claim lines under several.
const std::vector<CFamily>& Families() {
  static const std::vector<CFamily> kFamilies = [] {
    std::vector<CFamily> families;
    for (int p = 0; p < kMemberPrograms; ++p) {
      std::vector<std::int32_t> kinds = ProgramLineKinds(static_cast<EMemberProgram>(p));
      if (kinds.size() < 2) continue;
      std::sort(kinds.begin(), kinds.end());
      families.push_back({kinds.front(), std::move(kinds)});
    }
    // By family, largest first: the order the index's expression was made in.
    std::sort(families.begin(), families.end(),
              [](const CFamily& a, const CFamily& b) { return a.Family > b.Family; });
    return families;
  }();
  return kFamilies;
}

}  // namespace

std::int32_t KindFamily(std::int32_t partCode) {
  for (const CFamily& f : Families())
    if (std::find(f.Kinds.begin(), f.Kinds.end(), partCode) != f.Kinds.end()) return f.Family;
  return partCode;
}

const std::string& KindFamilySql() {
  // Comparisons, not IN lists: SQLite builds an IN list's lookup table anew for every line
  // whose index entry it makes, which cost more than the index it keeps.
  static const std::string kSql = [] {
    // The kinds of the programs that book a member's lines under one kind come first: their
    // lines (most of a project's) then take one to three comparisons, not every family's.
    std::string sql = "(CASE";
    std::string alone;
    for (int p = 0; p < kMemberPrograms; ++p) {
      const std::vector<std::int32_t>& kinds = ProgramLineKinds(static_cast<EMemberProgram>(p));
      if (kinds.size() != 1 || KindFamily(kinds.front()) != kinds.front()) continue;
      alone += (alone.empty() ? " WHEN " : " OR ") + std::string("[PartCode] = ") +
               std::to_string(kinds.front());
    }
    if (!alone.empty()) sql += alone + " THEN [PartCode]";
    for (const CFamily& f : Families()) {
      const std::vector<std::int32_t>& kinds = f.Kinds;
      std::string when;
      for (std::size_t i = 0; i < kinds.size();) {
        std::size_t j = i;
        while (j + 1 < kinds.size() && kinds[j + 1] == kinds[j] + 1) ++j;
        when += when.empty() ? " WHEN " : " OR ";
        when += j == i ? "[PartCode] = " + std::to_string(kinds[i])
                       : "[PartCode] BETWEEN " + std::to_string(kinds[i]) + " AND " +
                             std::to_string(kinds[j]);
        i = j + 1;
      }
      sql += when + " THEN " + std::to_string(f.Family);
    }
    return sql + " ELSE [PartCode] END)";
  }();
  return kSql;
}
