#include "common/db/memberkinds.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The girder kinds by a span's girder kind 0..3, then the variants of run kinds 4..8, each with
// the girder kind it varies.
struct CGirderRunKind {
  std::int32_t Code;
  const char* Name;
  int GirderKind;
};
constexpr CGirderRunKind kGirderRuns[kGirderRunKinds] = {
    {1005, "基礎梁", 0},   {1006, "基礎小梁", 1}, {1007, "梁", 2},
    {1008, "小梁", 3},     {1605, "桁基礎梁", 0}, {1607, "桁梁", 2},
    {1705, "妻基礎梁", 0}, {1706, "妻梁", 2},     {1707, "スパン梁", 2},
};
constexpr int kGirderRunOther = 2;                // the run kind of an unknown "[PartIndex]": 梁
constexpr std::int32_t kGirderThreadedStep = 900;  // threaded main bars: girder kind + 900
constexpr std::int32_t kGirderExtraStep = 1000;    // extra-thickness bars: girder kind + 1000

// The slab kinds by section type 0..5: the whole section's, and its upper and lower bars' when
// they are booked apart (the same kind for a type without kinds of its own for them).
struct CSlabTypeKinds {
  CMemberKind Whole, Upper, Lower;
};
const std::vector<CSlabTypeKinds>& SlabTypes() {
  static const std::vector<CSlabTypeKinds> kTypes = [] {
    // A corridor's and a balcony's kinds, their upper and lower bars' too, count in 床版: the
    // weight lists keep one column per slab kind of a column of its own.
    const CMemberKind slab{kSlabKind, "床版", kSlabKind}, base{1002, "礎版", 1002},
        cantilever{1010, "片持スラブ", 1010}, corridor{1302, "廊下", kSlabKind},
        balcony{1301, "ベランダ", kSlabKind};
    return std::vector<CSlabTypeKinds>{
        {slab, slab, slab},
        {base, base, base},
        {slab, slab, slab},
        {corridor, {1305, "廊下上筋", kSlabKind}, {1306, "廊下下筋", kSlabKind}},
        {balcony, {1303, "ベランダ上筋", kSlabKind}, {1304, "ベランダ下筋", kSlabKind}},
        {cantilever, cantilever, cantilever},
    };
  }();
  return kTypes;
}

const CGirderRunKind* GirderRunOf(std::int32_t kind) {
  for (const CGirderRunKind& k : kGirderRuns)
    if (k.Code == kind) return &k;
  return nullptr;
}

// The kinds of every program, each code once, in code order.
std::vector<CMemberKind> Declared(EMemberProgram program) {
  std::vector<CMemberKind> kinds;
  auto add = [&](const CMemberKind& kind) {
    for (const CMemberKind& k : kinds)
      if (k.Code == kind.Code) return;
    kinds.push_back(kind);
  };
  switch (program) {
    case EMemberProgram::Footing: add({kFootingKind, "基礎", kFootingKind}); break;
    case EMemberProgram::Pedestal: add({kPedestalKind, "基礎柱", kPedestalKind}); break;
    case EMemberProgram::Column:
      add({kColumnKind, "柱", kColumnKind});
      // The threaded bars have a column of their own in the weight lists.
      add({kColumnThreadedKind, "柱(ネジ)", kColumnThreadedKind});
      break;
    case EMemberProgram::Girder:
      // Every run kind has a column of its own; threaded and extra-thickness bars count in
      // their girder kind's.
      for (const CGirderRunKind& k : kGirderRuns) add({k.Code, k.Name, k.Code});
      for (int g = 0; g < kGirderKinds; ++g) {
        const std::string name = kGirderRuns[g].Name;
        add({GirderThreadedKind(g), name + "(ネジ)", GirderKind(g)});
        add({GirderExtraKind(g), "増打" + name, GirderKind(g)});
      }
      break;
    case EMemberProgram::Slab:
      for (const CSlabTypeKinds& t : SlabTypes()) {
        add(t.Whole);
        add(t.Upper);
        add(t.Lower);
      }
      break;
    case EMemberProgram::Wall: add({kWallKind, "壁", kWallKind}); break;
  }
  std::sort(kinds.begin(), kinds.end(),
            [](const CMemberKind& a, const CMemberKind& b) { return a.Code < b.Code; });
  return kinds;
}

}  // namespace

