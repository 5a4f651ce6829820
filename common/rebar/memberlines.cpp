#include "common/rebar/memberlines.h"

#include <algorithm>
#include <optional>
#include <set>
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

// Every registered member by position (in number order), and its keys by group and mark: a line
// matches only a key of its own group holding its mark.
struct CKeyIndex {
  explicit CKeyIndex(const std::map<std::int32_t, CMemberLinesKey>& keys) {
    for (const auto& [n, key] : keys) {
      for (const std::string& mark : key.Marks)
        ByMark[{key.Group, mark}].emplace_back(Numbers.size(), &key);
      Numbers.push_back(n);
    }
  }
  // The position of registration n; none when it has no key.
  std::optional<std::size_t> Position(std::int32_t n) const {
    const auto at = std::lower_bound(Numbers.begin(), Numbers.end(), n);
    if (at == Numbers.end() || *at != n) return std::nullopt;
    return static_cast<std::size_t>(at - Numbers.begin());
  }
  std::vector<std::int32_t> Numbers;
  std::map<std::pair<std::string, std::string>,
           std::vector<std::pair<std::size_t, const CMemberLinesKey*>>>
      ByMark;
};

// Calls visit(rowid, most) for every "[ProcData]" line some member claims, in rowid order,
// `most` the positions of the members claiming it most. One pass of the table, or of its lines
// after row `after` when given.
template <class Visit>
void ScanMostClaimed(CDbConnection& db, const CKeyIndex& index, const Visit& visit,
                     std::optional<std::int64_t> after = std::nullopt) {
  if (index.ByMark.empty()) return;
  auto& st = db.Prepare(
      after ? "SELECT rowid, [PartCode], [FloorIndex], [Group], [Mark], [PartName] FROM "
              "[ProcData] WHERE rowid > ? ORDER BY rowid"
            : "SELECT rowid, [PartCode], [FloorIndex], [Group], [Mark], [PartName] FROM "
              "[ProcData] ORDER BY rowid");
  CStatementReset reset(st);
  if (after) st.BindInt(1, *after);
  std::pair<std::string, std::string> groupMark;
  std::vector<std::size_t> most;
  while (st.Step()) {
    groupMark.first = st.ColumnText(3);
    groupMark.second = st.ColumnText(4);
    const auto candidates = index.ByMark.find(groupMark);
    if (candidates == index.ByMark.end()) continue;
    const std::int32_t code = st.ColumnInt32(1), floor = st.ColumnInt32(2);
    const std::string name = st.ColumnText(5);
    ELineClaim best = ELineClaim::None;
    most.clear();
    for (const auto& [at, key] : candidates->second) {
      const ELineClaim c = key->Claim(code, floor, groupMark.first, groupMark.second, name);
      if (c == ELineClaim::None || c < best) continue;
      if (c > best) most.clear(), best = c;
      most.push_back(at);
    }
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
  // A line is taken when only chosen members claim it most, unclear when a member not chosen
  // claims it as much; otherwise it is surely another member's.
  ScanMostClaimed(db, index, [&](std::int64_t rowId, const std::vector<std::size_t>& most) {
    const auto mine = std::count_if(most.begin(), most.end(),
                                    [&](std::size_t at) { return isChosen[at]; });
    if (mine == static_cast<std::ptrdiff_t>(most.size()))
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
  // The lines some member claims, each with one of the members claiming it most.
  std::vector<std::pair<std::int64_t, std::size_t>> claimed;
  ScanMostClaimed(db, index, [&](std::int64_t rowId, const std::vector<std::size_t>& most) {
    for (std::size_t k = 1; k < most.size(); ++k) joiner.Join(most[0], most[k]);
    claimed.emplace_back(rowId, most[0]);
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
    if (stored != all.end() && !stored->second.SameMember(own)) {
      // The key still stored claims as another chosen member would.
      const std::int32_t before = all.rbegin()->first + 1;
      all[before] = stored->second;
      chosen.push_back(before);
    }
    all[n] = own;
    return FindMemberLines(*db, all, chosen);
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
        const std::optional<std::size_t> unit = index.UnitOf[most.front()];
        if (!unit) return;
        for (const std::size_t at : most)
          if (index.UnitOf[at] != unit) return;
        found(*unit, rowId);
      },
      after);
  // Lines no member claims are read past as well.
  if (const CDbValue max = db.QueryValue("SELECT MAX(rowid) FROM [ProcData]");
      const auto* n = std::get_if<std::int64_t>(&max))
    last = std::max(last, *n);
  return last;
}
