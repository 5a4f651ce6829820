#include "common/rebar/memberlines.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "common/db/database.h"

ELineClaim CMemberLinesKey::Claim(std::int32_t partCode, std::int32_t floor,
                                  const std::string& group, const std::string& mark,
                                  const std::string& name) const {
  if (group != Group) return ELineClaim::None;
  if (std::find(PartCodes.begin(), PartCodes.end(), partCode) == PartCodes.end())
    return ELineClaim::None;
  if (std::find(Marks.begin(), Marks.end(), mark) == Marks.end()) return ELineClaim::None;
  if (On.empty()) return !Floor || *Floor == floor ? ELineClaim::Sure : ELineClaim::None;
  ELineClaim claim = ELineClaim::None;
  for (const CLinesOnFloor& on : On) {
    if (on.Floor != floor) continue;
    if (!on.Names.empty() &&
        (std::find(on.Names.begin(), on.Names.end(), name) != on.Names.end()) == on.Except)
      continue;
    if (on.Sure) return ELineClaim::Sure;
    claim = ELineClaim::Maybe;
  }
  return claim;
}

namespace {

// Orders keys by every field, so members with equal keys are found together.
struct CKeyLess {
  bool operator()(const CMemberLinesKey* a, const CMemberLinesKey* b) const {
    const auto head = [](const CMemberLinesKey& k) {
      return std::tie(k.PartCodes, k.Group, k.Marks, k.Floor);
    };
    if (head(*a) < head(*b)) return true;
    if (head(*b) < head(*a)) return false;
    return std::lexicographical_compare(
        a->On.begin(), a->On.end(), b->On.begin(), b->On.end(),
        [](const CLinesOnFloor& x, const CLinesOnFloor& y) {
          return std::tie(x.Floor, x.Names, x.Except, x.Sure) <
                 std::tie(y.Floor, y.Names, y.Except, y.Sure);
        });
  }
};

// Every registered member by position (in number order), grouped by key: members with equal keys
// claim every line alike, so a line's claim is weighed once per distinct key however many
// members share it. The keys that may claim a line are found by its group, mark and floor: only
// a key of its group holding its mark, booked on its floor (or on every floor, a key without
// one).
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
  }
  bool Empty() const { return m_onFloor.empty(); }
  // The member kinds of every key, in ascending order.
  const std::set<std::int32_t>& PartCodes() const { return m_partCodes; }

  std::vector<std::int32_t> Numbers;
  std::vector<CClass> Classes;

 private:
  // Outside every floor number a line can hold.
  static constexpr std::int64_t kAnyFloor = std::int64_t{INT32_MIN} - 1;

  void Book(std::size_t c) {
    const CMemberLinesKey& key = *Classes[c].Key;
    m_partCodes.insert(key.PartCodes.begin(), key.PartCodes.end());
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
  std::set<std::int32_t> m_partCodes;
};

// Calls visit(rowid, most) for every "[ProcData]" line some member claims, in rowid order,
// `most` the classes (CKeyIndex::Classes) of the members claiming it most. One read of the
// lines of the keys' member kinds, through the index on "[PartCode]" (only those after row
// `after` when given): the lines of other kinds (most of a large project's) are never read.
template <class Visit>
void ScanMostClaimed(CDbConnection& db, const CKeyIndex& index, const Visit& visit,
                     std::optional<std::int64_t> after = std::nullopt) {
  if (index.Empty() || index.PartCodes().empty()) return;
  std::string sql =
      "SELECT rowid, [PartCode], [FloorIndex], [Group], [Mark], [PartName] FROM [ProcData] "
      "WHERE [PartCode] IN (";
  for (const std::int32_t code : index.PartCodes()) {
    if (sql.back() != '(') sql += ", ";
    sql += std::to_string(code);
  }
  sql += after ? ") AND rowid > ? ORDER BY rowid" : ") ORDER BY rowid";
  auto& st = db.Prepare(sql);
  CStatementReset reset(st);
  if (after) st.BindInt(1, *after);
  CKeyIndex::CPlace place;
  std::string name;
  std::vector<std::size_t> most;
  while (st.Step()) {
    place.Group = st.ColumnText(3);
    place.Mark = st.ColumnText(4);
    const std::int32_t code = st.ColumnInt32(1), floor = st.ColumnInt32(2);
    place.Floor = floor;
    bool named = false;
    ELineClaim best = ELineClaim::None;
    most.clear();
    index.ForCandidates(place, [&](std::size_t c) {
      if (!named) name = st.ColumnText(5), named = true;
      const ELineClaim claim =
          index.Classes[c].Key->Claim(code, floor, place.Group, place.Mark, name);
      if (claim == ELineClaim::None || claim < best) return;
      if (claim > best) most.clear(), best = claim;
      most.push_back(c);
    });
    if (!most.empty()) visit(st.ColumnInt(0), most);
  }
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

}  // namespace

