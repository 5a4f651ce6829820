#include "common/db/girderregistration.h"

#include <algorithm>

#include "common/db/database.h"
#include "common/platform/uiservices.h"

void ClearGirderRegistration(CGirderRegistration& run) { run = CGirderRegistration{}; }

namespace {

void LoadChildren(const std::string& folder, CGirderRegistration& run, std::int32_t n) {
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderChain rs;
    rs.m_strFolder = folder;
    rs.LoadByRcdNo(n, run.ColumnEnds);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderGirder rs;
    rs.m_strFolder = folder;
    rs.LoadByRcdNo(n, run.Spans);
  }
  {
    rbui::CWaitCursor wait;
    CCtrlDBSingleGirderAdd rs;
    rs.m_strFolder = folder;
    rs.LoadByRcdNo(n, run.Spans);
  }
}

bool LoadHead(const std::string& folder, CGirderRegistration& run, std::int32_t n) {
  rbui::CWaitCursor wait;
  CCtrlDBSingleGirder rs;
  rs.m_strFolder = folder;
  return rs.LoadRecord(n, &run.Head);
}

}  // namespace

bool LoadRegistration(const std::string& projectFolder, CGirderRegistration& run,
                      std::int32_t n) {
  ClearGirderRegistration(run);
  LoadHead(projectFolder, run, n);
  LoadChildren(projectFolder, run, n);
  return true;
}

void LoadGirderRun(const std::string& projectFolder, CGirderRegistration& run, std::int32_t n) {
  ClearGirderRegistration(run);
  if (LoadHead(projectFolder, run, n)) LoadChildren(projectFolder, run, n);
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
