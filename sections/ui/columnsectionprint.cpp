/*
 * Supplies what is particular to columns in the printed register: the heading frame, the stored
 * records and the texts of a row, which the base class obtains through the two overrides.
 */
#include "sections/ui/columnsectionprint.h"

#include "sections/columnsectiontexts.h"

namespace {

// Neighbouring edges bound each heading, so a moved edge must change in both lists: 760 ends
// "寸法(mm)" and begins "主筋".
const CSectionPrintFrame kColumnFrame = {"柱断面登録", 2580, 160, {440, 560, 760, 1220, 1620, 2020, 2420}, {},
      {{440, 560, "属性"}, {560, 760, "寸法(mm)"}, {760, 1220, "主筋"}, {1220, 1620, "一般部フープ"},
       {1620, 2020, "仕口部フープ"}, {2020, 2420, "補助筋"}}};

}  // namespace

CColumnSectionPrintJob::CColumnSectionPrintJob(const CSectionRegisterApp& app)
    : CSectionRegisterPrintJobOf(app, kColumnFrame) {}

std::vector<CPartChainRecord> CColumnSectionPrintJob::ReadSections() {
  return ReadSectionRows<CCtrlDBPartChain>(m_app.m_strProjectFolder,
                                           [](CCtrlDBPartChain& rs) { return rs.m_Record; });
}

void CColumnSectionPrintJob::DrawSection(QPainter& dc, int top, const CPartChainRecord& section) {
  DrawRowTexts(dc, top, ColumnSectionPrintTexts(section, m_app));
}
