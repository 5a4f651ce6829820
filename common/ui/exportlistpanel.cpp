/*
 * Builds the two lists and the format choices of an export dialog and connects them to it.
 * CExportListPanel creates the widgets, fills the lists through callbacks given to ShowList, and
 * turns the checked buttons into a CExportFormat. CExportListDialog owns one panel, keeps its own
 * pointers to the widgets, and passes clicks on to OnFilterOrMerge and OnView. The boxes are in no
 * layout until AddPanelBoxes is called.
 */
#include "common/ui/exportlistpanel.h"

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
#include <utility>

#include "common/platform/uiservices.h"
#include "common/ui/celltextmodel.h"

namespace rbui {

// The boxes and button groups are Qt children of `owner`, which deletes them; the panel only
// points to them.
CExportListPanel::CExportListPanel(QWidget* owner, int columns, TitleFn title,
                                   const std::vector<int>& recordWidths,
                                   std::set<int> rightAligned)
    : m_columns(columns), m_title(std::move(title)), m_recordWidths(recordWidths) {
  m_headerModel = new CCellTextModel(owner);
  m_headerModel->SetColumns({"No", "情報"});
  m_recordModel = new CCellTextModel(owner);
  QStringList titles;
  // The titles are those of view 0, matching the view button checked at the end of the
  // constructor.
  for (int c = 0; c < m_columns; ++c) titles << m_title(c, 0);
  m_recordModel->SetColumns(titles, std::move(rightAligned));
  ListHeader = MakeCellTextView(m_headerModel, {50, 1000});
  ListRecords = MakeCellTextView(m_recordModel, recordWidths);

  HeaderBox = new QGroupBox("ヘッダ", owner);
  (new QVBoxLayout(HeaderBox))->addWidget(ListHeader);
  RecordBox = new QGroupBox("集計データレコード", owner);
  auto* recordLayout = new QVBoxLayout(RecordBox);
  recordLayout->addWidget(ListRecords);
  // Done after the list is in its box, because a widget takes its font from its parent and the
  // widths depend on that font.
  FitCellTextColumns(*ListRecords, m_recordWidths);  // in the window's font
  auto* countRow = new QHBoxLayout;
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
  // The loop index becomes the button's id, and ReadFormat returns that id as Filter: "ネジ除外" gives
  // 1. Reordering the labels changes what each number selects.
  for (int i = 0; i < 3; ++i) {
    RadioFilter[i] = new QRadioButton(kFilters[i]);
    FilterGroup->addButton(RadioFilter[i], i);
    formatLayout->addWidget(RadioFilter[i]);
  }
  CheckMerge = new QCheckBox("部位名称を集約");
  formatLayout->addWidget(CheckMerge);
  ViewGroup = new QButtonGroup(owner);
  const char* const kViews[2] = {"定尺寸法", "切寸本数"};
  // Ids work as above: 0 is "定尺寸法" and 1 is "切寸本数", the number ShowView takes.
  for (int i = 0; i < 2; ++i) {
    RadioView[i] = new QRadioButton(kViews[i]);
    ViewGroup->addButton(RadioView[i], i);
    formatLayout->addWidget(RadioView[i]);
  }
  formatLayout->addStretch();
  RadioFilter[0]->setChecked(true);
  CheckMerge->setChecked(true);
  RadioView[0]->setChecked(true);
}

CExportFormat CExportListPanel::ReadFormat() const {
  CExportFormat format;
  // checkedId() is -1 when no button is checked; max turns that into the first choice, 0.
  format.Filter = std::max(0, FilterGroup->checkedId());
  format.MergeNames = CheckMerge->isChecked();
  format.View = std::max(0, ViewGroup->checkedId());
  return format;
}

// Changes the button, the titles and the widths, but not the rows, which ShowList sets. Any view
// other than 1 checks button 0, while m_title receives the number as passed.
void CExportListPanel::ShowView(int view) {
  RadioView[view == 1 ? 1 : 0]->setChecked(true);
  for (int c = 0; c < m_columns; ++c) m_recordModel->SetColumnTitle(c, m_title(c, view));
  FitCellTextColumns(*ListRecords, m_recordWidths);
}

void CExportListPanel::ShowList(int headerRows, const std::function<QString(int row)>& header,
                                int rows,
                                const std::function<QString(int row, int column)>& cell) {
  // `header` is captured by copy, so the lambda does not depend on the argument outliving this
  // call. Column 0 is numbered from 1: row 0 shows "0001".
  m_headerModel->Reset(headerRows, [header](int row, int column) {
    return column == 0 ? QString::asprintf("%04d", row + 1) : header(row);
  });
  m_recordModel->Reset(rows, cell);
  EditCount->setText(QString::number(rows));
}

CExportListDialog::CExportListDialog(QWidget* parent, int columns,
                                     CExportListPanel::TitleFn title,
                                     const std::vector<int>& recordWidths,
                                     std::set<int> rightAligned)
    : CSuiteDialog(parent),
      m_panel(std::make_unique<CExportListPanel>(this, columns, std::move(title), recordWidths,
                                                 std::move(rightAligned))) {
  // These point to the panel's own widgets, so a change through either pointer is the same change.
  m_listHeader = m_panel->ListHeader;
  m_listRecords = m_panel->ListRecords;
  m_editCount = m_panel->EditCount;
  for (int i = 0; i < 3; ++i) m_radioFilter[i] = m_panel->RadioFilter[i];
  m_checkMerge = m_panel->CheckMerge;
  for (int i = 0; i < 2; ++i) m_radioView[i] = m_panel->RadioView[i];
  // idClicked and clicked follow a click, not setChecked, so ShowView can check a button without
  // calling OnView again.
  connect(m_panel->FilterGroup, &QButtonGroup::idClicked, this, [this] { OnFilterOrMerge(); });
  connect(m_checkMerge, &QCheckBox::clicked, this, [this] { OnFilterOrMerge(); });
  connect(m_panel->ViewGroup, &QButtonGroup::idClicked, this, [this](int id) { OnView(id); });
}

CExportListDialog::~CExportListDialog() = default;

// Spare height is shared 1 to 3 between headers and records: of 400 extra pixels the records get
// about 300. The format box has no stretch.
void CExportListDialog::AddPanelBoxes(QVBoxLayout* layout) {
  layout->addWidget(m_panel->HeaderBox, 1);
  layout->addWidget(m_panel->RecordBox, 3);
  layout->addWidget(m_panel->FormatBox);
}

// Whatever ends in reject() asks first, and any answer but yes leaves the dialog open.
void CExportListDialog::reject() {
  if (Ui().MessageBox("中断しますか？", kCaptionConfirm, Buttons::YesNo, Icon::Question) !=
      Answer::Yes)
    return;
  QDialog::reject();
}

}  // namespace rbui
