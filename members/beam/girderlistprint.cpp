#include "members/beam/girderlistprint.h"

#include <algorithm>
#include <cmath>

#include "common/platform/text.h"

int GirderListPageCount(int rows) {
  if (rows <= 0) return 0;
  return (rows - 1) / kGirderListRowsPerPage + 1;
}

CGirderListPageRows GirderListRowsOnPage(int page, int rows) {
  CGirderListPageRows result;
  if (page < 1) return result;
  result.first = (page - 1) * kGirderListRowsPerPage;
  result.count = std::clamp(rows - result.first, 0, kGirderListRowsPerPage);
  return result;
}

std::string GirderListConstructionText(const CInformationRecord& info) {
  return rbtext::Format("工事名称: %s %s %s %s", info.ConstructionName.c_str(),
                        info.ConstructionNameSub.c_str(), info.ConstructionAddress.c_str(),
                        info.ConstructionAddressSub.c_str());
}

std::string GirderListDateText(int year, int month, int day, int page, int pages) {
  return rbtext::Format("%d年 %d月 %d日", year, month, day) + "  " +
         rbtext::Format("page %d/%d", page, pages);
}

CGirderListLayout MakeGirderListLayout(double s) {
  auto units = [s](double tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  CGirderListLayout l;
  l.marginLeft = units(100);
  l.marginTop = units(50);
  l.titleArea = units(79);
  l.tableWidth = units(1824);
  l.rowHeight = units(50);
  l.tableHeight = 36 * l.rowHeight;
  l.headerGap = units(39);
  l.dashPitch = units(12);
  l.framePen = std::max(1, units(4));
  l.gridPen = std::max(1, units(1));
  l.titleBaseGap = units(10);
  l.cellTopGap = units(11);
  static const int kRight[] = {116, 284, 620, 1236, 1432, 1572, 1698, 1824};
  static const int kCell[] = {58, 200, 299, 635, 1251, 1557, 1683, 1761};
  static const EGirderCellAlign kAlign[] = {
      EGirderCellAlign::Centre, EGirderCellAlign::Centre, EGirderCellAlign::Left,
      EGirderCellAlign::Left,   EGirderCellAlign::Left,   EGirderCellAlign::Right,
      EGirderCellAlign::Right,  EGirderCellAlign::Centre};
  for (int c = 0; c < kGirderListPrintColumns; ++c) {
    l.columnRight[c] = units(kRight[c]);
    l.cellX[c] = units(kCell[c]);
    l.cellAlign[c] = kAlign[c];
  }
  return l;
}
