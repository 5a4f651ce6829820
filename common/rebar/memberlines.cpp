#include "common/rebar/memberlines.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"

ELineClaim CMemberLinesKey::Claim(std::int32_t partCode, std::int32_t floor,
                                  const std::string& group, const std::string& mark,
                                  const std::string& name) const {
  if (Unread)
    return std::find(PartCodes.begin(), PartCodes.end(), partCode) == PartCodes.end()
               ? ELineClaim::None
               : ELineClaim::Sure;
  if (group != Group) return ELineClaim::None;
  if (std::find(PartCodes.begin(), PartCodes.end(), partCode) == PartCodes.end())
    return ELineClaim::None;
  if (std::find(Marks.begin(), Marks.end(), mark) == Marks.end()) return ELineClaim::None;
  if (On.empty()) return !Floor || *Floor == floor ? ELineClaim::Sure : ELineClaim::None;
  ELineClaim claim = ELineClaim::None;
  for (const CLinesOnFloor& on : On) {
    if (on.Floor != floor) continue;
    if (!on.Kinds.empty() &&
        std::find(on.Kinds.begin(), on.Kinds.end(), partCode) == on.Kinds.end())
      continue;
    if (!on.Names.empty() &&
        (std::find(on.Names.begin(), on.Names.end(), name) != on.Names.end()) == on.Except)
      continue;
    if (on.Sure) return ELineClaim::Sure;
    claim = ELineClaim::Maybe;
  }
  return claim;
}

std::string LinesIdentity(const CMemberLinesKey& key) {
  // Unit and record separators keep the parts apart whatever the texts hold.
  std::string id = key.Group;
  id += '\x1f';
  for (const std::string& mark : key.Marks) id += mark + '\x1e';
  id += '\x1f';
  id += key.Floor ? std::to_string(*key.Floor) : std::string("*");
  return UnsavedIdentity(id, key.Unsaved);
}

bool CMemberLinesKey::SameMember(const CMemberLinesKey& other) const {
  return Program == other.Program && LinesIdentity(*this) == LinesIdentity(other);
}

CMemberLinesKey UnreadLinesKey(std::optional<EMemberProgram> program, bool recorded) {
  CMemberLinesKey key;
  key.Program = program;
  if (program && !recorded) key.PartCodes = ProgramLineKinds(*program);
  key.Unread = true;
  return key;
}

void PutUnreadLinesKeys(CDbConnection& db, std::map<std::int32_t, CMemberLinesKey>& keys,
                        const std::vector<std::int32_t>& unread,
                        std::optional<EMemberProgram> program) {
  if (unread.empty()) return;
  // The members of `unread` a record names as a batch's finder judges it (`CRecordRule`): a
  // record of their program under their number, not a window's.
  std::set<std::int32_t> recorded;
  if (program && KeepsLineRecords(db)) {
    const std::set<std::int32_t> asked(unread.begin(), unread.end());
    for (const CLineRecord& r : ReadMemberRecords(db, *program))
      if (asked.count(r.Member) && !IsUnsavedIdentity(r.Identity)) recorded.insert(r.Member);
  }
  for (const std::int32_t n : unread) keys[n] = UnreadLinesKey(program, recorded.count(n) > 0);
}

std::optional<CLineRecord> LinesOwner(std::int32_t n, const CMemberLinesKey& key) {
  if (!key.Program) return std::nullopt;
  CLineRecord owner;
  owner.Program = static_cast<std::int32_t>(*key.Program);
  owner.Member = n;
  owner.Identity = LinesIdentity(key);
  return owner;
}

// The finders' helpers. A named namespace, not an anonymous one: the watch's index
// (`CUnitLinesWatch::CIndex`, declared in the header) holds some of them.
namespace rblines {

// Orders keys by every field, so members with equal keys are found together.
struct CKeyLess {
  bool operator()(const CMemberLinesKey* a, const CMemberLinesKey* b) const {
    const auto head = [](const CMemberLinesKey& k) {
      return std::tie(k.Unread, k.PartCodes, k.Group, k.Marks, k.Floor);
    };
    if (head(*a) < head(*b)) return true;
    if (head(*b) < head(*a)) return false;
    return std::lexicographical_compare(
        a->On.begin(), a->On.end(), b->On.begin(), b->On.end(),
        [](const CLinesOnFloor& x, const CLinesOnFloor& y) {
          return std::tie(x.Floor, x.Names, x.Except, x.Sure, x.Kinds) <
                 std::tie(y.Floor, y.Names, y.Except, y.Sure, y.Kinds);
        });
  }
};

// Every registered member by position (in number order), grouped by key: members with equal keys
// claim every line alike, so a line's claim is weighed once per distinct key however many
// members share it. The keys that may claim a line are found by its group, mark and floor: only
// a key of its group holding its mark, booked on its floor (or on every floor, a key without
// one), and every key that could not be read (`CMemberLinesKey::Unread`).
class CKeyIndex {
 public:
  struct CClass {
    const CMemberLinesKey* Key;
    std::vector<std::size_t> Members;  // positions, ascending
  };

  explicit CKeyIndex(const std::map<std::int32_t, CMemberLinesKey>& keys) {
    std::map<const CMemberLinesKey*, std::size_t, CKeyLess> classOf;
    for (const auto& [n, key] : keys) {
      const auto [at, added] = classOf.emplace(&key, Classes.size());
      if (added) {
        Classes.push_back({&key, {}});
        Book(at->second);
      }
      Classes[at->second].Members.push_back(Numbers.size());
      Numbers.push_back(n);
    }
  }
  // The position of registration n; none when it has no key.
  std::optional<std::size_t> Position(std::int32_t n) const {
    const auto at = std::lower_bound(Numbers.begin(), Numbers.end(), n);
    if (at == Numbers.end() || *at != n) return std::nullopt;
    return static_cast<std::size_t>(at - Numbers.begin());
  }
  // Where a line is booked: its group, mark and floor.
  struct CPlace {
    std::string Group, Mark;
    std::int64_t Floor = 0;
    bool operator<(const CPlace& o) const {
      return std::tie(Group, Mark, Floor) < std::tie(o.Group, o.Mark, o.Floor);
    }
  };
  // Calls each(class) for every key that may claim a line booked at `place` (whose floor it
  // changes while it looks).
  template <class Each>
  void ForCandidates(CPlace& place, const Each& each) const {
    if (const auto on = m_onFloor.find(place); on != m_onFloor.end())
      for (const std::size_t c : on->second) each(c);
    place.Floor = kAnyFloor;
    if (const auto any = m_onFloor.find(place); any != m_onFloor.end())
      for (const std::size_t c : any->second) each(c);
    for (const std::size_t c : m_anywhere) each(c);
  }

