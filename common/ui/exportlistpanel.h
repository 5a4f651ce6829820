#pragma once
// The panel of the two export dialogs (the stock-length and cut-piece files): the header list
// (1045), the record list (1046) with its count (1047), and the save format (part filter
// 2044-2046, part-name merge 1058, length view 1025/1026). The dialogs lay the three boxes out,
// keep their own buttons and give the titles and texts of their list; their common base
// CExportListDialog holds the panel.
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "common/platform/text.h"
#include "common/ui/suitedialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QVBoxLayout;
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
  std::vector<int> m_recordWidths;  // pixels, each widened to its title where that is wider
  CCellTextModel* m_headerModel;
  CCellTextModel* m_recordModel;
};

// The base of the two export dialogs: the panel, its widgets under the names the dialogs' tests
// use, and 中断 asking "中断しますか？" (caption "確認") before it closes. A filter radio or the
// merge check calls OnFilterOrMerge, a view radio OnView.
class CExportListDialog : public CSuiteDialog {
  Q_OBJECT

 public:
  virtual void OnFilterOrMerge() = 0;
  virtual void OnView(int view) = 0;

  QTableView* m_listHeader;        // 1045
  QTableView* m_listRecords;       // 1046
  QLineEdit* m_editCount;          // 1047
  QRadioButton* m_radioFilter[3];  // 2044 全部位, 2045 ネジ除外, 2046 ネジのみ
  QCheckBox* m_checkMerge;         // 1058
  QRadioButton* m_radioView[2];    // 1025 定尺寸法, 1026 切寸本数

 protected:
  // The panel's arguments (see CExportListPanel).
  CExportListDialog(QWidget* parent, int columns, CExportListPanel::TitleFn title,
                    const std::vector<int>& recordWidths, std::set<int> rightAligned);
  ~CExportListDialog() override;

  void reject() override;

  // The header box (stretch 1), the record box (3) and the format box, one under the other.
  void AddPanelBoxes(QVBoxLayout* layout);
  // The view's radio button and the column titles of that view.
  void ShowView(int view) { m_panel->ShowView(view); }
  // The save format as the dialog's options: a struct with ScrewFilter, MergeNames and View.
  template <class Options>
  Options ReadOptionsAs() const {
    const CExportFormat format = m_panel->ReadFormat();
    Options options;
    options.ScrewFilter = format.Filter;
    options.MergeNames = format.MergeNames;
    options.View = format.View;
    return options;
  }
  // Shows `headerRows` header texts and the records of `list`, whose HeaderText(row) and
  // CellText(row, column) are CP932 and RowCount() counts the records.
  template <class List>
  void ShowExportList(int headerRows, const List& list) {
    m_panel->ShowList(
        headerRows,
        [&list](int row) {
          return QString::fromStdString(rbtext::Cp932ToUtf8(list.HeaderText(row)));
        },
        list.RowCount(),
        [&list](int row, int column) {
          return QString::fromStdString(rbtext::Cp932ToUtf8(list.CellText(row, column)));
        });
  }

  std::unique_ptr<CExportListPanel> m_panel;
};

}  // namespace rbui
