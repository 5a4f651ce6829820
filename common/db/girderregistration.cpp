#include "common/db/girderregistration.h"

#include <algorithm>

#include "common/db/database.h"
#include "common/platform/uiservices.h"

void ClearGirderRegistration(CGirderRegistration& run) { run = CGirderRegistration{}; }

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

void LoadGirderRun(const std::string& projectFolder, CGirderRegistration& run, std::int32_t n) {
  ClearGirderRegistration(run);
  const CPlace at{projectFolder, kNoConnection};
  if (LoadHead(at, run, n)) LoadChildren(at, run, n);
  run.Head.RcdNo = n;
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
