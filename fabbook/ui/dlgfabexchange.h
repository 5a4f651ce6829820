#pragma once
// The exchange program's windows besides the receive:
// - "　デ　ー　タ　転　送" (CDlgFabExchange), the main dialog: the project's site name, 送信用データ作成
//   (the send), 受信データ格納 (the receive dialog) and 環境の確認 (the environment dialog);
//   中断 or Escape closes it and the program ends.
// - " 環 境 設 定" (CDlgExchangeEnv): shows the transfer folder; only 中断 acts. Enter moves the
//   focus unless a button has it, at most once in 150 ms; F1 and F2 are swallowed.
// The send and the receive run behind the progress popup under the wait cursor; both come down
// when the work ends, failed or not.
#include <QString>
#include <functional>

#include "common/ui/suitedialog.h"
#include "fabbook/fabexchange.h"
#include "fabbook/fabexchangeapp.h"

class QLineEdit;
class QPushButton;

namespace rbfab {

// How a dialog runs the dialogs it opens (tests answer them without a modal loop); empty runs
// them with exec().
using ExchangeModalRunner = std::function<int(QDialog&)>;
int RunExchangeModal(const ExchangeModalRunner& runner, QDialog& dialog);

// Runs `work` behind a progress popup with the title line `title` (the window caption is the
// title after a space) under the wait cursor, each step's text shown in the popup; both come
// down when `work` returns, and a short beep follows.
void RunBehindProgress(const std::string& title,
                       const std::function<void(const rbfabx::CProgressFn&)>& work);

class CDlgFabExchange : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Reads the project's site name (1011, 1012; empty without a header row).
  explicit CDlgFabExchange(rbfabx::CFabExchangeApp& app, QWidget* parent = nullptr);

  void OnCreateSendData();  // 1000 送信用データ作成
  void OnReceive();         // 1001 受信データ格納: a beep, the receive dialog
  void OnEnvironment();     // 1002 環境の確認: a beep, the environment dialog
  // Passed on to the dialogs opened from here, and by them to theirs.
  void SetModalRunner(ExchangeModalRunner runner) { m_runModal = std::move(runner); }

  QLineEdit* SiteName() const { return m_siteName; }
  QLineEdit* SiteNameSub() const { return m_siteNameSub; }
  QPushButton* Button(int id) const;

 private:
  rbfabx::CFabExchangeApp& m_app;
  ExchangeModalRunner m_runModal;
  QLineEdit* m_siteName;     // 1011
  QLineEdit* m_siteNameSub;  // 1012
  QPushButton* m_send;       // 1000
  QPushButton* m_receive;    // 1001
  QPushButton* m_env;        // 1002
  QPushButton* m_cancel;     // 2
};

class CDlgExchangeEnv : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgExchangeEnv(const rbfabx::CFabExchangeApp& app, QWidget* parent = nullptr);

  void reject() override;  // 中断, Escape: a beep, closed

  QLineEdit* FolderField() const { return m_folder; }
  QPushButton* CancelButton() const { return m_cancel; }

 private:
  QLineEdit* m_folder;    // 1008
  QPushButton* m_cancel;  // 2
};

}  // namespace rbfab