  std::vector<std::int32_t> Numbers;
  std::vector<CClass> Classes;

 private:
  // Outside every floor number a line can hold.
  static constexpr std::int64_t kAnyFloor = std::int64_t{INT32_MIN} - 1;

  void Book(std::size_t c) {
    const CMemberLinesKey& key = *Classes[c].Key;
    if (key.Unread) {
      // A recorded one (no kinds) claims no line by key.
      if (!key.PartCodes.empty()) m_anywhere.push_back(c);
      return;
    }
    // A key is booked once under each place; its places follow each other here, so one booked
    // twice (a floor listed twice in `On`) is the last of its place's list.
    auto book = [&](const std::string& mark, std::int64_t floor) {
      std::vector<std::size_t>& at = m_onFloor[{key.Group, mark, floor}];
      if (at.empty() || at.back() != c) at.push_back(c);
    };
    for (const std::string& mark : key.Marks) {
      if (!key.On.empty())
        for (const CLinesOnFloor& on : key.On) book(mark, on.Floor);
      else
        book(mark, key.Floor ? *key.Floor : kAnyFloor);
    }
  }

  std::map<CPlace, std::vector<std::size_t>> m_onFloor;  // class indexes, ascending
  std::vector<std::size_t> m_anywhere;                   // the unread keys' classes
};

// The member kinds of every key, in ascending order.
std::set<std::int32_t> KindsOf(const std::map<std::int32_t, CMemberLinesKey>& keys) {
  std::set<std::int32_t> kinds;
  const std::vector<std::int32_t>* last = nullptr;  // most keys list the kinds of the one before
  for (const auto& [n, key] : keys) {
    if (last && *last == key.PartCodes) continue;
    kinds.insert(key.PartCodes.begin(), key.PartCodes.end());
    last = &key.PartCodes;
  }
  return kinds;
}

// A CKeyIndex made when first asked for: a batch over a project holding none of its kinds'
// lines (a first calculation) never needs one.
class CLazyKeyIndex {
 public:
  explicit CLazyKeyIndex(const std::map<std::int32_t, CMemberLinesKey>& keys) : m_keys(keys) {}
  const CKeyIndex& operator()() {
    if (!m_index) m_index.emplace(m_keys);
    return *m_index;
  }
  bool Made() const { return m_index.has_value(); }

