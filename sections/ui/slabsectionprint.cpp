/*
 * Prints slab sections through the shared register job, supplying the frame, the stored records
 * and each row's contents.
 */
#include "sections/ui/slabsectionprint.h"

#include "sections/slabsectiontexts.h"

namespace {

// The base class keeps a reference to this frame, so it must outlive every job. The strip from 760
// to 800 has no caption.
const CSectionPrintFrame kSlabFrame = {"床断面登録", 2180, 240, {440, 760, 800, 1140, 1480, 1820}, {},
      {{440, 760, "属性・種別"}, {800, 1140, "端部"}, {1140, 1480, "中央"}, {1480, 1820, "柱列"},
       {1820, 2180, "補強"}}};

}  // namespace

CSlabSectionPrintJob::CSlabSectionPrintJob(const CSectionRegisterApp& app)
    : CSectionRegisterPrintJobOf(app, kSlabFrame) {}

std::vector<CPartSlabRecord> CSlabSectionPrintJob::ReadSections() {
  return ReadSectionRows<CCtrlDBPartSlab>(m_app.m_strProjectFolder,
                                          [](CCtrlDBPartSlab& rs) { return rs.m_Record; });
}

void CSlabSectionPrintJob::DrawSection(QPainter& dc, int top, const CPartSlabRecord& section) {
  DrawRowTexts(dc, top, SlabSectionPrintTexts(section, m_app.m_Floors));
  // Halves the 240-high row, but only right of the attribute column.
  DrawRowLine(dc, top, 760, kSlabFrame.width, 120);
}
