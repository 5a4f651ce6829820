#pragma once
// The export list as both export dialogs show it: the header list (1045), the record list
// (1046) with its count (1047), and the save format (the part filter 2044-2046, the part-name
// merge 1058, the length view 1025/1026). The dialogs lay the three boxes out and keep their
// own buttons.
#include <QString>
#include <vector>

#include "takeoff/exportlist.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QWidget;
namespace rbui {
class CCellTextModel;
}

namespace rbtakeoff {

class CExportListPanel {
 public:
  // The widgets belong to `owner`; `recordWidths` are the record list's column widths.
  CExportListPanel(QWidget* owner, const std::vector<int>& recordWidths);

  // The format as chosen: filter, merge, view.
  CExportOptions ReadOptions() const;
  // The view's radio button and the titles of the columns that change with it.
  void ShowView(int view);
  // The list's header rows, records and count.
  void ShowList(const CExportList& list);

  QGroupBox* HeaderBox;
  QGroupBox* RecordBox;
  QGroupBox* FormatBox;
  QTableView* ListHeader;
  QTableView* ListRecords;
  QLineEdit* EditCount;
  QRadioButton* RadioFilter[3];
  QCheckBox* CheckMerge;
  QRadioButton* RadioView[2];
  QButtonGroup* FilterGroup;
  QButtonGroup* ViewGroup;

 private:
  rbui::CCellTextModel* m_headerModel;
  rbui::CCellTextModel* m_recordModel;
};

}  // namespace rbtakeoff