 private:
  const std::map<std::int32_t, CMemberLinesKey>& m_keys;
  std::optional<CKeyIndex> m_index;
};

// The conditions on "[RcdNo]" that together hold within `range`, each read through the index by
// family and number: a range from the smallest number on holds the lines without a number too,
// read apart (an OR of the two would read the whole family). Each binds `Binds` parameters:
// none, the range's last number, or its first and last.
struct CRangeCondition {
  const char* Sql;
  int Binds;
};
std::vector<CRangeCondition> RangeConditions(const CRcdNoRange& range) {
  if (range.IsEvery()) return {{"1", 0}};
  if (range.WithoutNumber()) return {{"[RcdNo] IS NULL", 0}, {"[RcdNo] <= ?", 1}};
  return {{"[RcdNo] BETWEEN ? AND ?", 2}};
}
void BindRange(CStatement& st, const CRcdNoRange& range, int binds) {
  if (binds == 1) st.BindInt(1, range.Last);
  if (binds == 2) {
    st.BindInt(1, range.First);
    st.BindInt(2, range.Last);
  }
}
// The lines of the kinds `kinds` (and of their families, as the index holds them) under
// `condition`.
std::string KindsSql(const std::set<std::int32_t>& kinds, const char* condition) {
  std::set<std::int32_t> families;
  for (const std::int32_t code : kinds) families.insert(KindFamily(code));
  // "+[PartCode]" keeps SQLite from putting a single kind's code into the family's expression,
  // which then would not be the index's expression.
  return KindFamilySql() + " IN (" + KindListSql(families) + ") AND " + condition +
         " AND +[PartCode] IN (" + KindListSql(kinds) + ")";
}

// A condition over a "[ProcData]" row that holds (is true, not merely not false) where the
// emptying of the program of `kinds` (`DeleteProgramLines`) deletes the line by key, its number
// damaged: one of `kinds` not entered by hand, in the first range found by key (which holds the
// lines numbered NULL or below 1) or the last (the numbers past 32 bits; every line, a text's
// too, where no record names any), each with the emptying's own condition, numbers written in.
std::string EmptiedByKeySql(CDbConnection& db, const std::set<std::int32_t>& kinds) {
  const std::vector<CRcdNoRange> ranges = KeyedRanges(db);
  if (ranges.empty()) return "0";
  const std::string notHand = NotHandEnteredSql(db);
  std::string any;
  for (const CRcdNoRange* range : {&ranges.front(), &ranges.back()}) {
    for (const CRangeCondition& condition : RangeConditions(*range)) {
      std::string sql = condition.Sql;
      const std::int64_t bound[2] = {condition.Binds == 2 ? range->First : range->Last,
                                     range->Last};
      for (int b = 0; b < condition.Binds; ++b)
        sql.replace(sql.find('?'), 1, std::to_string(bound[b]));
      any += (any.empty() ? "(" : " OR (") + KindsSql(kinds, sql.c_str()) + notHand + ")";
    }
    if (ranges.size() == 1) break;
  }
  return any;
}

// Calls visit(index, line, most) for every "[ProcData]" line numbered within `ranges` that some
// member claims, in rowid order within each range, `most` the classes (CKeyIndex::Classes) of the
// members claiming it most; `index()` gives the CKeyIndex of the keys, asked for only when a line
// of their kinds is found. One read of each range of the lines of the member kinds `kinds`
// through the index by kind family and number, so the lines of other families (most of a large
// project's) and the numbers outside the ranges are never read. Lines entered by hand are no
// member's. A line's values are read checked (`CColumnReader`): a kind, floor, group or mark not
// of its column's type (a floor "abc") cannot be given to any member with certainty, nor left
// to stand beside a member's new lines, so it raises CDamagedDataException naming the table, the
// column and the row, as a damaged key column of `CRecordset::ScanRows` does; the line's name
// and number are read, as checked, once a member may claim it.
template <class Index, class Visit>
void ScanMostClaimed(CDbConnection& db, const std::set<std::int32_t>& kinds, Index& index,
                     const Visit& visit, const std::vector<CRcdNoRange>& ranges) {
  if (kinds.empty() || ranges.empty()) return;
  CKeyIndex::CPlace place;
  std::string name;
  std::vector<std::size_t> most;
  CStoredLine line;
  const std::string notHand = NotHandEnteredSql(db, "+[RcdNo]");
  CCtrlDBProcData lines;
  const CColumnReader r(lines, db,
                        {"[PartCode]", "[FloorIndex]", "[Group]", "[Mark]", "[PartName]", "[RcdNo]"});
  for (const CRcdNoRange& range : ranges)
  for (const CRangeCondition& condition : RangeConditions(range)) {
    auto& st = db.Prepare(r.Select() + " WHERE " + KindsSql(kinds, condition.Sql) + notHand +
                          " ORDER BY rowid");
    CStatementReset reset(st);
    BindRange(st, range, condition.Binds);
    std::int32_t codeFloor[2];
    while (st.Step()) {
      const CKeyIndex& keys = index();
      r.Ints(st, 0, 2, codeFloor);
      place.Group = r.Text(st, 2);
      place.Mark = r.Text(st, 3);
      const std::int32_t code = codeFloor[0], floor = codeFloor[1];
      place.Floor = floor;
      bool named = false;
      ELineClaim best = ELineClaim::None;
      most.clear();
      keys.ForCandidates(place, [&](std::size_t c) {
        if (!named) name = r.Text(st, 4), named = true;
        const ELineClaim claim =
            keys.Classes[c].Key->Claim(code, floor, place.Group, place.Mark, name);
        if (claim == ELineClaim::None || claim < best) return;
        if (claim > best) most.clear(), best = claim;
        most.push_back(c);
      });
      if (most.empty()) continue;
      line.RowId = st.ColumnInt(0);
      line.RcdNo = r.Value(st, 5);
      visit(keys, line, most);
    }
  }
}

// Raises CDamagedDataException for a line no finder could give to a member nor a replace delete,
// which would then stand beside the member's new lines: one whose kind is not a kind code (NULL,
// its family then NULL, before every number in the index; a text or a blob, its family then the
// value itself, after every number; a fraction or a number below 1, its family then itself, met
// by the walk over the families), or one whose number is damaged: NULL, below 1, beyond 32 bits,
// a text or a blob in any family (whichever program's line it is: one seek of the index by family
// and number each), a fraction in the families of `kinds`, or a kind there that is no kind code
// (one pass over their lines by the index). The lines of the kinds `emptied` that the emptying of
// their program deletes (`EmptiedByKeySql`) are passed over: it deletes them before its batch
// reads.
void RaiseIfLinesUnnumbered(CDbConnection& db, const std::set<std::int32_t>& kinds,
                            const std::set<std::int32_t>& emptied = {}) {
  std::set<std::int32_t> families;
  for (const std::int32_t code : kinds) families.insert(KindFamily(code));
  std::string key = "[ProcData].[RcdNo]";
  for (const std::int32_t f : families) key += " " + std::to_string(f);
  const std::string kept =
      emptied.empty() ? std::string() : " AND ((" + EmptiedByKeySql(db, emptied) + ") IS NOT TRUE)";
  if (!emptied.empty()) key += " emptied " + KindListSql(emptied);
  // Finders run back to back (a save's, a batch's check and its run) check once while nothing
  // is written.
  db.CheckUnlessUnchanged(key, [&] {
    CCtrlDBProcData lines;
    const CColumnReader r(lines, db, {"[PartCode]", "[RcdNo]"});
    auto check = [&](const std::string& where, const std::vector<CDbValue>& params) {
      CStatement& st = db.Prepare(r.Select() + " WHERE " + where + " LIMIT 1");
      CStatementReset reset(st);
      st.BindAll(params);
      if (!st.Step()) return;
      r.Int(st, 0);
      r.Int64(st, 1);
    };
    const std::string family = KindFamilySql();
    check(family + " IS NULL", {});
    check(family + " >= ''", {});
    ForEachLineFamily(db, [&](const CDbValue& f) {
      // A family that is no kind code (a fraction, a negative) is a kind no finder takes.
      if (const auto* whole = std::get_if<std::int64_t>(&f); !whole || *whole < 0)
        check(family + " = ?", {f});
      check(family + " = ? AND [RcdNo] IS NULL" + kept, {f});
      check(family + " = ? AND [RcdNo] < 1" + kept, {f});
      check(family + " = ? AND [RcdNo] > 2147483647" + kept, {f});
      check(family + " = ? AND [RcdNo] >= ''" + kept, {f});
    });
    // A kind of a family that is no kind code (1001.5 falls in the family of 1001..1009) is taken
    // by no finder either.
    for (const std::int32_t f : families)
      RaiseIfColumnsDamaged(lines, db, {"[RcdNo]", "[PartCode]"}, family + " = ?",
                            {std::int64_t{f}});
  });
}

// The program of a batch's keys (they are all one program's); none when they name none.
std::optional<EMemberProgram> ProgramOf(const std::map<std::int32_t, CMemberLinesKey>& keys) {
  for (const auto& [n, key] : keys)
    if (key.Program) return key.Program;
  return std::nullopt;
}

// Whose lines a record names, judged against the keys of every registered member of one
// program, as every finder and the batch's watch judge it: a record of that program names its
// registration's lines while the registration is registered, whatever identity the record was
// made under (a key changed in the registration's window, its lines saved from the check list,
// the change then abandoned): they are never kept beside the member's new lines. The records
// made under the identity of a key standing under a number no registration holds (`RecordsOf`:
// a registration's stored key while it is being changed, a registration its window shows before
// it is stored, with the window's tag) name that key's lines; the number such a key stands under
// names no other record's lines. A window's record names no registration by its number. One whose registration is gone names no member: its lines are
// found by key as any line no save recorded, and the keys decide whose they are (every path
// removing a registration releases its records, `ReleaseMemberRecords`; an older project may
// still hold some). Another program's record names that program's lines.
class CRecordRule {
 public:
  enum class ENames { Member, ByKey, Other };
  explicit CRecordRule(const std::map<std::int32_t, CMemberLinesKey>& keys)
      : m_keys(keys), m_program(ProgramOf(keys)) {
    for (const auto& [n, key] : keys)
      if (key.RecordsOf) m_standIns.try_emplace({*key.RecordsOf, LinesIdentity(key)}, n);
  }
  // What `r` names; `member` is set to the member whose lines it names.
  ENames Of(const CLineRecord& r, std::int32_t& member) const {
    if (!m_program || r.Program != static_cast<std::int32_t>(*m_program)) return ENames::Other;
    if (const auto standIn = m_standIns.find({r.Member, r.Identity}); standIn != m_standIns.end()) {
      member = standIn->second;
      return ENames::Member;
    }
    member = r.Member;
    // A window's record before its 登録 names no registration by its number, even one another
    // window registered under it since.
    if (IsUnsavedIdentity(r.Identity)) return ENames::ByKey;
    const auto key = m_keys.find(r.Member);
    return key != m_keys.end() && !key->second.RecordsOf ? ENames::Member : ENames::ByKey;
  }

