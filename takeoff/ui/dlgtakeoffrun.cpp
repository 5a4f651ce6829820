#include "takeoff/ui/dlgtakeoffrun.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <iostream>
#include <string>

#include "common/platform/uiservices.h"

namespace rbtakeoff {

CDlgTakeoffRun::CDlgTakeoffRun(CTakeoffApp& app, QWidget* parent)
    : CSuiteDialog(parent),
      m_app(app),
      m_store(app.ProgramFolder, app.ProjectFolder),
      m_run(std::make_unique<CTakeoffRun>(app.Masters, app.Condition, m_store)) {
  setWindowTitle(QStringLiteral("集計中"));
  auto* layout = new QVBoxLayout(this);
  m_text = new QLineEdit(QStringLiteral("集計の準備中！"), this);
  m_text->setReadOnly(true);
  m_text->setObjectName("progressText");
  m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  m_bar = new QProgressBar(this);
  m_bar->setObjectName("progressBar");
  m_bar->setRange(0, 1000);
  m_bar->setValue(0);
  m_bar->setTextVisible(false);
  m_cancel = new QPushButton(QStringLiteral("中  断"), this);
  m_cancel->setObjectName("cancel");
  m_cancel->setAutoDefault(false);
  layout->addWidget(m_text);
  layout->addWidget(m_bar);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(m_cancel);
  row->addStretch();
  layout->addLayout(row);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgTakeoffRun::reject);

  // Long steps report every few thousand lines; the window repaints without returning to the
  // event loop, so no tick or click can come in the middle of a step.
  m_run->OnProgress = [this] {
    ShowProgress();
    m_text->repaint();
    m_bar->repaint();
  };
  m_pacer = std::make_unique<rbui::CStepPacer>(rbui::CStepPacer::CMachine{
      [this] {
        m_run->Step();
        if (m_run->IsOver()) return rbui::EStepResult::Over;
        // Another program holds the project: look again after the pacer's poll.
        return m_run->Waiting() ? rbui::EStepResult::Wait : rbui::EStepResult::Next;
      },
      [this] { ShowProgress(); }, [this] { Finish(); }});
}

CDlgTakeoffRun::~CDlgTakeoffRun() {
  m_pacer->Stop();
  m_run.reset();  // a run that did not end is cancelled: the previous results stay
}

void CDlgTakeoffRun::showEvent(QShowEvent* event) {
  CSuiteDialog::showEvent(event);
  // The window is on the screen before the first step; it starts only once.
  if (!m_pacer->IsRunning() && m_run->State() == CTakeoffRun::kCheckArea && !m_run->IsOver())
    m_pacer->Start(0);
}

void CDlgTakeoffRun::ShowProgress() {
  m_text->setText(QString::fromStdString(m_run->Text()));
  m_bar->setValue(m_run->Progress());
}

void CDlgTakeoffRun::Finish() {
  if (m_run->Failed()) {
    // The reason goes to standard error as well: when the disk is full the failure cannot be
    // logged in the project either.
    std::cerr << "TallyRun: " << m_run->ErrorMessage() << '\n';
    std::string text = "集計作業の中断\n何らかのエラーが発生しています！";
    if (!m_run->ErrorMessage().empty()) text += "\n" + m_run->ErrorMessage();
    rbui::Ui().MessageBox(text, "異常終了", rbui::Buttons::Ok, rbui::Icon::Error);
  } else {
    rbui::Ui().MessageBox(TakeoffEndMessage(m_run->EndCounts()),
                          rbui::kCaptionConfirm);
  }
  accept();
}

void CDlgTakeoffRun::reject() {
  if (m_asking || m_run->IsOver()) return;
  m_asking = true;
  m_pacer->Hold();  // no step while the question is open
  const rbui::Answer answer =
      rbui::Ui().MessageBox("集計作業を中断しますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question);
  m_asking = false;
  if (answer != rbui::Answer::Yes) {
    m_pacer->Resume();
    return;
  }
  m_pacer->Stop();
  m_run->Cancel();
  QDialog::reject();
}

}  // namespace rbtakeoff
