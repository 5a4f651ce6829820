#include "sections/ui/footingsectionprint.h"

#include <cmath>

#include "sections/footingsectionkind.h"

namespace {

// Lengths in 0.1 mm.
constexpr int kMargin = 100;     // left and top
constexpr int kPageLimit = 1900; // a row starts above this distance from the sheet's top edge
const CSectionPrintFrame kFootingFrame = {
    "基礎断面登録一覧", 2480, 120, {440, 700, 900, 1500, 1820, 2060, 2280},
    {1100, 1300},  // the size columns, through the rows only
    {{440, 700, "寸法(mm)"}, {700, 900, "形状"}, {900, 1500, "形状寸法(mm)"}, {1500, 1820, "袴筋"},
     {1820, 2060, "組立筋"}, {2060, 2280, "松葉筋"}, {2280, 2480, "斜筋"}},
    true};  // the column lines reach down to the page's last row only

}  // namespace

CFootingSectionPrintJob::CFootingSectionPrintJob(const CSectionRegisterApp& app)
    : CSectionRegisterPrintJobOf(app, kFootingFrame) {}

int CFootingSectionPrintJob::RowsPerPage() {
  int rows = 0;
  while (kMargin + kTableTop + rows * kFootingFrame.rowHeight < kPageLimit) ++rows;
  return rows;
}

void CFootingSectionPrintJob::LayOutRows() {
  m_nMarginX = m_nMarginY = static_cast<int>(std::trunc(kMargin * m_dScale));
  m_nRowHeight = static_cast<int>(std::trunc(kFootingFrame.rowHeight * m_dScale));
  m_nPageHeight = static_cast<int>(std::trunc(1900 * m_dScale));
  m_nRowsPerPage = RowsPerPage();
}

std::vector<CPartBaseRecord> CFootingSectionPrintJob::ReadSections() {
  return ReadSectionRows<CCtrlDBPartBase>(m_app.m_strProjectFolder, [](CCtrlDBPartBase& rs) {
    CPartBaseRecord s;
    rs.InitRecord(&s);
    rs.GetRecord(&s);
    return s;
  });
}

void CFootingSectionPrintJob::DrawSection(QPainter& dc, int top, const CPartBaseRecord& section) {
  DrawRowTexts(dc, top, FootingSectionPrintTexts(section, m_app.m_Floors));
}
