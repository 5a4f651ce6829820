/*
 * Prints the girder register: each record read from the project's girder table becomes one row of
 * texts, which DrawSection then divides with shorter lines across some of the columns.
 */
#include "sections/ui/girdersectionprint.h"

#include "sections/girdersectiontexts.h"

namespace {

const CSectionPrintFrame kGirderFrame = {"梁断面登録", 2640, 360, {440, 800, 840, 1080, 1420, 1760, 1980, 2300}, {},
      {{440, 800, "材種・形状"}, {840, 1080, "寸法(mm)"}, {1080, 1420, "主筋（上筋）"},
       {1420, 1760, "主筋（下筋）"}, {1760, 1980, "ｽﾀﾗｯﾌﾟ"}, {1980, 2300, "中ゴ筋"},
       {2300, 2640, "腹筋"}}};

}  // namespace

CGirderSectionPrintJob::CGirderSectionPrintJob(const CSectionRegisterApp& app)
    : CSectionRegisterPrintJobOf(app, kGirderFrame) {}

std::vector<CPartGirderRecord> CGirderSectionPrintJob::ReadSections() {
  return ReadSectionRows<CCtrlDBPartGirder>(m_app.m_strProjectFolder, [](CCtrlDBPartGirder& rs) {
    CPartGirderRecord s;
    rs.GetRecord(s);
    return s;
  });
}

void CGirderSectionPrintJob::DrawSection(QPainter& dc, int top, const CPartGirderRecord& section) {
  DrawRowTexts(dc, top, GirderSectionPrintTexts(section, m_app));
  DrawRowLine(dc, top, 0, 440, 160);
  DrawRowLine(dc, top, 0, 440, 200);
  // From the size column to the right edge, lines at 120 and 240 cut the 360 high row into three
  // equal bands.
  DrawRowLine(dc, top, 800, kGirderFrame.width, 120);
  DrawRowLine(dc, top, 800, kGirderFrame.width, 240);
}
