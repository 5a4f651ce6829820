#include "sections/ui/girdersectionprint.h"

#include <QPainter>

#include <algorithm>

#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/girdersectiontexts.h"

namespace {

const CSectionPrintFrame kFrame = {"梁断面登録", 2640, 360, {440, 800, 840, 1080, 1420, 1760, 1980, 2300}, {},
      {{440, 800, "材種・形状"}, {840, 1080, "寸法(mm)"}, {1080, 1420, "主筋（上筋）"},
       {1420, 1760, "主筋（下筋）"}, {1760, 1980, "ｽﾀﾗｯﾌﾟ"}, {1980, 2300, "中ゴ筋"},
       {2300, 2640, "腹筋"}}};

}  // namespace

CGirderSectionPrintJob::CGirderSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

void CGirderSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  SetRowLayout(kFrame.rowHeight);
  m_sections.clear();
  CCtrlDBPartGirder rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartGirder> open(rs);
  if (open)
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CPartGirderRecord s;
      rs.GetRecord(s);
      m_sections.push_back(std::move(s));
    }
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CGirderSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(m_pPen01->Pen());
  DrawRegisterFrame(dc, kFrame, info.m_nCurPage, m_nRowsPerPage);
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  for (int slot = 0; slot < m_nRowsPerPage && first + slot < m_sections.size(); ++slot) {
    const int top = RowTop(kFrame, slot);
    for (const auto& t : GirderSectionPrintTexts(m_sections[first + slot], m_app))
      DrawRowText(dc, top, t.x, t.y, t.font, t.text, t.centred);
    DrawRowLine(dc, top, 0, 440, 160);
    DrawRowLine(dc, top, 0, 440, 200);
    DrawRowLine(dc, top, 800, kFrame.width, 120);
    DrawRowLine(dc, top, 800, kFrame.width, 240);
    DrawRowLine(dc, top, 0, kFrame.width, kFrame.rowHeight);
  }
  dc.restore();
}
