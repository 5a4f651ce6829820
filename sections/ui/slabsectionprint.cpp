#include "sections/ui/slabsectionprint.h"

#include <QPainter>

#include <algorithm>

#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/slabsectiontexts.h"

namespace {

const CSectionPrintFrame kFrame = {"床断面登録", 2180, 240, {440, 760, 800, 1140, 1480, 1820}, {},
      {{440, 760, "属性・種別"}, {800, 1140, "端部"}, {1140, 1480, "中央"}, {1480, 1820, "柱列"},
       {1820, 2180, "補強"}}};

}  // namespace

CSlabSectionPrintJob::CSlabSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

void CSlabSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  SetRowLayout(kFrame.rowHeight);
  m_sections.clear();
  CCtrlDBPartSlab rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartSlab> open(rs);
  if (open)
    for (; !rs.IsEOF(); rs.MoveNext()) m_sections.push_back(rs.m_Record);
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CSlabSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(m_pPen01->Pen());
  DrawRegisterFrame(dc, kFrame, info.m_nCurPage, m_nRowsPerPage);
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  for (int slot = 0; slot < m_nRowsPerPage && first + slot < m_sections.size(); ++slot) {
    const int top = RowTop(kFrame, slot);
    for (const auto& t : SlabSectionPrintTexts(m_sections[first + slot], m_app.m_Floors))
      DrawRowText(dc, top, t.x, t.y, t.font, t.text);
    DrawRowLine(dc, top, 760, kFrame.width, 120);
    DrawRowLine(dc, top, 0, kFrame.width, kFrame.rowHeight);
  }
  dc.restore();
}
