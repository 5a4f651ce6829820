/*
 * Runs the data transfer from a dialog with three commands. Sending asks first, works behind a
 * progress popup and, only on success, copies the floors and the search condition it used into the
 * running program. Receiving and the folder display each open a child dialog through
 * RunExchangeModal, where a runner can take the place of the modal loop. The site names at the top
 * are loaded once, in the constructor.
 */
#include "fabbook/ui/dlgfabexchange.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"
#include "fabbook/ui/dlgreceiveselect.h"

namespace rbfab {

namespace {

using rbui::Q;

constexpr char kMsgSendQuestion[] =
    "現在設定されている検索条件により加工明細データを抽出します！\n"
    "準備が出来ましたら　”はい(Y)”　を選択してください！";

// Read-only stops only the user's typing, so the text can still be set afterwards.
QLineEdit* ShownText(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  rbui::ShowReadOnly(edit);
  edit->setText(Q(text));
  return edit;
}

}  // namespace

// An empty runner means the normal modal loop. Either way the dialog's result code comes back,
// though the callers here do not use it.
int RunExchangeModal(const ExchangeModalRunner& runner, QDialog& dialog) {
  return runner ? runner(dialog) : dialog.exec();
}

// The work runs directly in this call and is finished on return, so a caller's lambda may capture
// its locals by reference. Its outcome is not seen here: the closing beep sounds after a failed
// run as well, and the caller must pass results out through a captured variable.
void RunBehindProgress(const std::string& title,
                       const std::function<void(const rbfabx::CProgressFn&)>& work) {
  // There may be no popup; the work then runs all the same and its step messages are dropped.
  std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
  if (progress) {
    progress->SetTitle(title);
    progress->SetCaption(" " + title);
  }
  {
    // The inner block ends the wait cursor before the popup closes, and so before any message box
    // the caller shows next.
    rbui::CWaitCursor wait;
    work([&](const std::string& step) {
      if (progress) progress->SetMessage(step);
    });
  }
  if (progress) progress->Close();
  rbui::Ui().Beep();
}

// ---- 　デ　ー　タ　転　送 ----

CDlgFabExchange::CDlgFabExchange(rbfabx::CFabExchangeApp& app, QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("　デ　ー　タ　転　送"));
  // The fault text is kept until the end of the constructor, so the message comes when all fields
  // and buttons are in place.
  std::string siteFault;
  const CInformationRecord site = rbfabx::LoadSiteTexts(m_app.ProjectFolder, &siteFault);
  auto* layout = new QVBoxLayout(this);
  auto* siteRow = new QHBoxLayout;
  siteRow->addWidget(new QLabel(QStringLiteral("現場名称"), this));
  m_siteName = ShownText(this, "edit1011", site.ConstructionName);
  m_siteNameSub = ShownText(this, "edit1012", site.ConstructionNameSub);
  auto* names = new QVBoxLayout;
  names->addWidget(m_siteName);
  names->addWidget(m_siteNameSub);
  siteRow->addLayout(names, 1);
  layout->addLayout(siteRow);

  auto* grid = new QGridLayout;
  // The table holds the addresses of the button members, which the loop below fills; they must not
  // be connected before it has run.
  const struct {
    const char* text;
    const char* name;
    const char* explanation;
    QPushButton** button;
  } commands[] = {
      {"送信用データ作成", "button1000", "所定のフォルダに転送用のデータを作成します。", &m_send},
      {"受信データ格納", "button1001",
       "所定のフォルダに受信されているデータから指定するデータを取得します。", &m_receive},
      {"環境の確認", "button1002", "転送に使用するフォルダ名を参照します。", &m_env},
  };
  int row = 0;
  for (const auto& c : commands) {
    *c.button = new QPushButton(QString::fromUtf8(c.text), this);
    (*c.button)->setObjectName(c.name);
    (*c.button)->setAutoDefault(false);
    grid->addWidget(*c.button, row, 0);
    grid->addWidget(new QLabel(QString::fromUtf8(c.explanation), this), row, 1);
    ++row;
  }
  layout->addLayout(grid);
  m_cancel = new QPushButton(QStringLiteral("中断(ESC)"), this);
  m_cancel->setObjectName("button2");
  // Without this, Enter in the dialog could press 中断 as Qt's automatic default button.
  m_cancel->setAutoDefault(false);
  layout->addWidget(m_cancel, 0, Qt::AlignRight);

