/*
 * Compares the site held in the transfer folder with the site of the project, shows what a
 * transfer contains, and takes the ticked parts of it into the project. The first dialog loads
 * both sites' texts when it is built; its ticks become a CReceiveItems, of which the content check
 * uses the condition tick and the receive uses all four. Both commands run their work behind the
 * progress popup in a lambda that fills a local result, and they judge that result only after the
 * popup is down. The second dialog is a view of contents already read, and it passes the modal
 * runner on to the search dialog it opens.
 */
#include "fabbook/ui/dlgreceiveselect.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgsearchsetting.h"
#include "common/ui/qtext.h"

namespace rbfab {

namespace {

using rbui::Q;

constexpr char kMsgReceiveQuestion[] =
    "加工明細以外のデータは現在のデータに上書きされます。\n"
    "準備が出来ましたら　”はい(Y)”　を選択してください！";

// The parent owns the field, so callers keep the bare pointer and do not delete it. The dialog id
// goes into the object name: id 1007 gives "edit1007".
QLineEdit* ShownText(QWidget* parent, int id, const std::string& text) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  rbui::ShowReadOnly(edit);
  edit->setText(Q(text));
  return edit;
}

// A push button in a QDialog is an auto-default one unless told otherwise, and Enter could then
// press it from another field. Turning that off leaves Enter to the dialog's own key handling.
QPushButton* NewButton(QWidget* parent, const char* text, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// ---- 受信確認 ----

CDlgReceiveSelect::CDlgReceiveSelect(rbfabx::CFabExchangeApp& app, QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 受 信 確 認"));
  // Two separate fault texts, so that a failure in one folder does not hide one in the other. They
  // are held until the end of the constructor, when all widgets exist and the messages can be
  // shown.
  std::string receivedFault, currentFault;
  const CInformationRecord received = rbfabx::LoadSiteTexts(m_app.TransferFolder, &receivedFault);
  const CInformationRecord current = rbfabx::LoadSiteTexts(m_app.ProjectFolder, &currentFault);
  m_fields[0] = ShownText(this, 1007, received.ConstructionName);
  m_fields[1] = ShownText(this, 1008, received.ConstructionNameSub);
  m_fields[2] = ShownText(this, 1009, current.ConstructionName);
  m_fields[3] = ShownText(this, 1010, current.ConstructionNameSub);

  auto* layout = new QVBoxLayout(this);
  auto* sites = new QGridLayout;
  sites->addWidget(new QLabel(QStringLiteral("受信現場"), this), 0, 0);
  sites->addWidget(m_fields[0], 0, 1);
  sites->addWidget(m_fields[1], 1, 1);
  sites->addWidget(new QLabel(QStringLiteral("▼　データ追加"), this), 2, 1, Qt::AlignCenter);
  sites->addWidget(new QLabel(QStringLiteral("格納現場"), this), 3, 0);
  sites->addWidget(m_fields[2], 3, 1);
  sites->addWidget(m_fields[3], 4, 1);
  sites->setColumnStretch(1, 1);
  layout->addLayout(sites);

  auto* itemsBox = new QGroupBox(QStringLiteral("受信項目"), this);
  auto* itemsRow = new QHBoxLayout(itemsBox);
  // The order is fixed by Items() and by the ids: index 0 is read back as Information and named
  // check1003, index 3 as Lines and named check1006. A name moved here alone would tick the wrong
  // item.
  const char* names[] = {"現場情報", "階層情報", "検索条件", "加工明細"};
  for (int i = 0; i < 4; ++i) {
    m_items[i] = new QCheckBox(QString::fromUtf8(names[i]), itemsBox);
    m_items[i]->setObjectName(QStringLiteral("check%1").arg(1003 + i));
    itemsRow->addWidget(m_items[i]);
  }
  // The question asked before a receive says that everything except 加工明細 overwrites the project's
  // data, so those three items start unticked and need a deliberate tick.
  m_items[3]->setChecked(true);
  layout->addWidget(itemsBox);

  auto* buttons = new QHBoxLayout;
  m_contents = NewButton(this, "内容確認", "button1001");
  m_receive = NewButton(this, "受信実行(F12)", "button1002");
  m_cancel = NewButton(this, "中断(ESC)", "button2");
  buttons->addWidget(m_contents);
  buttons->addStretch(1);
  buttons->addWidget(m_receive);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);

  connect(m_contents, &QPushButton::clicked, this, &CDlgReceiveSelect::OnContents);
  connect(m_receive, &QPushButton::clicked, this, &CDlgReceiveSelect::OnReceive);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgReceiveSelect::reject);
  // The key its label shows (Escape closes the dialog as 中断 does).
  MapKey(Qt::Key_F12, m_receive);
  // Site texts that cannot be read show empty: never without saying why.
  for (const std::string* fault : {&receivedFault, &currentFault})
    if (!fault->empty())
      rbui::Ui().MessageBox(*fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

// Reads the boxes as they stand at the moment of the call; nothing is cached, so a caller that
// needs one steady answer has to keep the returned copy.
rbfabx::CReceiveItems CDlgReceiveSelect::Items() const {
  rbfabx::CReceiveItems items;
  items.Information = m_items[0]->isChecked();
  items.Floors = m_items[1]->isChecked();
  items.Condition = m_items[2]->isChecked();
  items.Lines = m_items[3]->isChecked();
  return items;
}

QCheckBox* CDlgReceiveSelect::Item(int id) const {
  // The range test protects the array: id 1005 gives index 2, and an id outside 1003 to 1006 gives
  // null, which the caller has to expect.
  return id >= 1003 && id <= 1006 ? m_items[static_cast<size_t>(id - 1003)] : nullptr;
}

QLineEdit* CDlgReceiveSelect::Field(int id) const {
  return id >= 1007 && id <= 1010 ? m_fields[static_cast<size_t>(id - 1007)] : nullptr;
}

QPushButton* CDlgReceiveSelect::Button(int id) const {
  switch (id) {
    case 1001: return m_contents;
    case 1002: return m_receive;
    case 2: return m_cancel;
    default: return nullptr;
  }
}

void CDlgReceiveSelect::OnContents() {
  rbui::Ui().Beep();
  // Declared outside the lambda, which fills it by reference, because it is still needed after the
  // popup has gone.
  rbfabx::CTransferContents contents;
  RunBehindProgress("受信データ確認", [&](const rbfabx::CProgressFn& step) {
    // The read is given no progress function, so its single step text is announced here by hand.
    step("確認中．．．受信データ確認");
    contents = rbfabx::ReadTransferContents(m_app.TransferFolder, m_app.Condition,
                                            m_app.SearchScope(), Items().Condition);
  });
  // Tested before the dialog is built, because CDlgReceiveContents shows whatever it is given
  // without looking at Ok.
  if (!contents.Ok) {
    rbui::Ui().MessageBox("受信データを確認できませんでした。\n" + contents.Error,
                          rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  CDlgReceiveContents dialog(m_app, contents, this);
  // The runner has to be handed over before the dialog runs, since the dialog uses it to open the
  // search setting.
  dialog.SetModalRunner(m_runModal);
  RunExchangeModal(m_runModal, dialog);
}

void CDlgReceiveSelect::OnReceive() {
  // Taken once at the start, so the items received are those ticked when the command was given.
  const rbfabx::CReceiveItems items = Items();
  // Comes before the question, so nobody is asked to confirm a receive into a project that does
  // not take writes.
  if (!rbdb::ProjectTakesWrites(m_app.ProjectFolder, "受信")) return;
  if (rbui::Ui().MessageBox(kMsgReceiveQuestion, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  rbfabx::CExchangeResult result;
  RunBehindProgress("転送データ受信", [&](const rbfabx::CProgressFn& step) {
    result = rbfabx::ReceiveFromTransfer(
        m_app.ProjectFolder, m_app.TransferFolder, items, m_app.Floors, m_app.Condition,
        m_app.SearchScope(), step, [](std::int32_t refused, const std::string& reason) {
          return rbui::Ui().MessageBox(rbfabx::RefusedLinesQuestion(refused, reason),
                                       rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                                       rbui::Icon::Warning) == rbui::Answer::Yes;
        });
  });
  // Declined and NothingToTransfer are tested before Ok, so that neither is reported as a failed
  // receive.
  if (result.Declined) return;  // the user chose to import nothing; nothing was written
  if (result.NothingToTransfer) {
    rbui::Ui().MessageBox(result.Error, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  if (!result.Ok) {
    rbui::Ui().MessageBox(
        "受信できませんでした。現在のデータは前のままです。\n" + result.Error,
        rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // Skipped data does not make the receive a failure: this warning comes first and the normal
  // closing message still follows it.
  if (!result.Skipped.empty())
    rbui::Ui().MessageBox(rbfabx::SkippedMessage(result.Skipped), rbui::kCaptionConfirm,
                          rbui::Buttons::Ok, rbui::Icon::Warning);
  rbui::Ui().MessageBox(rbfabx::ReceivedMessage(result), rbui::kCaptionConfirm);
}

void CDlgReceiveSelect::reject() {
  rbui::Ui().Beep();
  CSuiteDialog::reject();
}

// ---- 内容確認 ----

CDlgReceiveContents::CDlgReceiveContents(rbfabx::CFabExchangeApp& app,
                                         const rbfabx::CTransferContents& contents,
                                         QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 内 容 確 認"));
  const CInformationRecord& s = contents.Site;
  // Each field must exist before the lines below fill it, as Field() returns null for an id not
  // yet in the map. The list has no 1009, so Field(1009) stays null.
  for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010}) {
    m_fields[id] = ShownText(this, id, "");
    // Room for 24 capital Ms in the field's own font, so the width follows the font size.
    m_fields[id]->setMinimumWidth(m_fields[id]->fontMetrics().horizontalAdvance('M') * 24);
  }
  Field(1002)->setText(Q(s.ConstructionName));
  Field(1003)->setText(Q(s.ConstructionNameSub));
  Field(1006)->setText(Q(s.DesignName));
  Field(1008)->setText(Q(s.AdditionalName));
  Field(1001)->setText(Q(s.CustomerName));
  Field(1010)->setText(Q(s.BuildName));
  Field(1007)->setText(QString::number(contents.Lines));
  Field(1007)->setAlignment(Qt::AlignRight);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const struct {
    const char* label;
    int first, second;  // second 0: one field
  } rows[] = {{"現場名称", 1002, 1003}, {"現場住所", 1004, 1005}, {"建設会社", 1001, 0},
              {"設計会社", 1006, 0},    {"積算会社", 1008, 0},    {"施工会社", 1010, 0}};
  int row = 0;
  // The label is placed before row moves on, so it stands beside the first field of its group. The
  // two site names take rows 0 and 1, the address rows 2 and 3, and the four companies rows 4 to
  // 7.
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.label), this), row, 0);
    grid->addWidget(Field(r.first), row++, 1);
    if (r.second != 0) grid->addWidget(Field(r.second), row++, 1);
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  auto* countBox = new QGroupBox(QStringLiteral("加工明細の登録件数"), this);
  auto* countRow = new QHBoxLayout(countBox);
  countRow->addWidget(Field(1007), 1);
  countRow->addWidget(new QLabel(QStringLiteral("件"), countBox));
  layout->addWidget(countBox);
  // The lines the condition leaves out of the count, told under it (empty: none).
  m_leftOutNote = new rbui::CNoteLabel(
      Q(rbfabx::ReceiveLeftOutText(contents.LeftOut, contents.TransferCondition)), this);
  m_leftOutNote->setVisible(!m_leftOutNote->Note().isEmpty());
  layout->addWidget(m_leftOutNote);

  auto* buttons = new QHBoxLayout;
  m_search = NewButton(this, "検索設定", "button3");
  m_cancel = NewButton(this, "中断(ESC)", "button2");
  buttons->addWidget(m_search);
  buttons->addStretch(1);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  connect(m_search, &QPushButton::clicked, this, &CDlgReceiveContents::OnSearchSetting);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgReceiveContents::reject);
}

// Uses find because operator[] would add a null entry for an unknown id, and could not be called
// in a const method.
QLineEdit* CDlgReceiveContents::Field(int id) const {
  auto found = m_fields.find(id);
  return found == m_fields.end() ? nullptr : found->second;
}

void CDlgReceiveContents::OnSearchSetting() {
  rbui::Ui().Beep();
  // The dialog stores its condition in the project; the running program keeps the one it holds
  // and the count shown is not redone.
  rbtakeoff::CDlgSearchSetting dialog(m_app.ProjectFolder, m_app.Floors, m_app.Parts,
                                      rbtakeoff::CDlgSearchSetting::EStart::Takeoff, this);
  // Set before the dialog runs, so that it opens with the condition the program holds. Its result
  // code is not used afterwards.
  dialog.SetCondition(m_app.Condition);
  RunExchangeModal(m_runModal, dialog);
}

}  // namespace rbfab