CFoundLines FindMemberLines(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen) {
  CFoundLines found;
  const CKeyIndex index(keys);
  std::vector<bool> isChosen(index.Numbers.size(), false);
  bool any = false;
  for (const std::int32_t n : chosen)
    if (const auto at = index.Position(n)) isChosen[*at] = any = true;
  if (!any) return found;
  // The chosen members of each class.
  std::vector<std::size_t> chosenIn(index.Classes.size(), 0);
  for (std::size_t c = 0; c < index.Classes.size(); ++c)
    for (const std::size_t at : index.Classes[c].Members) chosenIn[c] += isChosen[at] ? 1 : 0;
  // A line is taken when only chosen members claim it most, unclear when a member not chosen
  // claims it as much; otherwise it is surely another member's.
  ScanMostClaimed(db, index, [&](std::int64_t rowId, const std::vector<std::size_t>& most) {
    std::size_t mine = 0, all = 0;
    for (const std::size_t c : most) {
      mine += chosenIn[c];
      all += index.Classes[c].Members.size();
    }
    if (mine == all)
      found.RowIds.push_back(rowId);
    else if (mine > 0)
      ++found.Unclear;
  });
  return found;
}

CFoundUnits FindMemberUnits(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen) {
  CFoundUnits found;
  // Members are joined through any line, chosen or not: a girder run of several marks links
  // members that share no mark with each other.
  const CKeyIndex index(keys);
  CUnitJoiner joiner(index.Numbers.size());
  // Members of one class claim every line alike: the first line any of them claims most joins
  // them all, once.
  std::vector<bool> classJoined(index.Classes.size(), false);
  auto joinClass = [&](std::size_t c) {
    const std::vector<std::size_t>& members = index.Classes[c].Members;
    if (classJoined[c]) return members.front();
    classJoined[c] = true;
    for (std::size_t k = 1; k < members.size(); ++k) joiner.Join(members.front(), members[k]);
    return members.front();
  };
  // The lines some member claims, each with one of the members claiming it most.
  std::vector<std::pair<std::int64_t, std::size_t>> claimed;
  ScanMostClaimed(db, index, [&](std::int64_t rowId, const std::vector<std::size_t>& most) {
    const std::size_t first = joinClass(most.front());
    for (std::size_t k = 1; k < most.size(); ++k) joiner.Join(first, joinClass(most[k]));
    claimed.emplace_back(rowId, first);
  });
  // A unit for each chosen member's group of joined members, in batch order.
  std::map<std::size_t, std::size_t> unitOfRoot;
  std::set<std::int32_t> inUnit;
  for (const std::int32_t n : chosen) {
    if (!inUnit.insert(n).second) continue;
    const auto at = index.Position(n);
    if (!at) {
      found.Units.push_back({{n}, {}});
      continue;
    }
    const std::size_t root = joiner.Root(*at);
    const auto unit = unitOfRoot.find(root);
    if (unit != unitOfRoot.end()) {
      found.Units[unit->second].Members.push_back(n);
    } else {
      unitOfRoot[root] = found.Units.size();
      found.Units.push_back({{n}, {}});
    }
  }
  for (std::size_t i = 0; i < index.Numbers.size(); ++i) {
    if (inUnit.count(index.Numbers[i])) continue;
    const auto unit = unitOfRoot.find(joiner.Root(i));
    if (unit == unitOfRoot.end()) continue;
    found.Units[unit->second].Members.push_back(index.Numbers[i]);
    found.Added.push_back(index.Numbers[i]);
  }
  for (const auto& [rowId, member] : claimed)
    if (const auto unit = unitOfRoot.find(joiner.Root(member)); unit != unitOfRoot.end())
      found.Units[unit->second].RowIds.push_back(rowId);
  return found;
}

int DeleteMemberLines(CDbConnection& db, const std::vector<const CMemberLinesKey*>& keys,
                      const std::vector<std::int64_t>& rowIds) {
  static const char kLook = 0, kDelete = 0;
  auto& look = db.Prepare(&kLook,
                          "SELECT [PartCode], [FloorIndex], [Group], [Mark], [PartName] FROM "
                          "[ProcData] WHERE rowid = ?");
  auto& del = db.Prepare(&kDelete, "DELETE FROM [ProcData] WHERE rowid = ?");
  int deleted = 0;
  for (const std::int64_t id : rowIds) {
    bool claimed = false;
    {
      CStatementReset reset(look);
      look.BindInt(1, id);
      if (look.Step()) {
        const std::int32_t code = look.ColumnInt32(0), floor = look.ColumnInt32(1);
        const std::string group = look.ColumnText(2), mark = look.ColumnText(3),
                          name = look.ColumnText(4);
        for (const CMemberLinesKey* key : keys)
          if (key->Claim(code, floor, group, mark, name) != ELineClaim::None) {
            claimed = true;
            break;
          }
      }
    }
    if (!claimed) continue;
    CStatementReset reset(del);
    del.BindInt(1, id);
    del.Step();
    ++deleted;
  }
  return deleted;
}

