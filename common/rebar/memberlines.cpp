#include "common/rebar/memberlines.h"

#include <algorithm>
#include <set>

#include "common/db/database.h"

bool CMemberLinesKey::Matches(std::int32_t partCode, std::int32_t floor, const std::string& group,
                              const std::string& mark) const {
  if (Floor && *Floor != floor) return false;
  if (group != Group) return false;
  if (std::find(PartCodes.begin(), PartCodes.end(), partCode) == PartCodes.end()) return false;
  return std::find(Marks.begin(), Marks.end(), mark) != Marks.end();
}

std::vector<std::int64_t> FindMemberLines(CDbConnection& db,
                                          const std::map<std::int32_t, CMemberLinesKey>& keys,
                                          const std::vector<std::int32_t>& chosen) {
  std::vector<std::int64_t> rowIds;
  const std::set<std::int32_t> chosenSet(chosen.begin(), chosen.end());
  std::vector<const CMemberLinesKey*> mine, others;
  for (const auto& [n, key] : keys) (chosenSet.count(n) ? mine : others).push_back(&key);
  if (mine.empty()) return rowIds;
  auto& st = db.Prepare(
      "SELECT rowid, [PartCode], [FloorIndex], [Group], [Mark] FROM [ProcData] ORDER BY rowid");
  while (st.Step()) {
    const std::int32_t code = st.ColumnInt32(1), floor = st.ColumnInt32(2);
    const std::string group = st.ColumnText(3), mark = st.ColumnText(4);
    auto matches = [&](const CMemberLinesKey* k) { return k->Matches(code, floor, group, mark); };
    if (std::any_of(mine.begin(), mine.end(), matches) &&
        std::none_of(others.begin(), others.end(), matches))
      rowIds.push_back(st.ColumnInt(0));
  }
  st.Reset();
  return rowIds;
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
  return [keys = std::move(keys), n, own = std::move(own)](const std::shared_ptr<CDbConnection>& db) {
    std::map<std::int32_t, CMemberLinesKey> all = keys(db);
    all[n] = own;
    return FindMemberLines(*db, all, {n});
  };
}

void DeleteProcDataRows(CDbConnection& db, const std::vector<std::int64_t>& rowIds) {
  auto& st = db.Prepare("DELETE FROM [ProcData] WHERE rowid = ?");
  for (const std::int64_t id : rowIds) {
    st.BindInt(1, id);
    st.Step();
    st.Reset();
  }
}