const std::vector<CMemberKind>& ProgramKinds(EMemberProgram program) {
  static const std::array<std::vector<CMemberKind>, kMemberPrograms> kKinds = [] {
    std::array<std::vector<CMemberKind>, kMemberPrograms> kinds;
    for (int p = 0; p < kMemberPrograms; ++p) kinds[p] = Declared(static_cast<EMemberProgram>(p));
    return kinds;
  }();
  return kKinds[static_cast<int>(program)];
}

const std::vector<std::int32_t>& ProgramLineKinds(EMemberProgram program) {
  static const std::array<std::vector<std::int32_t>, kMemberPrograms> kCodes = [] {
    std::array<std::vector<std::int32_t>, kMemberPrograms> codes;
    for (int p = 0; p < kMemberPrograms; ++p)
      for (const CMemberKind& k : ProgramKinds(static_cast<EMemberProgram>(p)))
        codes[p].push_back(k.Code);
    return codes;
  }();
  return kCodes[static_cast<int>(program)];
}

std::optional<EMemberProgram> ProgramOfKind(std::int32_t kind) {
  for (int p = 0; p < kMemberPrograms; ++p) {
    const std::vector<std::int32_t>& own = ProgramLineKinds(static_cast<EMemberProgram>(p));
    if (std::find(own.begin(), own.end(), kind) != own.end()) return static_cast<EMemberProgram>(p);
  }
  return std::nullopt;
}

std::vector<std::int32_t> MemberLineKinds(EMemberProgram program, std::int32_t bookedAs) {
  std::vector<std::int32_t> kinds = ProgramLineKinds(program);
  if (std::find(kinds.begin(), kinds.end(), bookedAs) == kinds.end()) kinds.push_back(bookedAs);
  return kinds;
}

std::int32_t GirderKind(int girderKind) { return kGirderRuns[girderKind].Code; }

std::int32_t GirderThreadedKind(int girderKind) {
  return GirderKind(girderKind) + kGirderThreadedStep;
}

std::int32_t GirderExtraKind(int girderKind) { return GirderKind(girderKind) + kGirderExtraStep; }

std::int32_t GirderRunKind(int partIndex) {
  return kGirderRuns[partIndex >= 0 && partIndex < kGirderRunKinds ? partIndex : kGirderRunOther]
      .Code;
}

std::int32_t GirderRunLineKind(int partIndex, std::int32_t kind) {
  const CGirderRunKind* run = GirderRunOf(kind);
  const bool girderKind = run && run - kGirderRuns < kGirderKinds;
  if (girderKind && partIndex >= kGirderKinds && partIndex < kGirderRunKinds)
    return kGirderRuns[partIndex].Code;
  return kind;
}

std::optional<std::int32_t> GirderThreadedOf(std::int32_t kind) {
  if (const CGirderRunKind* run = GirderRunOf(kind)) return GirderThreadedKind(run->GirderKind);
  return std::nullopt;
}

bool IsThreadedKind(std::int32_t kind) {
  return kind >= kFirstThreadedKind && kind <= kLastThreadedKind;
}

std::int32_t SlabKind(std::int32_t sectionType, bool upperBars, bool split) {
  const std::vector<CSlabTypeKinds>& types = SlabTypes();
  const CSlabTypeKinds& t =
      types[sectionType >= 0 && static_cast<std::size_t>(sectionType) < types.size() ? sectionType
                                                                                      : 0];
  return (split ? (upperBars ? t.Upper : t.Lower) : t.Whole).Code;
}

const std::vector<std::int32_t>& InsertedMasterKinds() {
  static const std::vector<std::int32_t> kKinds = [] {
    std::set<std::int32_t> codes;
    for (const std::int32_t type : {3, 4})
      for (const CMemberKind& kind :
           {SlabTypes()[type].Whole, SlabTypes()[type].Upper, SlabTypes()[type].Lower})
        codes.insert(kind.Code);
    return std::vector<std::int32_t>(codes.begin(), codes.end());
  }();
  return kKinds;
}

std::string KindListSql(const std::set<std::int32_t>& kinds) {
  std::string in;
  for (const std::int32_t code : kinds) in += (in.empty() ? "" : ", ") + std::to_string(code);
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

std::int32_t ProgramFamily(EMemberProgram program) {
  return KindFamily(ProgramLineKinds(program).front());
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
