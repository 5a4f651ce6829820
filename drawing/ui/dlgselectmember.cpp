#include "drawing/ui/dlgselectmember.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "common/db/columntables.h"
#include "common/db/recordops.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "members/common/memberreglist.h"

namespace {

struct CButtonPlace {
  int id;
  const char* text;
  const char* key;
  bool unbuilt;  // no handler: disabled
};

}  // namespace

CDlgSelectMember::CDlgSelectMember(const char* caption, const char* chooseText, bool hideUnbuilt,
                                   QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* layout = new QVBoxLayout(this);
  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1000"));
  m_list->SetSingleSelection(false);
  RegisterControl(1000, m_list);
  layout->addWidget(m_list, 1);
  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgSelectMember::Choose);

  const CButtonPlace places[] = {{1001, "新規登録", "F3", true}, {1005, chooseText, "F5", false},
                                 {1006, "複写", "F6", true},     {1002, "削除", "F8", true},
                                 {1004, "登録検査", "F10", true}, {1003, "一覧印刷", "F11", true},
                                 {0, nullptr, "F12", false},      {2, "中断", "ESC", false}};
  auto* row = new QGridLayout;
  layout->addLayout(row);
  int column = 0;
  for (const CButtonPlace& place : places) {
    auto* key = new QLabel(QString::fromUtf8(place.key), this);
    key->setAlignment(Qt::AlignCenter);
    row->addWidget(key, 0, column);
    if (place.text) {
      QPushButton* button = MakeButton(place.id, place.text, place.id == 1005 || place.id == 2);
      row->addWidget(button, 1, column);
      if (place.unbuilt) {
        button->setEnabled(false);
        if (hideUnbuilt) {
          button->hide();
          key->hide();
        }
      }
    }
    ++column;
  }
  QPushButton* ok = MakeButton(1, "OK");
  ok->hide();
  connect(Button(1005), &QPushButton::clicked, this, &CDlgSelectMember::Choose);
  connect(Button(2), &QPushButton::clicked, this, &CDlgSelectMember::reject);
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  SetEnterMovesFocus(true);
}

int CDlgSelectMember::RowsPerPage() const {
  const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
  return std::max(1, m_list->viewport()->height() / rowHeight);
}

int CDlgSelectMember::TopRow() const { return std::max(0, m_list->rowAt(0)); }

void CDlgSelectMember::FillRows(const std::vector<std::vector<std::string>>& rows) {
  rbui::CWaitCursor wait;
  m_list->DeleteAllItems();
  m_list->Fill(rows);
}

void CDlgSelectMember::ScrollToTop(int row) {
  if (row < 0 || row >= m_list->rowCount()) return;
  m_list->scrollToItem(m_list->item(row, 0), QAbstractItemView::PositionAtTop);
}

void CDlgSelectMember::SelectOnly(int row) {
  if (row < 0 || row >= m_list->rowCount()) return;
  m_list->selectionModel()->setCurrentIndex(
      m_list->model()->index(row, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CDlgSelectMember::Choose() {
  const std::vector<int> selected = m_list->SelectedRows();
  if (selected.empty()) {
    rbui::Ui().MessageBox(kMsgSelectionIncomplete, "エラー", rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  if (selected.size() > 1) return;
  m_chosen = std::atoi(m_list->GetItemText(selected.front(), 0).c_str());
  accept();
}

void CDlgSelectMember::CloseWithOk() {
  if (m_list->GetSelectedCount() > 0) {
    Choose();
    return;
  }
  m_chosen = -1;
  accept();
}

void CDlgSelectMember::reject() {
  if (rbui::Ui().MessageBox(kMsgAbortAsk, "確認", rbui::Buttons::YesNo, rbui::Icon::Question) !=
      rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---------------------------------------------------------------------------------------------

CDlgSelectGirder::CDlgSelectGirder(const std::vector<CGirderChoice>& choices,
                                   std::int32_t showNo, QWidget* parent)
    : CDlgSelectMember(" 梁 デ ー タ 選 択", "選択", true, parent) {
  m_list->InsertColumns({{"番 号", 50}, {"登録部材", 80}, {"登録階層", 80}, {"基準情報", 150},
                         {"基準符号", 80}, {"倍数", 50}, {"連", 50}, {"増打個所", 80}});
  MapKey(Qt::Key_F5, Button(1005));
  std::vector<std::vector<std::string>> rows;
  for (const CGirderChoice& choice : choices) {
    if (choice.RcdNo == showNo) m_remembered = static_cast<int>(rows.size());
    rows.push_back(choice.Texts);
  }
  FillRows(rows);
  // The list opens with its first row current and selected, so 選択 (F5) at once takes it.
  SelectOnly(0);
}

void CDlgSelectGirder::showEvent(QShowEvent* event) {
  CDlgSelectMember::showEvent(event);
  // Once the list has its final size.
  QTimer::singleShot(0, this, [this] { ShowRemembered(); });
}

void CDlgSelectGirder::ShowRemembered() {
  const int n = m_list->rowCount();
  if (n == 0 || m_remembered < 0 || n < RowsPerPage()) return;
  // The row before the last choice at the top; the choice current and selected, so what is
  // marked is what 選択 takes.
  ScrollToTop(std::max(0, m_remembered - 1));
  SelectOnly(m_remembered);
}

// ---------------------------------------------------------------------------------------------

std::vector<std::string> ColumnSelectRowTexts(const CSingleChainRecord& head,
                                              const CMasterStore& masters) {
  return {rbtext::Format("%06d", head.RcdNo), head.GroupInfo, MemberFloorText(head.Floor, masters),
          head.StdMark, rbtext::Format("%d", head.Multiple),
          rbtext::Format("%d", head.Continuous)};
}

CDlgSelectColumn::CDlgSelectColumn(const std::vector<CSingleChainRecord>& heads,
                                   const CMasterStore& masters, QWidget* parent)
    : CDlgSelectMember(" 柱 デ ー タ 選 択", "選 択", false, parent) {
  m_list->InsertColumns({{"番 号", 50}, {"基準情報", 250}, {"立上階層", 100}, {"基準符号", 100},
                         {"倍数", 50}, {"連", 50}});
  // F5 is the key shown under 選択; F2 chose before and still does.
  MapKey(Qt::Key_F5, Button(1005));
  MapKey(Qt::Key_F2, Button(1005));
  // F12 is the hidden OK. With rows selected it takes them as 選択 does (one is chosen, several
  // only beep); without a selection it closes with OK at once, the choice -1, and the document
  // shows an empty column sheet.
  MapKey(Qt::Key_F12, [this] { CloseWithOk(); });
  std::vector<std::vector<std::string>> rows;
  for (const CSingleChainRecord& head : heads) rows.push_back(ColumnSelectRowTexts(head, masters));
  FillRows(rows);
  // The list opens with its first row current and selected, so 選択 (F5) at once takes it.
  SelectOnly(0);
}

void CDlgSelectColumn::showEvent(QShowEvent* event) {
  CDlgSelectMember::showEvent(event);
  QTimer::singleShot(0, this, [this] { ShowLastPage(); });
}

void CDlgSelectColumn::ShowLastPage() {
  const int n = m_list->rowCount();
  const int p = RowsPerPage();
  if (n == 0 || n <= p) return;
  // A list longer than a page opens at its last page, its first row shown current and selected,
  // so what 選択 takes is in sight.
  const int row = std::clamp(p * (n / p) + 1, 0, n - 1);
  m_list->scrollToItem(m_list->item(row, 0), QAbstractItemView::EnsureVisible);
  SelectOnly(TopRow());
}
