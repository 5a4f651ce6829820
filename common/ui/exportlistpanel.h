#pragma once
// The panel of the two export dialogs (the stock-length and cut-piece files): the header list
// (1045), the record list (1046) with its count (1047), and the save format (part filter
// 2044-2046, part-name merge 1058, length view 1025/1026). The dialogs lay the three boxes out,
// keep their own buttons and give the titles and texts of their list.
#include <QString>
#include <functional>
#include <set>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QWidget;

namespace rbui {

class CCellTextModel;

// The save format as chosen: part filter 0..2, part-name merge, length view 0..1.
struct CExportFormat {
  int Filter = 0;
  bool MergeNames = true;
  int View = 0;
};

class CExportListPanel {
 public:
  using TitleFn = std::function<QString(int column, int view)>;
  // The widgets belong to `owner`. The record list has `columns` columns titled by `title` for
  // the view on show, `recordWidths` wide, `rightAligned` to the right. It starts at filter 0,
  // merge on, view 0.
  CExportListPanel(QWidget* owner, int columns, TitleFn title,
                   const std::vector<int>& recordWidths, std::set<int> rightAligned);

  CExportFormat ReadFormat() const;
  // The view's radio button and the column titles of that view.
  void ShowView(int view);
  // The header rows ("%04d" and the text), the records and their count.
  void ShowList(int headerRows, const std::function<QString(int row)>& header, int rows,
                const std::function<QString(int row, int column)>& cell);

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
  int m_columns;
  TitleFn m_title;
  CCellTextModel* m_headerModel;
  CCellTextModel* m_recordModel;
};

}  // namespace rbui
