#include "common/db/girderregistration.h"

#include <algorithm>

#include "common/db/database.h"
#include "common/platform/uiservices.h"

void ClearGirderRegistration(CGirderRegistration& run) {
  // Copied from one cleared run: no temporary run (50 spans, 51 ends) to build and take apart
  // for each of the thousands of runs a batch loads.
  static const CGirderRegistration kCleared{};
  run = kCleared;
}

namespace {

// The recordsets work on the folder's database file, or on `conn` when the caller gives one.
struct CPlace {
  const std::string& folder;
  const std::shared_ptr<CDbConnection>& conn;
  void Apply(CRecordset& rs) const {
    rs.m_strFolder = folder;
    if (conn) rs.UseConnection(conn);
  }
};

void LoadChildren(const CPlace& at, CGirderRegistration& run, std::int32_t n) {
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderChain rs;
    at.Apply(rs);
    rs.LoadByRcdNo(n, run.ColumnEnds);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderGirder rs;
    at.Apply(rs);
    rs.LoadByRcdNo(n, run.Spans);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderAdd rs;
    at.Apply(rs);
    rs.LoadByRcdNo(n, run.Spans);
  }
}

bool LoadHead(const CPlace& at, CGirderRegistration& run, std::int32_t n) {
  rbui::CWaitCursor wait;
  CCtrlDBSingleGirder rs;
  at.Apply(rs);
  return rs.LoadRecord(n, &run.Head);
}

const std::shared_ptr<CDbConnection> kNoConnection;

}  // namespace

bool LoadRegistration(const std::string& projectFolder, CGirderRegistration& run,
                      std::int32_t n) {
  ClearGirderRegistration(run);
  const CPlace at{projectFolder, kNoConnection};
  LoadHead(at, run, n);
  LoadChildren(at, run, n);
  return true;
}

bool LoadRegistration(const std::shared_ptr<CDbConnection>& projectDb, CGirderRegistration& run,
                      std::int32_t n) {
  ClearGirderRegistration(run);
  const std::string folder;
  const CPlace at{folder, projectDb};
  LoadHead(at, run, n);
  LoadChildren(at, run, n);
  return true;
}

namespace {

// The rows of run n in a vector sorted by run number.
template <class Row, class Number>
auto RowsOf(const std::vector<Row>& rows, std::int32_t n, Number number) {
  auto first = std::partition_point(rows.begin(), rows.end(),
                                    [&](const Row& r) { return number(r) < n; });
  auto last = std::partition_point(first, rows.end(),
                                   [&](const Row& r) { return number(r) <= n; });
  return std::pair{first, last};
}

}  // namespace

CGirderRunStore::CGirderRunStore(const std::shared_ptr<CDbConnection>& projectDb,
                                 CDamageByMember* damage) {
  // Each table's rows (`take` keeps one and gives its run's number, the column `key` holds),
  // read past damage into `damage` when it is given.
  auto scan = [&](CRecordset& rs, const char* key, const auto& take) {
    rs.UseConnection(projectDb);
    if (!damage) return rs.ScanRows([&] { take(); });
    rs.ScanRows([&] { take(); }, {key},
                [&](const CDamagedDataException& e) { damage->Note(take(), e); });
  };
  {
    CCtrlDBSingleGirder rs;
    scan(rs, "[RcdNo]", [&] { return m_heads.emplace_back(rs.m_Head).RcdNo; });
  }
  {
    CCtrlDBSingleGirderChain rs;
    scan(rs, "[m_RcdNo]", [&] { return m_ends.emplace_back(rs.CurrentRow()).RcdNo; });
  }
  {
    CCtrlDBSingleGirderGirder rs;
    scan(rs, "[RcdNo]", [&] { return m_spans.emplace_back(rs.CurrentRow()).RcdNo; });
  }
  {
    CCtrlDBSingleGirderAdd rs;
    scan(rs, "[RcdNo]", [&] { return m_additions.emplace_back(rs.CurrentRow()).RcdNo; });
  }
  // Read in table order; a stable sort by number keeps that order within a run.
  auto byNumber = [](const auto& a, const auto& b) { return a.RcdNo < b.RcdNo; };
  std::stable_sort(m_heads.begin(), m_heads.end(), byNumber);
  std::stable_sort(m_ends.begin(), m_ends.end(), byNumber);
  std::stable_sort(m_spans.begin(), m_spans.end(), byNumber);
  std::stable_sort(m_additions.begin(), m_additions.end(), byNumber);
  m_numbers.reserve(m_heads.size());
  for (const CSingleGirderRecord& h : m_heads) m_numbers.push_back(h.RcdNo);
}

void CGirderRunStore::Load(std::int32_t n, CGirderRegistration& run) const {
  ClearGirderRegistration(run);
  // As the filtered read of one run: the first head row of the number, then every child row
  // in table order, a later row over an earlier one at the same position.
  if (auto [first, last] = RowsOf(m_heads, n, [](const auto& r) { return r.RcdNo; });
      first != last)
    run.Head = *first;
  for (auto [it, last] = RowsOf(m_ends, n, [](const auto& r) { return r.RcdNo; }); it != last;
       ++it)
    ApplyRow(*it, run.ColumnEnds);
  for (auto [it, last] = RowsOf(m_spans, n, [](const auto& r) { return r.RcdNo; }); it != last;
       ++it)
    ApplyRow(*it, run.Spans);
  for (auto [it, last] = RowsOf(m_additions, n, [](const auto& r) { return r.RcdNo; });
       it != last; ++it)
    ApplyRow(*it, run.Spans);
}

bool LoadGirderRun(const std::string& projectFolder, CGirderRegistration& run, std::int32_t n) {
  ClearGirderRegistration(run);
  const CPlace at{projectFolder, kNoConnection};
  const bool stored = LoadHead(at, run, n);
  if (stored) LoadChildren(at, run, n);
  run.Head.RcdNo = n;
  return stored;
}

void SaveGirderRun(const std::string& projectFolder, const CGirderRegistration& run) {
  const std::int32_t n = run.Head.RcdNo;
  // A count outside 1..50 cannot come from the dialog; it is kept inside the arrays.
  const int spans = std::clamp(run.Head.Continuous, 0, kMaxGirderSpans);

  CCtrlDBSingleGirder head;
  head.m_strFolder = projectFolder;
  CTransaction tx(head.Connection());
  {
    rbui::CWaitCursor wait;
    head.SaveRecord(run.Head);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderChain rs;
    rs.m_strFolder = projectFolder;
    rs.DeleteByRcdNo(n);
    rs.SaveByRcdNo(n, run.ColumnEnds, spans + 1);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderGirder rs;
    rs.m_strFolder = projectFolder;
    rs.DeleteByRcdNo(n);
    rs.SaveByRcdNo(n, run.Spans, spans);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderAdd rs;
    rs.m_strFolder = projectFolder;
    rs.DeleteByRcdNo(n);
    rs.SaveByRcdNo(n, run.Spans, spans);
  }
  tx.Commit();
}
