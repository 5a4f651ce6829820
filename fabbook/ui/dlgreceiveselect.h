#pragma once
// The receive side of the exchange program:
// - " 受 信 確 認" (CDlgReceiveSelect): the site of the transfer database (1007, 1008) and of the
//   current project (1009, 1010), the four items to take over (現場情報, 階層情報, 検索条件 and
//   加工明細, only the last ticked at first), 内容確認 and 受信実行. The receive is one
//   transaction on the project: a failure is reported and leaves the project as it was. The
//   dialog stays open after a receive.
// - " 内 容 確 認" (CDlgReceiveContents): the site texts of the transfer database and the number of
//   its lines that pass the current condition, read once before it opens; 検索設定 opens the
//   shared search dialog, which stores its condition in the project while the running program
//   keeps the one it holds (a later send reads the stored one).
#include <QString>
#include <array>
#include <map>

#include "common/ui/notelabel.h"
#include "common/ui/suitedialog.h"
#include "fabbook/fabexchange.h"
#include "fabbook/fabexchangeapp.h"
#include "fabbook/ui/dlgfabexchange.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rbfab {

class CDlgReceiveSelect : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Reads the site names of the transfer database and of the project (empty without a row).
  explicit CDlgReceiveSelect(rbfabx::CFabExchangeApp& app, QWidget* parent = nullptr);

  rbfabx::CReceiveItems Items() const;  // the four ticks
  void OnContents();  // 1001 内容確認: a beep, the content check (a failed read is reported)
  void OnReceive();   // 1002 受信実行
  void reject() override;  // 中断, Escape: a beep, closed
  void SetModalRunner(ExchangeModalRunner runner) { m_runModal = std::move(runner); }

  QCheckBox* Item(int id) const;   // 1003..1006
  QLineEdit* Field(int id) const;  // 1007..1010
  QPushButton* Button(int id) const;

 private:
  rbfabx::CFabExchangeApp& m_app;
  ExchangeModalRunner m_runModal;
  std::array<QCheckBox*, 4> m_items{};   // 1003..1006
  std::array<QLineEdit*, 4> m_fields{};  // 1007..1010
  QPushButton* m_contents;  // 1001
  QPushButton* m_receive;   // 1002
  QPushButton* m_cancel;    // 2
};

class CDlgReceiveContents : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Shows `contents` as read from the transfer database (ReadTransferContents).
  CDlgReceiveContents(rbfabx::CFabExchangeApp& app, const rbfabx::CTransferContents& contents,
                      QWidget* parent = nullptr);

  void OnSearchSetting();  // 3 検索設定
  void SetModalRunner(ExchangeModalRunner runner) { m_runModal = std::move(runner); }

  // 1001..1008 and 1010: the site texts (1004, 1005 stay empty); 1007 the count.
  QLineEdit* Field(int id) const;
  QPushButton* SearchButton() const { return m_search; }
  // Under the count: how many lines the condition left out (ReceiveLeftOutText), hidden for none.
  rbui::CNoteLabel* LeftOutNote() const { return m_leftOutNote; }

 private:
  rbfabx::CFabExchangeApp& m_app;
  ExchangeModalRunner m_runModal;
  std::map<int, QLineEdit*> m_fields;  // by dialog id
  rbui::CNoteLabel* m_leftOutNote;
  QPushButton* m_search;  // 3
  QPushButton* m_cancel;  // 2
};

}  // namespace rbfab