std::map<std::int32_t, CMemberLinesKey> ReadLinesKeys(
    CDbConnection& db, const char* table, const char* groupColumn, const char* markColumn,
    const char* floorColumn, const std::function<std::int32_t(std::int32_t)>& partCode) {
  std::map<std::int32_t, CMemberLinesKey> keys;
  std::string sql = std::string("SELECT [RcdNo], ") + groupColumn;
  sql += std::string(", ") + (markColumn ? markColumn : "''");
  sql += std::string(", ") + (floorColumn ? floorColumn : "0");
  sql += std::string(" FROM ") + table;
  auto& st = db.Prepare(sql);
  while (st.Step()) {
    const std::int32_t n = st.ColumnInt32(0);
    CMemberLinesKey& key = keys[n];
    key.PartCodes = {partCode(n)};
    key.Group = st.ColumnText(1);
    if (markColumn) key.Marks = {st.ColumnText(2)};
    if (floorColumn) key.Floor = st.ColumnInt32(3);
  }
  st.Reset();
  return keys;
}

CStoredLinesFinder StoredLinesFinder(
    std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
        keys,
    std::int32_t n, CMemberLinesKey own) {
  return [keys = std::move(keys), n, own = std::move(own)](
             const std::shared_ptr<CDbConnection>& db) {
    std::map<std::int32_t, CMemberLinesKey> all = keys(db);
    const auto stored = all.find(n);
    std::vector<std::int32_t> chosen{n};
    std::optional<std::int32_t> before;
    if (stored != all.end() && !stored->second.SameMember(own)) {
      // The key still stored claims as another chosen member would.
      before = all.rbegin()->first + 1;
      all[*before] = stored->second;
      chosen.push_back(*before);
    }
    all[n] = own;
    CFoundLines found = FindMemberLines(*db, all, chosen);
    if (before) {
      // Of those, the lines the stored key alone claims most: calculated under it.
      const CFoundLines former = FindMemberLines(*db, all, {*before});
      found.Former = CFormerKeyLines{all[*before], own, static_cast<int>(former.RowIds.size())};
    }
    return found;
  };
}

std::vector<std::int64_t> LinesLeftByKeyChange(CDbConnection& db,
                                               std::map<std::int32_t, CMemberLinesKey> keys,
                                               std::int32_t n, const CMemberLinesKey& after) {
  const auto before = keys.find(n);
  if (before == keys.end() || before->second.SameMember(after)) return {};
  // The key after the change claims as another registration would.
  const std::int32_t afterNo = keys.rbegin()->first + 1;
  keys[afterNo] = after;
  return FindMemberLines(db, keys, {n}).RowIds;
}

void DeleteProcDataRows(CDbConnection& db, const std::vector<std::int64_t>& rowIds) {
  auto& st = db.Prepare("DELETE FROM [ProcData] WHERE rowid = ?");
  for (const std::int64_t id : rowIds) {
    st.BindInt(1, id);
    st.Step();
    st.Reset();
  }
}

namespace {

// What a CUnitLinesWatch looks lines up in.
struct CWatchIndex {
  explicit CWatchIndex(const std::map<std::int32_t, CMemberLinesKey>& keys) : Keys(keys) {}
  CKeyIndex Keys;
  // By position in Keys: the unit the member is in; none when it is in no unit.
  std::vector<std::optional<std::size_t>> UnitOf;
};

}  // namespace

CUnitLinesWatch::CUnitLinesWatch(const std::map<std::int32_t, CMemberLinesKey>& keys,
                                 const std::vector<CMemberUnit>& units) {
  auto index = std::make_shared<CWatchIndex>(keys);
  index->UnitOf.resize(index->Keys.Numbers.size());
  for (std::size_t u = 0; u < units.size(); ++u)
    for (const std::int32_t n : units[u].Members)
      if (const auto at = index->Keys.Position(n)) index->UnitOf[*at] = u;
  m_index = std::move(index);
}

std::int64_t CUnitLinesWatch::Scan(
    CDbConnection& db, std::int64_t after,
    const std::function<void(std::size_t unit, std::int64_t rowId)>& found) const {
  const auto& index = *static_cast<const CWatchIndex*>(m_index.get());
  std::int64_t last = after;
  ScanMostClaimed(
      db, index.Keys,
      [&](std::int64_t rowId, const std::vector<std::size_t>& most) {
        last = std::max(last, rowId);
        // The line belongs to a unit when every member claiming it most is in that one unit.
        std::optional<std::size_t> unit;
        for (const std::size_t c : most)
          for (const std::size_t at : index.Keys.Classes[c].Members) {
            if (!index.UnitOf[at] || (unit && *unit != *index.UnitOf[at])) return;
            unit = index.UnitOf[at];
          }
        if (unit) found(*unit, rowId);
      },
      after);
  // Lines no member claims are read past as well.
  if (const CDbValue max = db.QueryValue("SELECT MAX(rowid) FROM [ProcData]");
      const auto* n = std::get_if<std::int64_t>(&max))
    last = std::max(last, *n);
  return last;
}
