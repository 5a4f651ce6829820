#include "sections/ui/columnsectionprint.h"

#include <QPainter>


#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/columnsectiontexts.h"

namespace {

const CSectionPrintFrame kFrame = {"柱断面登録", 2580, 160, {440, 560, 760, 1220, 1620, 2020, 2420}, {},
      {{440, 560, "属性"}, {560, 760, "寸法(mm)"}, {760, 1220, "主筋"}, {1220, 1620, "一般部フープ"},
       {1620, 2020, "仕口部フープ"}, {2020, 2420, "補助筋"}}};

}  // namespace

CColumnSectionPrintJob::CColumnSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

void CColumnSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  SetRowLayout(kFrame.rowHeight);
  m_sections.clear();
  CCtrlDBPartChain rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartChain> open(rs);
  if (open)
    for (; !rs.IsEOF(); rs.MoveNext()) m_sections.push_back(rs.m_Record);
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CColumnSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(m_pPen01->Pen());
  DrawRegisterFrame(dc, kFrame, info.m_nCurPage, m_nRowsPerPage);
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  for (int slot = 0; slot < m_nRowsPerPage && first + slot < m_sections.size(); ++slot) {
    const int top = RowTop(kFrame, slot);
    for (const auto& t : ColumnSectionPrintTexts(m_sections[first + slot], m_app))
      DrawRowText(dc, top, t.x, t.y, t.font, t.text);
    DrawRowLine(dc, top, 0, kFrame.width, kFrame.rowHeight);
  }
  dc.restore();
}
