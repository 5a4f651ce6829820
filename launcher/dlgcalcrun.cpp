#include "launcher/dlgcalcrun.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgusingstock.h"

namespace rblaunch {

CDlgCalcRun::CDlgCalcRun(CLauncherApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_run(app.m_strProgramFolder, app.m_strProjectFolder) {
  setWindowTitle(QStringLiteral(" 計 算 実 行"));
  auto* layout = new QVBoxLayout(this);

  auto addCheck = [this](QLayout* into, int id, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    box->setChecked(true);
    into->addWidget(box);
    m_checks[id] = box;
  };
  auto group = [this, layout](const char* title) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    layout->addWidget(box);
    return new QHBoxLayout(box);
  };
  QHBoxLayout* clear = group("初期化");
  addCheck(clear, 1105, "計算結果");
  addCheck(clear, 1106, "動作記録");
  QHBoxLayout* members = group("構造計算");
  // The member kinds, the extension structures and the take-off by the names the run's messages
  // give them.
  for (auto [id, program] : {std::pair{1095, EMemberProgram::Footing},
                             {1100, EMemberProgram::Pedestal},
                             {1096, EMemberProgram::Column},
                             {1097, EMemberProgram::Girder},
                             {1098, EMemberProgram::Slab},
                             {1099, EMemberProgram::Wall}})
    addCheck(members, id, CLoggedMembers::KindName(program));
  addCheck(group(""), 1102, kRunExtensionName);
  // The extension structures' program is not part of the suite: without it the step stays
  // unticked and cannot be ticked, so that a default run reports no missing program.
  if (!ProgramExists(app.m_strProgramFolder, CCalcRun::StepProgram(6))) {
    m_checks[1102]->setChecked(false);
    m_checks[1102]->setEnabled(false);
  }
  addCheck(group(""), 1103, kRunTakeOffName);

  // The function-key texts stand beside the buttons, and the keys press them.
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  int column = 0;
  for (auto [id, text, key] : {std::tuple{3, "在庫設定", "F5"}, {4, "全選択", "F6"},
                               {1, "計算実行", "F12"}, {2, "戻り", "ESC"}}) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setMinimumSize(110, 32);
    buttons->addWidget(new QLabel(QString::fromUtf8(key), this), 0, column, Qt::AlignCenter);
    buttons->addWidget(button, 1, column++);
    m_buttons[id] = button;
  }
  connect(m_buttons[3], &QPushButton::clicked, this, &CDlgCalcRun::OnStockSetting);
  connect(m_buttons[4], &QPushButton::clicked, this, &CDlgCalcRun::OnSelectAll);
  connect(m_buttons[1], &QPushButton::clicked, this, &CDlgCalcRun::OnStart);
  connect(m_buttons[2], &QPushButton::clicked, this, &CDlgCalcRun::reject);
  SetEnterButton(m_buttons[1]);
  MapKey(Qt::Key_F5, m_buttons[3]);
  MapKey(Qt::Key_F6, m_buttons[4]);
  MapKey(Qt::Key_F12, m_buttons[1]);

  m_pacer = std::make_unique<rbui::CStepPacer>(
      rbui::CStepPacer::CMachine{[this] { return StepRun(); }, {}, {}});
}

CCalcRunOptions CDlgCalcRun::ReadOptions() const {
  auto on = [this](int id) { return m_checks.at(id)->isChecked(); };
  CCalcRunOptions o;
  o.m_bTakeOff = on(1103);
  o.m_bFooting = on(1095);
  o.m_bColumn = on(1096);
  o.m_bGirder = on(1097);
  o.m_bMulti = on(1102);
  o.m_bSlab = on(1098);
  o.m_bWall = on(1099);
  o.m_bPier = on(1100);
  o.m_bClearResults = on(1105);
  o.m_bClearLog = on(1106);
  return o;
}

void CDlgCalcRun::OnStart() {
  if (m_run.Child().IsBusy() || m_checking) return;
  m_run.m_options = ReadOptions();
  // Nothing the run does could be kept: said once, before anything starts.
  if (const std::string text =
          rbdb::ProjectSaveProblem(m_app.m_strProjectFolder, kMsgRunNotSavable);
      !text.empty()) {
    rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  m_clearing = ClearingOf(m_run.m_options, m_checks.at(1102)->isEnabled());
  // Each ticked program's check runs its batch's read phase before anything is asked or
  // emptied; the pacer looks at them, so the window answers meanwhile.
  m_run.StartChecks(m_clearing);
  m_checkProgress = rbui::Ui().CreateProgress();
  if (m_checkProgress) m_checkProgress->SetTitle("計算実行");
  m_checkingText.clear();
  m_checking = true;
  m_pacer->Start(0);  // the dialog is already shown: the first step needs no delay
}

rbui::EStepResult CDlgCalcRun::StepCheck() {
  if (m_run.ChecksRunning()) {
    const std::string text = "確認中．．．計算に使うデータ（" + m_run.CheckingKinds() + "）";
    if (m_checkProgress && text != m_checkingText) m_checkProgress->SetMessage(text);
    m_checkingText = text;
    return rbui::EStepResult::Wait;
  }
  EndCheckProgress();
  if (!m_run.TellCheckFaults()) return rbui::EStepResult::Over;
  if (rbui::Ui().MessageBox(StartQuestion(m_clearing), rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return rbui::EStepResult::Over;
  rbui::Ui().Beep();
  if (!ClearCalcResults(m_app.m_strProjectFolder, m_clearing)) return rbui::EStepResult::Over;
  m_run.Start();
  return rbui::EStepResult::Next;
}

void CDlgCalcRun::EndCheckProgress() {
  m_checking = false;
  if (m_checkProgress) m_checkProgress->Close();
  m_checkProgress.reset();
}

rbui::EStepResult CDlgCalcRun::StepRun() {
  if (m_checking) return StepCheck();
  // While the program of the previous step runs, the pacer looks again after its short poll.
  if (m_run.IsRunning() && m_run.Child().IsBusy()) return rbui::EStepResult::Wait;
  return m_run.OnTick() ? rbui::EStepResult::Next : rbui::EStepResult::Over;
}

void CDlgCalcRun::OnStockSetting() {
  if (m_run.Child().IsBusy() || m_checking) return;
  rbui::Ui().Beep();
  rbui::CDlgUsingStock dialog(m_app.m_strProgramFolder, m_app.m_strProjectFolder, this);
  dialog.exec();
}

void CDlgCalcRun::OnSelectAll() {
  if (m_run.Child().IsBusy() || m_checking) return;
  rbui::Ui().Beep();
  for (auto& [id, box] : m_checks)
    if (box->isEnabled()) box->setChecked(true);
}

void CDlgCalcRun::reject() {
  rbui::Ui().Beep();
  m_pacer->Stop();
  // Checks still running are ended: nothing was asked or emptied.
  m_run.EndChecks();
  EndCheckProgress();
  m_run.Stop();
  rbui::CSuiteDialog::reject();
}

}  // namespace rblaunch
