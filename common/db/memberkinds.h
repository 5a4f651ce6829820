#pragma once
// The member kinds ("[PartCode]" of "[ProcData]") under which each member program's engine books
// a member's lines: the one home of that fact. A member's key (`CMemberLinesKey::PartCodes`),
// the calculation run's emptying by program, the kind families, the lines' index and the rows
// of the member-kind master ("[PartInfo]" of "CTRLMAIN.mdb") the suite ships and adds to an
// older master are all derived from it, and the engines take their codes from the functions
// and constants below.
//
// Every kind an engine can write, whatever the member's section type or its run's options, is
// its program's (`ProgramKinds`, their codes `ProgramLineKinds`): the footing program's
// kFootingKind, the footing-column program's kPedestalKind, the column program's kColumnKind
// and its threaded bars' kColumnThreadedKind, the girder program's kinds by girder kind with
// their variant, threaded and extra-thickness codes (`GirderKind` and the functions beside it),
// the slab program's `SlabKind` over every section type, split or not, and the wall program's
// kWallKind. The extension settings of an interactive run may book a range of members under any
// kind of the member-kind master instead ("仕訳"); that kind is a member's own
// (`MemberLineKinds`), not its program's.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The member programs, in the order of the calculation run's steps.
enum class EMemberProgram { Footing, Pedestal, Column, Girder, Slab, Wall };
inline constexpr int kMemberPrograms = 6;

// A kind a member program writes, as the member-kind master holds it: the name the lists show
// ("[PartName]") and the kind whose weight column and rows its weight counts in ("[SameCode]").
// A kind that is its own SameCode has a column of its own in the weight lists ("[MasterFlag]"
// 1); the others count in their SameCode's.
struct CMemberKind {
  std::int32_t Code = 0;
  std::string Name;
  std::int32_t SameCode = 0;
  bool operator==(const CMemberKind&) const = default;
};

// The kinds of a program, and their codes.
const std::vector<CMemberKind>& ProgramKinds(EMemberProgram program);
const std::vector<std::int32_t>& ProgramLineKinds(EMemberProgram program);
// The program whose engine writes `kind` (one of its ProgramLineKinds); none for a kind no
// program writes, such as one the extension settings' "仕訳" book a member under.
std::optional<EMemberProgram> ProgramOfKind(std::int32_t kind);
// The kinds a member's key claims lines under: every kind of its program (a member whose section
// type, threaded bars or options changed still owns its lines of the kinds it wrote before), and
// `bookedAs`, the kind its run books it under, when that is none of them.
std::vector<std::int32_t> MemberLineKinds(EMemberProgram program, std::int32_t bookedAs);

inline constexpr std::int32_t kFootingKind = 1001;         // 基礎
inline constexpr std::int32_t kPedestalKind = 1003;        // 基礎柱
inline constexpr std::int32_t kColumnKind = 1004;          // 柱
inline constexpr std::int32_t kColumnThreadedKind = 1904;  // 柱(ネジ): a column's threaded bars
inline constexpr std::int32_t kWallKind = 1011;            // 壁

// The girder program's kinds. A span of girder kind 0..3 (基礎梁, 基礎小梁, 梁, 小梁) books its
// bars under `GirderKind`, its threaded main bars under `GirderThreadedKind` and its
// extra-thickness bars under `GirderExtraKind`. A run's "[PartIndex]" 0..8 is its kind
// (`GirderRunKind`): 0..3 the girder kinds, 4..8 the variants 桁基礎梁, 桁梁, 妻基礎梁, 妻梁 and
// スパン梁, each the variant of one girder kind; a variant run books the bars of every girder
// kind under itself (`GirderRunLineKind`).
inline constexpr int kGirderKinds = 4;
inline constexpr int kGirderRunKinds = 9;
// Of girder kind 0..3.
std::int32_t GirderKind(int girderKind);
std::int32_t GirderThreadedKind(int girderKind);
std::int32_t GirderExtraKind(int girderKind);
// The kind of a run's "[PartIndex]"; 梁 for an index outside 0..8.
std::int32_t GirderRunKind(int partIndex);
// The kind a run of "[PartIndex]" `partIndex` books a line of girder kind code `kind` (one of
// GirderKind's) under: the run's variant for a variant run, `kind` otherwise; any other `kind`
// stays as it is.
std::int32_t GirderRunLineKind(int partIndex, std::int32_t kind);
// The threaded kind of a line booked under a girder kind or a variant: that of its girder kind;
// none for any other kind.
std::optional<std::int32_t> GirderThreadedOf(std::int32_t kind);
// Whether `kind` is a threaded-bar kind (ネジ筋): a code of kFirstThreadedKind..kLastThreadedKind,
// whatever writes it. The programs' threaded kinds (kColumnThreadedKind, GirderThreadedKind) are
// among them. The take-off export's screw filter and the cut list's threaded-bar choice take
// these kinds.
inline constexpr std::int32_t kFirstThreadedKind = 1901;
inline constexpr std::int32_t kLastThreadedKind = 1999;
bool IsThreadedKind(std::int32_t kind);

// The slab program's kind of a section type (0 and 2 床版, 1 礎版, 3 廊下, 4 ベランダ, 5 片持スラブ;
// any other 床版), of its upper or lower bars when they are booked apart (`split`, "上下筋の仕訳":
// types 3 and 4 have kinds of their own for them, the other types keep their one kind).
std::int32_t SlabKind(std::int32_t sectionType, bool upperBars, bool split);
inline constexpr std::int32_t kSlabKind = 1009;  // 床版

// The kinds of section types 3 and 4 (廊下 and ベランダ, with their upper and lower bars:
// 1301..1306), in code order. A member-kind master made before the slab program wrote them lacks
// them, and the completed master holds them between the kinds it held (above 1014, below 1605):
// every kind from 1605 up stands six positions later in it.
const std::vector<std::int32_t>& InsertedMasterKinds();

// The codes as the text of an SQL IN list ("1005, 1006, 1905"), in ascending order; empty for
// none.
std::string KindListSql(const std::set<std::int32_t>& kinds);

// The kind family of a "[ProcData]" line: a program's kinds (ProgramLineKinds) share one, the
// smallest of them (the girder's 1005, the column's 1004, the slab's 1002), every other kind is
// a family of its own. The lines' index is kept by family and number (`kProcDataFamilyIndex`):
// the lines a batch writes then go to one place of the index, not to one place per kind, and a
// recalculation reads its kinds' lines through it.
std::int32_t KindFamily(std::int32_t partCode);
// The family of a program's kinds: the one its engine books a member's lines under.
std::int32_t ProgramFamily(EMemberProgram program);
// KindFamily over a line's "[PartCode]" as SQL, as the index holds it: a condition on it uses
// the index only when written with this text. A change of the families needs a new index name
// (and the old one among the retired indexes).
const std::string& KindFamilySql();
inline constexpr char kProcDataFamilyIndex[] = "ProcData_Family_RcdNo";
