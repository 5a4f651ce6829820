#include "sections/ui/wallsectionprint.h"

#include "sections/wallsection.h"

namespace {

const CSectionPrintFrame kWallFrame = {"壁断面登録", 2740, 320, {440, 820, 860, 1200, 1240, 1780, 1820, 2100, 2380}, {},
      {{440, 820, "属性・種別"}, {860, 1200, ""}, {1240, 1780, "トップ筋"}, {1820, 2100, "開口補強筋"},
       {2100, 2380, "開口補強筋"}, {2380, 2740, "開口部（かぶせ）"}}};

}  // namespace

CWallSectionPrintJob::CWallSectionPrintJob(const CSectionRegisterApp& app)
    : CSectionRegisterPrintJobOf(app, kWallFrame) {}

std::vector<CPartWallRecord> CWallSectionPrintJob::ReadSections() {
  return ReadSectionRows<CCtrlDBPartWall>(m_app.m_strProjectFolder,
                                          [](CCtrlDBPartWall& rs) { return rs.m_Record; });
}

void CWallSectionPrintJob::DrawSection(QPainter& dc, int top, const CPartWallRecord& section) {
  DrawRowTexts(dc, top, WallSectionPrintTexts(section, m_app.m_Floors));
  DrawRowLine(dc, top, 820, 1200, 80);
  DrawRowLine(dc, top, 820, 1200, 200);
  DrawRowLine(dc, top, 1200, 2380, 160);
}
