/*
 * Gathers the setup facts into m_rows and gives those same rows to the list and to the printer, so
 * the page holds what the list was filled with. The three update buttons start their programs
 * through one shared child slot, and while that slot is busy printing and closing are ignored.
 * Enter is filtered here before the base class handles any other key. The second dialog shows a
 * picture painted in code and closes with one button.
 */
#include "launcher/dlgsetupinfo.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/suitefonts.h"

namespace rblaunch {

CDlgSetupInfo::CDlgSetupInfo(CLauncherApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("セットアップ情報"));
  setFont(rbui::SuiteFont(rbui::kFontPGothic, 9));
  auto* layout = new QVBoxLayout(this);
  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1102"));
  m_list->setMinimumSize(640, 360);
  m_list->InsertColumns({{"項目", 320}, {"値", 320}});
  m_list->SetSingleSelection(false);
  layout->addWidget(m_list, 1);

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  // The id becomes part of the object name, so 1104 is found as "button1104"; Button() answers to
  // the same numbers.
  auto add = [&](int id, const char* text, int row, int column) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    buttons->addWidget(button, row, column);
    return button;
  };
  buttons->addWidget(new QLabel(QStringLiteral("更新プログラムを起動します"), this), 0, 0, 1, 3);
  m_btnGrade = add(1104, "材種更新", 1, 0);
  m_btnDiameter = add(1106, "径更新", 1, 1);
  m_btnKind = add(1105, "部位更新", 1, 2);
  m_btnPrint = add(1103, "印刷", 1, 3);
  m_btnCancel = add(2, "中断", 1, 4);
  buttons->addWidget(new QLabel(QStringLiteral("F11"), this), 2, 3, Qt::AlignCenter);
  buttons->addWidget(new QLabel(QStringLiteral("ESC"), this), 2, 4, Qt::AlignCenter);
  // The lambdas keep only a pointer to the program name, which is enough because string literals
  // live as long as the program.
  connect(m_btnGrade, &QPushButton::clicked, this, [this] { OnUpdate("GradeMaster"); });
  connect(m_btnDiameter, &QPushButton::clicked, this, [this] { OnUpdate("DiameterMaster"); });
  connect(m_btnKind, &QPushButton::clicked, this, [this] { OnUpdate("MemberKindMaster"); });
  connect(m_btnPrint, &QPushButton::clicked, this, &CDlgSetupInfo::OnPrint);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgSetupInfo::reject);

  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  MapKey(Qt::Key_F11, [this] { OnPrint(); });
  MapKey(Qt::Key_F12, [] {});  // the hidden OK: nothing
  // The list and its columns must exist by now, because FillList writes straight into m_list.
  FillList();
  StampKeyTime();
}

QPushButton* CDlgSetupInfo::Button(int id) const {
  switch (id) {
    case 2: return m_btnCancel;
    case 1103: return m_btnPrint;
    case 1104: return m_btnGrade;
    case 1105: return m_btnKind;
    case 1106: return m_btnDiameter;
  }
  return nullptr;
}

// Replaces m_rows as a whole and builds the list texts from it in the same order. Later prints use
// these rows without gathering the facts again.
void CDlgSetupInfo::FillList() {
  m_rows = SetupInfoRows(GatherSetupInfo(m_app.m_strProgramFolder), m_app.m_strProgramFolder);
  std::vector<std::vector<std::string>> texts;
  texts.reserve(m_rows.size());
  for (const CSetupInfoRow& row : m_rows) texts.push_back({row.Item, row.Value});
  m_list->Fill(texts);
}

void CDlgSetupInfo::OnPrint() {
  if (m_child.IsBusy()) return;
  PrintSetupInfo(m_rows);
}

void CDlgSetupInfo::OnUpdate(const char* program) {
  // The slot passed here is the one OnPrint and reject test, so a running update program holds
  // both of them back.
  StartChildProgram(m_child,
                    {m_app.m_strProgramFolder, program, std::nullopt, EStartVariant::D, {}});
}

void CDlgSetupInfo::reject() {
  // The slot is a member of this dialog and would be destroyed with it, so the dialog has to
  // outlive the program it started.
  if (m_child.IsBusy()) return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

// A true result means the key is used up. With the focus on button 1104, Enter gives true and is
// dropped, so it cannot start a master update; on the print button it gives false and Qt passes it
// on to the button.
bool CDlgSetupInfo::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Only the print and close buttons take Enter; anywhere else it is dropped.
    QWidget* focus = QApplication::focusWidget();
    return focus != m_btnPrint && focus != m_btnCancel;
  }
  return rbui::CSuiteDialog::HandleKey(event);
}

// ---- support information ----

namespace {

// The picture of the support information (318 x 276 pixels).
QPixmap SupportPicture() {
  QPixmap picture(318, 276);
  picture.fill(QColor(0x1f, 0x3b, 0x66));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.setFont(rbui::SuiteFont(rbui::kFontPGothic, 28));
  // The two texts have separate bands, y 40 to 119 and y 150 to 189, so they cannot overlap while
  // each fits its own band.
  painter.drawText(QRect(0, 40, 318, 80), Qt::AlignCenter, QStringLiteral("zizoz"));
  painter.setFont(rbui::SuiteFont(rbui::kFontGothic, 12));
  painter.drawText(QRect(0, 150, 318, 40), Qt::AlignCenter, QStringLiteral("サポート情報"));
  return picture;
}

}  // namespace

CDlgSupportInfo::CDlgSupportInfo(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("サポート情報"));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(SupportPicture());
  layout->addWidget(picture);
  auto* ok = new QPushButton(QStringLiteral("確認(ESC)"), this);
  ok->setObjectName(QStringLiteral("button1"));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignCenter);
  connect(ok, &QPushButton::clicked, this, &CDlgSupportInfo::accept);
  SetEnterButton(ok);
}

}  // namespace rblaunch