  connect(m_send, &QPushButton::clicked, this, &CDlgFabExchange::OnCreateSendData);
  connect(m_receive, &QPushButton::clicked, this, &CDlgFabExchange::OnReceive);
  connect(m_env, &QPushButton::clicked, this, &CDlgFabExchange::OnEnvironment);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgFabExchange::reject);
  // Site texts that cannot be read show empty: never without saying why.
  if (!siteFault.empty())
    rbui::Ui().MessageBox(siteFault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

// The ids match the numbers in the object names; any other id gives null.
QPushButton* CDlgFabExchange::Button(int id) const {
  switch (id) {
    case 1000: return m_send;
    case 1001: return m_receive;
    case 1002: return m_env;
    case 2: return m_cancel;
    default: return nullptr;
  }
}

void CDlgFabExchange::OnCreateSendData() {
  // Any answer but Yes returns before anything is read or written.
  if (rbui::Ui().MessageBox(kMsgSendQuestion, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  // Declared outside the lambda because it has to outlive the progress run; the checks below read
  // it.
  rbfabx::CExchangeResult result;
  RunBehindProgress("転送データ作成", [&](const rbfabx::CProgressFn& step) {
    result = rbfabx::SendToTransfer(m_app.ProjectFolder, m_app.TransferFolder,
                                    m_app.SearchScope(), step);
  });
  // This case is tested before Ok so that having nothing to send gets a warning with its own text,
  // not the failure message below. Both early returns leave the floors and condition of m_app as
  // they were.
  if (result.NothingToTransfer) {
    rbui::Ui().MessageBox(result.Error, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  if (!result.Ok) {
    rbui::Ui().MessageBox("転送用のデータを作成できませんでした。転送用のデータは前のままです。\n" +
                              result.Error,
                          rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // The send read the project's floors and condition: the running program holds them from now.
  m_app.Floors = result.Floors;
  m_app.Condition = result.Condition;
  rbui::Ui().MessageBox(rbfabx::SentMessage(result), rbui::kCaptionConfirm);
}

void CDlgFabExchange::OnReceive() {
  rbui::Ui().Beep();
  CDlgReceiveSelect dialog(m_app, this);
  // The runner is handed on so that dialogs opened from the receive selection can be answered the
  // same way.
  dialog.SetModalRunner(m_runModal);
  RunExchangeModal(m_runModal, dialog);
}

void CDlgFabExchange::OnEnvironment() {
  rbui::Ui().Beep();
  // The dialog lives on the stack although it has a parent; it is destroyed on return and removes
  // itself from the parent's children.
  CDlgExchangeEnv dialog(m_app, this);
  RunExchangeModal(m_runModal, dialog);
}

// ---- 環境設定 ----

CDlgExchangeEnv::CDlgExchangeEnv(const rbfabx::CFabExchangeApp& app, QWidget* parent)
    : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral(" 環 境 設 定"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("送受信用の作業フォルダ"), this));
  // Read-only but in the focus order: Enter moves from it to 中断.
  m_folder = new QLineEdit(this);
  m_folder->setObjectName("edit1008");
  m_folder->setReadOnly(true);
  m_folder->setText(Q(app.TransferFolder));
  // The width is measured from the text just set, so this must follow setText. A folder name 300
  // pixels wide gives a minimum of 316, the extra 16 leaving room for the frame and margins.
  m_folder->setMinimumWidth(m_folder->fontMetrics().horizontalAdvance(m_folder->text()) + 16);
  layout->addWidget(m_folder);
  layout->addWidget(new QLabel(QStringLiteral("※　上記フォルダが転送に使用されます。"), this));
  m_cancel = new QPushButton(QStringLiteral("中断(ESC)"), this);
  m_cancel->setObjectName("button2");
  layout->addWidget(m_cancel, 0, Qt::AlignRight);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgExchangeEnv::reject);
  // Escape is not bound to the button here; QDialog's own handling of that key calls reject().
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  SetEnterMovesFocus(true);
  m_folder->setFocus();
}

// The button's click also ends here; the base class does the actual closing after the beep.
void CDlgExchangeEnv::reject() {
  rbui::Ui().Beep();
  CSuiteDialog::reject();
}

}  // namespace rbfab