 private:
  const std::map<std::int32_t, CMemberLinesKey>& m_keys;
  std::optional<EMemberProgram> m_program;
  // By registration number and identity: the number of the key standing under a number no
  // registration holds whose records those are.
  std::map<std::pair<std::int32_t, std::string>, std::int32_t> m_standIns;
};

// The records made after `after` as `rule` judges them: those naming a member's lines, in the
// order they were made, and the numbers after `after` whose lines are found by key (those no
// record names, and those of records naming no member), in order. One read of the records.
struct CJudgedRecords {
  std::vector<std::pair<std::int32_t, CLineRecord>> Members;  // with the member each names
  std::vector<CRcdNoRange> Keyed;
};
CJudgedRecords JudgeRecords(CDbConnection& db, const CRecordRule& rule, std::int64_t after) {
  CJudgedRecords judged;
  std::vector<CRcdNoRange> named;
  if (KeepsLineRecords(db))
    for (CLineRecord& r : ReadRecordsAfter(db, after)) {
      std::int32_t member = 0;
      const CRecordRule::ENames names = rule.Of(r, member);
      if (names == CRecordRule::ENames::ByKey) continue;
      named.push_back({r.FirstRcdNo, r.LastRcdNo});
      if (names == CRecordRule::ENames::Member) judged.Members.emplace_back(member, std::move(r));
    }
  judged.Keyed = RangesNotNamed(std::move(named), after);
  return judged;
}

// Raises CDamagedDataException naming the "[Program]" of a record whose lines are not of its
// program: a record of `current` (the records of `program` naming a member of `keys`, by member)
// made under another identity than its member's that names a line of another program's kind its
// member's key does not book its lines under
// (another program's record made this one's: replacing its member's lines would delete that
// program's; a kind no program writes is a "仕訳" booking and the member's, and a member whose
// key cannot be read may have been booked under any), or another program's record naming a
// member of `keys` by number and identity whose lines are of `program`'s kinds. One pass over
// the lines the program's records name, by their row ids, and one over the other records.
void RaiseIfRecordsOfOtherLines(CDbConnection& db, EMemberProgram program,
                                const std::map<std::int32_t, CMemberLinesKey>& keys,
                                const std::map<std::int32_t, std::vector<CLineRecord>>& current) {
  // Only a record under another identity than its member's: one made under the member's own is
  // its save's, whatever kind "仕訳" booked it under then.
  std::map<std::int64_t, const CMemberLinesKey*> keyOfRecord;
  for (const auto& [member, records] : current)
    if (const auto key = keys.find(member); key != keys.end() && !key->second.Unread)
      for (const CLineRecord& r : records)
        if (r.Identity != LinesIdentity(key->second)) keyOfRecord.emplace(r.Id, &key->second);
  const std::vector<std::int32_t>& own = ProgramLineKinds(program);
  const std::string ownKinds = KindListSql({own.begin(), own.end()});
  // CROSS JOIN keeps the records outside: a range of row ids each.
  CStatement& st = db.Prepare(
      "SELECT o.rowid, p.[PartCode] FROM [ProcDataOwner] AS o CROSS JOIN [ProcData] AS p ON "
      "p.rowid BETWEEN o.[FirstRow] AND o.[LastRow] AND p.[RcdNo] BETWEEN o.[FirstRcdNo] AND "
      "o.[LastRcdNo] WHERE o.[Program] = ? AND typeof(p.[PartCode]) = 'integer' AND p.[PartCode] "
      "NOT IN (" + ownKinds + ")");
  CStatementReset reset(st);
  st.BindInt(1, static_cast<std::int32_t>(program));
  while (st.Step()) {
    const auto key = keyOfRecord.find(st.ColumnInt(0));
    if (key == keyOfRecord.end()) continue;
    const std::int64_t kind = st.ColumnInt(1);
    const std::vector<std::int32_t>& booked = key->second->PartCodes;
    if (kind < INT32_MIN || kind > INT32_MAX ||
        std::find(booked.begin(), booked.end(), kind) != booked.end() ||
        !ProgramOfKind(static_cast<std::int32_t>(kind)))
      continue;
    throw DamagedRecordProgram(db, key->first, ERecordProgramDamage::NotTheLinesProgram);
  }
  // Another program's record naming a member of `program` by its number and identity, whose
  // lines are of `program`'s kinds: `program`'s record made another's (its lines would be no
  // finder's and stand beside the member's new ones). A member of another program booked by
  // "仕訳" under one of these kinds is told apart by its number and identity. The records are
  // read without their lines; the lines only of such a record.
  CStatement& others = db.Prepare(
      "SELECT rowid, [Member], [Owner], [FirstRow], [LastRow], [FirstRcdNo], [LastRcdNo] FROM "
      "[ProcDataOwner] WHERE [Program] <> ?");
  CStatementReset resetOthers(others);
  others.BindInt(1, static_cast<std::int32_t>(program));
  CStatement& lines = db.Prepare(
      "SELECT 1 FROM [ProcData] WHERE rowid BETWEEN ? AND ? AND [RcdNo] BETWEEN ? AND ? AND "
      "[PartCode] IN (" + ownKinds + ") LIMIT 1");
  while (others.Step()) {
    const auto key = keys.find(static_cast<std::int32_t>(others.ColumnInt(1)));
    if (key == keys.end() || key->second.Unread || key->second.RecordsOf ||
        others.ColumnText(2) != LinesIdentity(key->second))
      continue;
    CStatementReset resetLines(lines);
    for (int k = 0; k < 4; ++k) lines.BindInt(k + 1, others.ColumnInt(k + 3));
    if (lines.Step())
      throw DamagedRecordProgram(db, others.ColumnInt(0), ERecordProgramDamage::NotTheLinesProgram);
  }
}

// Every record of the keys' program naming a member's lines, by registration number, and the
// ranges found by key (`CRecordRule`).
struct CProgramRecords {
  std::map<std::int32_t, std::vector<CLineRecord>> Current;  // by registration number
  std::vector<CRcdNoRange> Keyed;  // the ranges found by key, stale records' included, in order
};
CProgramRecords ReadProgramRecords(CDbConnection& db,
                                   const std::map<std::int32_t, CMemberLinesKey>& keys) {
  CProgramRecords records;
  if (!KeepsLineRecords(db)) {
    records.Keyed = {CRcdNoRange::Every()};
    return records;
  }
  // Every record's values are checked first: one read by a condition on its program or its
  // numbers would be passed over where they are damaged (NULL, a fraction, negative, a program
  // of none), and the lines it names would stand beside their member's new ones.
  RaiseIfRecordsDamaged(db);
  RaiseIfRecordsOfNoMember(db);
  // Only the keys' program's records are read whole; every other record names its program's
  // lines (`CRecordRule`), so of those only the numbers count, read through their index.
  const CRecordRule rule(keys);
  std::vector<CRcdNoRange> named = ReadRecordNumbers(db);
  if (const std::optional<EMemberProgram> program = ProgramOf(keys)) {
    // The numbers of the program's records that name no member are found by key.
    std::multiset<std::pair<std::int64_t, std::int64_t>> byKey;
    for (CLineRecord& r : ReadMemberRecords(db, *program)) {
      std::int32_t member = 0;
      if (rule.Of(r, member) == CRecordRule::ENames::ByKey)
        byKey.emplace(r.FirstRcdNo, r.LastRcdNo);
      else
        records.Current[member].push_back(std::move(r));
    }
    if (!byKey.empty())
      named.erase(std::remove_if(named.begin(), named.end(),
                                 [&](const CRcdNoRange& n) {
                                   const auto at = byKey.find({n.First, n.Last});
                                   if (at == byKey.end()) return false;
                                   byKey.erase(at);
                                   return true;
                                 }),
                  named.end());
  }
  records.Keyed = RangesNotNamed(std::move(named));
  if (const std::optional<EMemberProgram> program = ProgramOf(keys))
    RaiseIfRecordsOfOtherLines(db, *program, keys, records.Current);
  return records;
}

// Members joined by the lines they claim equally; parents by position in the keys' order.
class CUnitJoiner {
 public:
  explicit CUnitJoiner(std::size_t members) : m_parent(members) {
    for (std::size_t i = 0; i < members; ++i) m_parent[i] = i;
  }
  std::size_t Root(std::size_t i) {
    while (m_parent[i] != i) i = m_parent[i] = m_parent[m_parent[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Root(a), b = Root(b);
    if (a != b) m_parent[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> m_parent;
};

// The members joined through the lines found by key, and those lines, each with one of the
// members claiming it most (by position in the keys' order).
struct CKeyedClaims {
  std::optional<CUnitJoiner> Joiner;  // none: no member claims a line found by key
  std::vector<std::pair<CStoredLine, std::size_t>> Lines;
};

// Joins the members claiming each line within `keyed` most. Members are joined through any such
// line, chosen or not: a girder run of several marks links members that share no mark with each
// other. Without such a line the keys are never indexed.
CKeyedClaims JoinByKeyedLines(CDbConnection& db,
                              const std::map<std::int32_t, CMemberLinesKey>& keys,
                              CLazyKeyIndex& index, const std::vector<CRcdNoRange>& keyed) {
  CKeyedClaims claims;
  // Members of one class claim every line alike: the first line any of them claims most joins
  // them all, once.
  std::vector<bool> classJoined;
  auto joinClass = [&](const CKeyIndex& ix, std::size_t c) {
    const std::vector<std::size_t>& members = ix.Classes[c].Members;
    if (classJoined[c]) return members.front();
    classJoined[c] = true;
    for (std::size_t k = 1; k < members.size(); ++k)
      claims.Joiner->Join(members.front(), members[k]);
    return members.front();
  };
  ScanMostClaimed(
      db, KindsOf(keys), index,
      [&](const CKeyIndex& ix, const CStoredLine& line, const std::vector<std::size_t>& most) {
        if (!claims.Joiner) {
          claims.Joiner.emplace(ix.Numbers.size());
          classJoined.assign(ix.Classes.size(), false);
        }
        const std::size_t first = joinClass(ix, most.front());
        for (std::size_t k = 1; k < most.size(); ++k)
          claims.Joiner->Join(first, joinClass(ix, most[k]));
        claims.Lines.emplace_back(line, first);
      },
      keyed);
  return claims;
}

// The units as they are made: a chosen member opens the unit of its joined members unless an
// earlier chosen member did; a member not chosen joins the unit of its joined members when one
// is open.
class CUnitAssembly {
 public:
  explicit CUnitAssembly(CFoundUnits& found) : m_found(found) {}
  // Chosen member n, in batch order; `root` the root of its joined members (none: alone).
  void AddChosen(std::int32_t n, std::optional<std::size_t> root) {
    if (!m_unitOfMember.try_emplace(n, m_found.Units.size()).second) return;
    if (root) {
      if (const auto unit = m_unitOfRoot.find(*root); unit != m_unitOfRoot.end()) {
        m_unitOfMember[n] = unit->second;
        m_found.Units[unit->second].Members.push_back(n);
        return;
      }
      m_unitOfRoot[*root] = m_found.Units.size();
    }
    m_found.Units.push_back({{n}, {}, {}});
  }
  // Member n, joined with the members of `root`, once every chosen member is added.
  void AddJoined(std::int32_t n, std::size_t root) {
    if (m_unitOfMember.count(n)) return;
    const auto unit = m_unitOfRoot.find(root);
    if (unit == m_unitOfRoot.end()) return;
    m_unitOfMember[n] = unit->second;
    m_found.Units[unit->second].Members.push_back(n);
    m_found.Added.push_back(n);
  }
  // Each line found by key goes with the unit of the member it was found with, in rowid order.
  void TakeLines(std::vector<std::pair<CStoredLine, std::size_t>> lines, CUnitJoiner& joiner) {
    for (auto& [line, member] : lines)
      if (const auto unit = m_unitOfRoot.find(joiner.Root(member)); unit != m_unitOfRoot.end())
        m_found.Units[unit->second].Lines.push_back(std::move(line));
    for (CMemberUnit& unit : m_found.Units)
      std::sort(unit.Lines.begin(), unit.Lines.end(),
                [](const CStoredLine& a, const CStoredLine& b) { return a.RowId < b.RowId; });
  }
  // Each member's recorded lines go with its unit.
  void TakeRecords(std::map<std::int32_t, std::vector<CLineRecord>>& records) {
    for (auto& [n, own] : records)
      if (const auto unit = m_unitOfMember.find(n); unit != m_unitOfMember.end())
        for (CLineRecord& r : own) m_found.Units[unit->second].Records.push_back(std::move(r));
  }

 private:
  CFoundUnits& m_found;
  std::map<std::int32_t, std::size_t> m_unitOfMember;
  std::map<std::size_t, std::size_t> m_unitOfRoot;
};

// Every chosen member into a unit, in batch order, then the members not chosen joined with them.
void PlaceMembers(CUnitAssembly& units, CKeyedClaims& claims, CLazyKeyIndex& index,
                  const std::vector<std::int32_t>& chosen) {
  if (!claims.Joiner) {
    for (const std::int32_t n : chosen) units.AddChosen(n, std::nullopt);
    return;
  }
  const CKeyIndex& ix = index();
  for (const std::int32_t n : chosen) {
    const auto at = ix.Position(n);
    units.AddChosen(n, at ? std::optional<std::size_t>(claims.Joiner->Root(*at)) : std::nullopt);
  }
  for (std::size_t i = 0; i < ix.Numbers.size(); ++i)
    units.AddJoined(ix.Numbers[i], claims.Joiner->Root(i));
}

}  // namespace rblines

using namespace rblines;

CFoundLines FindMemberLines(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen) {
  CFoundLines found;
  const CKeyIndex index(keys);
  std::vector<bool> isChosen(index.Numbers.size(), false);
  bool any = false;
  for (const std::int32_t n : chosen)
    if (const auto at = index.Position(n)) isChosen[*at] = any = true;
  if (!any) return found;
  RaiseIfLinesUnnumbered(db, KindsOf(keys));
  CProgramRecords records = ReadProgramRecords(db, keys);
  for (const std::int32_t n : std::set<std::int32_t>(chosen.begin(), chosen.end()))
    for (CLineRecord& r : records.Current[n]) {
      found.RecordedLines += CountRecordedLines(db, r);
      found.Records.push_back(std::move(r));
    }
  // The chosen members of each class.
  std::vector<std::size_t> chosenIn(index.Classes.size(), 0);
  for (std::size_t c = 0; c < index.Classes.size(); ++c)
    for (const std::size_t at : index.Classes[c].Members) chosenIn[c] += isChosen[at] ? 1 : 0;
  // A line found by key is taken when only chosen members claim it most, unclear when a member
  // not chosen claims it as much; otherwise it is surely another member's.
  auto given = [&]() -> const CKeyIndex& { return index; };
  ScanMostClaimed(
      db, KindsOf(keys), given,
      [&](const CKeyIndex&, const CStoredLine& line, const std::vector<std::size_t>& most) {
        std::size_t mine = 0, all = 0;
        for (const std::size_t c : most) {
          mine += chosenIn[c];
          all += index.Classes[c].Members.size();
        }
        if (mine == all)
          found.RowIds.push_back(line.RowId);
        else if (mine > 0)
          ++found.Unclear;
      },
      records.Keyed);
  std::sort(found.RowIds.begin(), found.RowIds.end());
  return found;
}

CFoundUnits FindMemberUnits(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen, EProgramLines lines) {
  CFoundUnits found;
  const bool emptied = lines == EProgramLines::Emptied;
  // Emptied, the program's kinds take their lines' numbers with them: no fraction among them is
  // looked for.
  std::set<std::int32_t> emptiedKinds;
  if (const std::optional<EMemberProgram> program = ProgramOf(keys); emptied && program) {
    const std::vector<std::int32_t>& own = ProgramLineKinds(*program);
    emptiedKinds.insert(own.begin(), own.end());
  }
  RaiseIfLinesUnnumbered(db, emptied ? std::set<std::int32_t>{} : KindsOf(keys), emptiedKinds);
  CProgramRecords records = ReadProgramRecords(db, keys);
  if (emptied) {
    CUnitAssembly units(found);
    for (const std::int32_t n : chosen) units.AddChosen(n, std::nullopt);
    return found;
  }
  CLazyKeyIndex index(keys);
  CKeyedClaims claims = JoinByKeyedLines(db, keys, index, records.Keyed);
  CUnitAssembly units(found);
  PlaceMembers(units, claims, index, chosen);
  if (claims.Joiner) units.TakeLines(std::move(claims.Lines), *claims.Joiner);
  units.TakeRecords(records.Current);
  return found;
}

void DeleteFoundLines(CDbConnection& db, const CFoundLines& found) {
  for (const CLineRecord& r : found.Records) DeleteRecordedLines(db, r);
  auto& st = db.Prepare("DELETE FROM [ProcData] WHERE rowid = ?");
  for (const std::int64_t id : found.RowIds) {
    CStatementReset reset(st);
    st.BindInt(1, id);
    st.Step();
  }
}

void DeleteProgramLines(CDbConnection& db, const std::vector<EMemberProgram>& programs) {
  DeleteProgramRecordedLines(db, programs);
  std::set<std::int32_t> kinds;
  for (const EMemberProgram p : programs) {
    const std::vector<std::int32_t>& own = ProgramLineKinds(p);
    kinds.insert(own.begin(), own.end());
  }
  if (kinds.empty()) return;
  const std::string notHand = NotHandEnteredSql(db);
  for (const CRcdNoRange& range : KeyedRanges(db))
    for (const CRangeCondition& condition : RangeConditions(range)) {
      auto& st =
          db.Prepare("DELETE FROM [ProcData] WHERE " + KindsSql(kinds, condition.Sql) + notHand);
      CStatementReset reset(st);
      BindRange(st, range, condition.Binds);
      st.Step();
    }
}

bool AnyLineStored(CDbConnection& db, const std::vector<CLineRecord>& records,
                   const std::vector<CStoredLine>& lines) {
  for (const CLineRecord& r : records)
    if (CountRecordedLines(db, r) > 0) return true;
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey, "SELECT 1 FROM [ProcData] WHERE rowid = ? AND [RcdNo] IS ?");
  for (const CStoredLine& line : lines) {
    CStatementReset reset(st);
    st.BindInt(1, line.RowId);
    st.Bind(2, line.RcdNo, false);
    if (st.Step()) return true;
  }
  return false;
}

int DeleteStoredLines(CDbConnection& db, const std::vector<CStoredLine>& lines) {
  static const char kDelete = 0;
  auto& del = db.Prepare(&kDelete, "DELETE FROM [ProcData] WHERE rowid = ? AND [RcdNo] IS ?");
  int deleted = 0;
  for (const CStoredLine& line : lines) {
    CStatementReset reset(del);
    del.BindInt(1, line.RowId);
    del.Bind(2, line.RcdNo, false);
    del.Step();
    deleted += sqlite3_changes(db.Handle());
  }
  return deleted;
}

std::map<std::int32_t, CMemberLinesKey> ReadLinesKeys(
    CDbConnection& db, CRecordset& registrations, const std::vector<std::string>& columns,
    const std::function<CMemberLinesKey(const CColumnReader& r, const CStatement& row)>& make,
    const CDamageByMember* passOver) {
  std::map<std::int32_t, CMemberLinesKey> keys;
  std::vector<std::int32_t> unread;
  const CColumnReader reader(registrations, db, columns);
  auto& st = db.Prepare(reader.Select());
  CStatementReset reset(st);
  while (st.Step()) {
    const std::int32_t n = reader.Int(st, 0);
    try {
      keys[n] = make(reader, st);
    } catch (const CDamagedDataException&) {
      if (!passOver || !passOver->Of(n)) throw;
      // Never dropped: a member without a key would leave its records naming no member, and
      // another member of its key would take its lines.
      unread.push_back(n);
    }
  }
  PutUnreadLinesKeys(db, keys, unread, ProgramOf(keys));
  return keys;
}

std::map<std::int32_t, CMemberLinesKey> ReadGroupMarkFloorKeys(
    CDbConnection& db, CRecordset& registrations, const char* group,
    const std::function<CMemberLinesKey(std::int32_t n, const std::string& group,
                                        const std::string& mark, std::int32_t floor)>& key,
    const CDamageByMember* passOver) {
  return ReadLinesKeys(
      db, registrations, {"[RcdNo]", group, "[Mark]", "[Floor]"},
      [&key](const CColumnReader& r, const CStatement& row) {
        return key(r.Int(row, 0), r.Text(row, 1), r.Text(row, 2), r.Int(row, 3));
      },
      passOver);
}

CStoredLinesFinder StoredLinesFinder(
    std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
        keys,
    std::int32_t n, CMemberLinesKey own, std::string unsaved) {
  // A window showing a stored registration passes no tag: one of the finder's own serves if the
  // registration is deleted meanwhile.
  const bool shownNew = !unsaved.empty();
  if (!shownNew) unsaved = NewUnsavedTag();
  return [keys = std::move(keys), n, own = std::move(own), unsaved = std::move(unsaved),
          shownNew](const std::shared_ptr<CDbConnection>& db) {
    std::map<std::int32_t, CMemberLinesKey> all = keys(db);
    const auto stored = all.find(n);
    std::vector<std::int32_t> chosen{n};
    std::optional<std::int32_t> before;
    CMemberLinesKey shown = own;
    std::int32_t at = n;  // the number the shown key stands under
    if (shownNew || stored == all.end()) {
      // Not stored yet, the registration holds no number: only the records its window's saves
      // made name its lines (`CRecordRule`), and those saves record under the window's tag.
      // Registered meanwhile by another window, the number is that registration's: the key
      // stands under a number no registration holds, beside it.
      shown.RecordsOf = n;
      shown.Unsaved = unsaved;
      if (stored != all.end()) {
        at = all.rbegin()->first + 1;
        chosen = {at};
      }
    } else if (!stored->second.SameMember(own)) {
      // The key still stored claims as another chosen member would, with the records made
      // under it, under a number no registration holds (a record naming that number is judged
      // by key: `CRecordRule`).
      before = all.rbegin()->first + 1;
      all[*before] = stored->second;
      all[*before].RecordsOf = n;
      chosen.push_back(*before);
    }
    all[at] = shown;
    CFoundLines found = FindMemberLines(*db, all, chosen);
    if (before) {
      // Of those, the lines calculated under the stored key: its records' and those it alone
      // claims most.
      const CFoundLines former = FindMemberLines(*db, all, {*before});
      found.Former = CFormerKeyLines{all[*before], own, former.Count()};
    }
    found.Owner = LinesOwner(n, shown);
    return found;
  };
}

CFoundLines LinesLeftByKeyChange(CDbConnection& db, std::map<std::int32_t, CMemberLinesKey> keys,
                                 std::int32_t n, const CMemberLinesKey& after) {
  const auto before = keys.find(n);
  if (before == keys.end() || before->second.SameMember(after)) return {};
  // Registration n as it is after the change; its key before claims as another registration
  // would, with n's records made under the identity before: those go with their lines. A line
  // found by key that its key after claims as much stays. The key before stands under a number
  // no registration holds, which takes no record by its number (`CRecordRule`).
  const std::int32_t beforeNo = keys.rbegin()->first + 1;
  keys[beforeNo] = before->second;
  keys[beforeNo].RecordsOf = n;
  keys[n] = after;
  return FindMemberLines(db, keys, {beforeNo});
}

// What a CUnitLinesWatch looks lines up in: the keys' kinds, the keys by group and mark with
// each member's unit, made when the first line of those kinds turns up, how the records made
// since are judged, and the unit of each member in one.
struct CUnitLinesWatch::CIndex {
  CIndex(const std::map<std::int32_t, CMemberLinesKey>& keys,
         const std::vector<CMemberUnit>& units)
      : Kinds(KindsOf(keys)), Keys(keys), Records(keys) {
    for (std::size_t u = 0; u < units.size(); ++u) {
      UnitMembers.push_back(units[u].Members);
      for (const std::int32_t n : units[u].Members) UnitOfMember.try_emplace(n, u);
    }
  }
  const CKeyIndex& operator()() {
    if (!Keys.Made()) {
      const CKeyIndex& made = Keys();
      UnitOf.resize(made.Numbers.size());
      for (std::size_t u = 0; u < UnitMembers.size(); ++u)
        for (const std::int32_t n : UnitMembers[u])
          if (const auto at = made.Position(n)) UnitOf[*at] = u;
    }
    return Keys();
  }
  std::set<std::int32_t> Kinds;
  CLazyKeyIndex Keys;
  CRecordRule Records;
  std::vector<std::vector<std::int32_t>> UnitMembers;
  // By position in Keys: the unit the member is in; none when it is in no unit.
  std::vector<std::optional<std::size_t>> UnitOf;
  std::map<std::int32_t, std::size_t> UnitOfMember;  // by number, of the members in a unit
};

CUnitLinesWatch::CUnitLinesWatch(const std::map<std::int32_t, CMemberLinesKey>& keys,
                                 const std::vector<CMemberUnit>& units)
    : m_index(std::make_unique<CIndex>(keys, units)) {}
CUnitLinesWatch::~CUnitLinesWatch() = default;
CUnitLinesWatch::CUnitLinesWatch(CUnitLinesWatch&&) noexcept = default;
CUnitLinesWatch& CUnitLinesWatch::operator=(CUnitLinesWatch&&) noexcept = default;

std::int64_t CUnitLinesWatch::Scan(
    CDbConnection& db, std::int64_t after,
    const std::function<void(std::size_t unit, const CLineRecord& r)>& record,
    const std::function<void(std::size_t unit, const CStoredLine& line)>& line) const {
  CIndex& index = *m_index;
  // Read first: a line stored while the lines are read is looked at again, never missed.
  const std::int64_t given = LastGivenRcdNo(db);
  // Lines a member's save stored since are named by its record; the others are found by key
  // among the numbers no such record names.
  const CJudgedRecords judged = JudgeRecords(db, index.Records, after);
  for (const auto& [member, r] : judged.Members)
    if (const auto unit = index.UnitOfMember.find(member); unit != index.UnitOfMember.end())
      record(unit->second, r);
  ScanMostClaimed(
      db, index.Kinds, index,
      [&](const CKeyIndex& keys, const CStoredLine& found, const std::vector<std::size_t>& most) {
        // The line belongs to a unit when every member claiming it most is in that one unit.
        std::optional<std::size_t> unit;
        for (const std::size_t c : most)
          for (const std::size_t at : keys.Classes[c].Members) {
            if (!index.UnitOf[at] || (unit && *unit != *index.UnitOf[at])) return;
            unit = index.UnitOf[at];
          }
        if (unit) line(*unit, found);
      },
      judged.Keyed);
  return std::max(given, after);
}
