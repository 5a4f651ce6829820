#include "sections/ui/wallsectionprint.h"

#include <QPainter>

#include <algorithm>

#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/wallsection.h"

namespace {

const CSectionPrintFrame kFrame = {"壁断面登録", 2740, 320, {440, 820, 860, 1200, 1240, 1780, 1820, 2100, 2380}, {},
      {{440, 820, "属性・種別"}, {860, 1200, ""}, {1240, 1780, "トップ筋"}, {1820, 2100, "開口補強筋"},
       {2100, 2380, "開口補強筋"}, {2380, 2740, "開口部（かぶせ）"}}};

}  // namespace

CWallSectionPrintJob::CWallSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

void CWallSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  SetRowLayout(kFrame.rowHeight);
  m_sections.clear();
  CCtrlDBPartWall rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartWall> open(rs);
  if (open)
    for (; !rs.IsEOF(); rs.MoveNext()) m_sections.push_back(rs.m_Record);
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CWallSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(m_pPen01->Pen());
  DrawRegisterFrame(dc, kFrame, info.m_nCurPage, m_nRowsPerPage);
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  for (int slot = 0; slot < m_nRowsPerPage && first + slot < m_sections.size(); ++slot) {
    const int top = RowTop(kFrame, slot);
    for (const auto& t : WallSectionPrintTexts(m_sections[first + slot], m_app.m_Floors))
      DrawRowText(dc, top, t.x, t.y, t.font, t.text);
    DrawRowLine(dc, top, 820, 1200, 80);
    DrawRowLine(dc, top, 820, 1200, 200);
    DrawRowLine(dc, top, 1200, 2380, 160);
    DrawRowLine(dc, top, 0, kFrame.width, kFrame.rowHeight);
  }
  dc.restore();
}
