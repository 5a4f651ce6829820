#include "sections/ui/footingsectionprint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/db/recordset.h"
#include "common/platform/text.h"
#include "sections/footingsectionkind.h"

namespace {

// Lengths in 0.1 mm.
constexpr int kMargin = 100;     // left and top
constexpr int kPageLimit = 1900; // a row starts above this distance from the sheet's top edge
const CSectionPrintFrame kFrame = {
    "基礎断面登録一覧", 2480, 120, {440, 700, 900, 1500, 1820, 2060, 2280},
    {1100, 1300},  // the size columns, through the rows only
    {{440, 700, "寸法(mm)"}, {700, 900, "形状"}, {900, 1500, "形状寸法(mm)"}, {1500, 1820, "袴筋"},
     {1820, 2060, "組立筋"}, {2060, 2280, "松葉筋"}, {2280, 2480, "斜筋"}}};

}  // namespace

CFootingSectionPrintJob::CFootingSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

int CFootingSectionPrintJob::RowsPerPage() {
  int rows = 0;
  while (kMargin + kTableTop + rows * kFrame.rowHeight < kPageLimit) ++rows;
  return rows;
}

void CFootingSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  m_nMarginX = m_nMarginY = static_cast<int>(std::trunc(kMargin * m_dScale));
  m_nRowHeight = static_cast<int>(std::trunc(kFrame.rowHeight * m_dScale));
  m_nPageHeight = static_cast<int>(std::trunc(1900 * m_dScale));
  m_nRowsPerPage = RowsPerPage();
  m_sections.clear();
  CCtrlDBPartBase rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartBase> open(rs);
  if (open) {
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CPartBaseRecord s;
      rs.InitRecord(&s);
      rs.GetRecord(&s);
      m_sections.push_back(std::move(s));
    }
  }
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CFootingSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  const int rows = first < m_sections.size()
                       ? static_cast<int>(std::min<size_t>(m_nRowsPerPage, m_sections.size() - first))
                       : 0;
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  // The column lines reach down to the page's last row only.
  DrawRegisterFrame(dc, kFrame, info.m_nCurPage, rows);
  for (int slot = 0; slot < rows; ++slot) {
    const int top = RowTop(kFrame, slot);
    for (const CFootingPrintText& t :
         FootingSectionPrintTexts(m_sections[first + slot], m_app.m_Floors))
      DrawRowText(dc, top, t.x, t.y, t.font, t.text, t.centred);
    dc.setPen(m_pPen01->Pen());
    DrawRowLine(dc, top, 0, kFrame.width, kFrame.rowHeight);
  }
  dc.restore();
}
