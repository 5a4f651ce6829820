/*
 * Builds the fixed page layout of the printed girder list and the text line that names the
 * construction. The column titles stand in the same order as the texts from GirderListRowTexts, so
 * a change of order must be made in both.
 */
#include "members/beam/girderlistprint.h"

#include "common/platform/text.h"

CListPrintSpec GirderListPrintSpec() {
  CListPrintSpec spec;
  spec.m_strTitle = kGirderListPrintTitle;
  spec.m_nRowsPerPage = kGirderListRowsPerPage;
  using A = EListCellAlign;
  spec.m_columns = {
      {"番 号", 116, 58, A::Centre},     {"登録部位", 284, 200, A::Centre},
      {"登録階層", 620, 299, A::Left},   {"基準情報", 1236, 635, A::Left},
      {"基準符号", 1432, 1251, A::Left}, {"倍数", 1572, 1557, A::Right},
      {"連", 1698, 1683, A::Right},      {"増打個所", 1824, 1761, A::Centre},
  };
  return spec;
}

std::string GirderListConstructionText(const CInformationRecord& info) {
  return rbtext::Format("工事名称: %s %s %s %s", info.ConstructionName.c_str(),
                        info.ConstructionNameSub.c_str(), info.ConstructionAddress.c_str(),
                        info.ConstructionAddressSub.c_str());
}
