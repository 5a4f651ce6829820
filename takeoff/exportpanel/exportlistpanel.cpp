/*
 * Builds the widgets of the export list and moves values between them and the export options and
 * list. The constructor makes a text model and a view for each of the two lists, and groups the
 * radio buttons under ids that ReadOptions later returns as option values. ShowView changes the
 * button and the titles, while ShowList fills the cells and the count. Neither calls the other, so
 * after a change of view the caller also has to pass a list for that view to ShowList.
 */
#include "takeoff/exportpanel/exportlistpanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform/text.h"
#include "common/ui/celltextmodel.h"

namespace rbtakeoff {

CExportListPanel::CExportListPanel(QWidget* owner, const std::vector<int>& recordWidths) {
  m_headerModel = new rbui::CCellTextModel(owner);
  m_headerModel->SetColumns({"No", "情報"});
  m_recordModel = new rbui::CCellTextModel(owner);
  QStringList titles;
  for (int c = 0; c < kExportColumns; ++c)
    titles << QString::fromUtf8(ExportColumnTitle(c, kExportStockView));
  m_recordModel->SetColumns(titles, {6});
  ListHeader = rbui::MakeCellTextView(m_headerModel, {50, 1000});
  ListRecords = rbui::MakeCellTextView(m_recordModel, recordWidths);

  HeaderBox = new QGroupBox("ヘッダ", owner);
  (new QVBoxLayout(HeaderBox))->addWidget(ListHeader);
  RecordBox = new QGroupBox("集計データレコード", owner);
  auto* recordLayout = new QVBoxLayout(RecordBox);
  recordLayout->addWidget(ListRecords);
  auto* countRow = new QHBoxLayout;
  // Made without a parent, like the label and buttons below; Qt hands it to the group box once its
  // layout is attached to the box's layout.
  EditCount = new QLineEdit;
  EditCount->setReadOnly(true);
  EditCount->setMaximumWidth(100);
  countRow->addWidget(new QLabel("登録レコード数"));
  countRow->addWidget(EditCount);
  countRow->addStretch();
  recordLayout->addLayout(countRow);

  FormatBox = new QGroupBox("保存形式", owner);
  auto* formatLayout = new QHBoxLayout(FormatBox);
  FilterGroup = new QButtonGroup(owner);
  const char* const kFilters[3] = {"全部位", "ネジ除外", "ネジのみ"};
  for (int i = 0; i < 3; ++i) {
    RadioFilter[i] = new QRadioButton(kFilters[i]);
    // The id is the button's position, so checkedId() gives the option value directly.
    FilterGroup->addButton(RadioFilter[i], i);
    formatLayout->addWidget(RadioFilter[i]);
  }
  CheckMerge = new QCheckBox("部位名称を集約");
  formatLayout->addWidget(CheckMerge);
  ViewGroup = new QButtonGroup(owner);
  const char* const kViews[2] = {"定尺寸法", "切寸本数"};
  for (int i = 0; i < 2; ++i) {
    RadioView[i] = new QRadioButton(kViews[i]);
    ViewGroup->addButton(RadioView[i], i);
    formatLayout->addWidget(RadioView[i]);
  }
  formatLayout->addStretch();
  RadioFilter[kExportAllParts]->setChecked(true);
  CheckMerge->setChecked(true);
  RadioView[kExportStockView]->setChecked(true);
}

CExportOptions CExportListPanel::ReadOptions() const {
  CExportOptions options;
  // checkedId() is -1 when no button is checked; the maximum turns that into 0, the first choice.
  options.ScrewFilter = std::max(0, FilterGroup->checkedId());
  options.MergeNames = CheckMerge->isChecked();
  options.View = std::max(0, ViewGroup->checkedId());
  return options;
}

void CExportListPanel::ShowView(int view) {
  // A value other than kExportCutView checks button 0, and the exclusive group unchecks the other
  // one.
  RadioView[view == kExportCutView ? 1 : 0]->setChecked(true);
  // Just these four titles depend on the view; the rest stay as the constructor set them.
  for (int c = 7; c <= 10; ++c)
    m_recordModel->SetColumnTitle(c, QString::fromUtf8(ExportColumnTitle(c, view)));
}

void CExportListPanel::ShowList(const CExportList& list) {
  // Both callbacks refer to the caller's list without copying it, so they are valid only while
  // that list lives. Row 0 is numbered "0001".
  m_headerModel->Reset(kExportHeaderRows, [&list](int row, int column) {
    return column == 0 ? QString::asprintf("%04d", row + 1)
                       : QString::fromStdString(rbtext::Cp932ToUtf8(list.HeaderText(row)));
  });
  m_recordModel->Reset(list.RowCount(), [&list](int row, int column) {
    return QString::fromStdString(rbtext::Cp932ToUtf8(list.CellText(row, column)));
  });
  EditCount->setText(QString::number(list.RowCount()));
}

}  // namespace rbtakeoff
