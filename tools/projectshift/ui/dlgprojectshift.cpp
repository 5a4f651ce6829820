/*
 * Lets the user pick a source project, a destination project and groups of data, then copies them
 * in a window that shows how far the run is. CDlgProjectShift keeps the choices in its widgets;
 * OnStart reads them, refuses unusable ones and hands both folders and the flags to a
 * CDlgShiftProgress. That dialog owns the run and the pacer that steps it in slices, so the window
 * can repaint and take a click between slices. Its result code, and the run it still holds after
 * closing, decide the closing message.
 */
#include "tools/projectshift/ui/dlgprojectshift.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"

namespace rbshift {

namespace {

using rbui::Q;

}  // namespace

// ---------------------------------------------------------------------------------------------

CDlgShiftProgress::CDlgShiftProgress(const std::string& sourceFolder,
                                     const std::string& destFolder, const CShiftFlags& flags,
                                     QWidget* parent)
    : CSuiteDialog(parent), m_run(sourceFolder, destFolder, flags) {
  setWindowTitle(QStringLiteral("データの転送中"));
  // No system menu: the window is closed through "中  断" only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  m_sourceEdit = new QLineEdit(this);
  m_destEdit = new QLineEdit(this);
  m_message = new QLineEdit(this);
  for (QLineEdit* e : {m_sourceEdit, m_destEdit, m_message}) rbui::ShowReadOnly(e);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, CShiftRun::kActivityRange);
  m_progress->setTextVisible(false);
  m_stop = new QPushButton(QStringLiteral("中  断"), this);
  // A QDialog presses an auto-default button on Enter, which here would open the stop question by
  // accident.
  m_stop->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("転送元フォルダ"), this), 0, 0);
  grid->addWidget(m_sourceEdit, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("転送先フォルダ"), this), 1, 0);
  grid->addWidget(m_destEdit, 1, 1);
  grid->addWidget(m_message, 2, 0, 1, 2);
  grid->addWidget(m_progress, 3, 0, 1, 2);
  grid->addWidget(m_stop, 4, 1, Qt::AlignRight);
  resize(520, 180);
  ConsumeKeys({Qt::Key_F1, Qt::Key_Return, Qt::Key_Enter});

  // The pacer gets three callbacks: one step of the run, the end of a slice, and the end of the
  // whole run. They capture this, so the pacer must not call them once the dialog's members are
  // going away.
  m_pacer = std::make_unique<rbui::CStepPacer>(rbui::CStepPacer::CMachine{
      [this] {
        // The wait cursor shows while a slice runs, not between slices.
        if (!m_wait) m_wait = std::make_unique<rbui::CWaitCursor>();
        // Step() returning false means the run is over, whether it succeeded or not; the last
        // callback reads Outcome() to tell the two apart.
        return m_run.Step() ? rbui::EStepResult::Next : rbui::EStepResult::Over;
      },
      [this] {
        m_wait.reset();
        ShowState();
      },
      [this] { done(m_run.Outcome() == EShiftOutcome::Done ? kShiftFinished : kShiftFailed); }});
  connect(m_stop, &QPushButton::clicked, this, &CDlgShiftProgress::reject);
  ShowState();
}

// Stops the pacer while the members its callbacks use still exist: m_wait is declared after
// m_pacer and is therefore destroyed before it.
CDlgShiftProgress::~CDlgShiftProgress() { m_pacer->Stop(); }

void CDlgShiftProgress::showEvent(QShowEvent* event) {
  CSuiteDialog::showEvent(event);
  // The first step comes as soon as the window is on the screen, once.
  if (m_startPending) {
    // Cleared before the start, so a later show event, such as after hiding the window, does not
    // start the run again.
    m_startPending = false;
    m_pacer->Start(0);
  }
}

// Copies the run's state into the widgets. It is called once at construction and then after a
// slice, not after a single step, so the display can lag the run by up to one slice.
void CDlgShiftProgress::ShowState() {
  m_sourceEdit->setText(Q(m_run.SourceFolder()));
  m_destEdit->setText(Q(m_run.DestFolder()));
  m_message->setText(Q(m_run.Message()));
  m_progress->setValue(m_run.Activity());
}

// Ignored while the question is already open, since its event loop can deliver another Escape or
// click, and once the run has ended, since the pacer's last callback then closes the window with
// its own result.
void CDlgShiftProgress::reject() {
  if (m_asking || m_run.Outcome() != EShiftOutcome::Running) return;
  m_asking = true;
  // Steps are held before the run is suspended; in the other order a step could run in between and
  // write again.
  m_pacer->Hold();
  m_run.Suspend();  // no write lock while the question is open
  const bool stop = rbui::Ui().MessageBox("転送作業を中断しますか？", rbui::kCaptionConfirm,
                                          rbui::Buttons::YesNo) == rbui::Answer::Yes;
  m_asking = false;
  if (!stop) {
    // Nothing here undoes Suspend(): the run carries on with its next step.
    m_pacer->Resume();
    return;
  }
  // The pacer stops first so that no step reaches a stopped run. Closing through done() with
  // kShiftStopped, not the base reject(), keeps the result among the EShiftResult values.
  m_pacer->Stop();
  m_run.Stop();
  done(kShiftStopped);
}

// ---------------------------------------------------------------------------------------------

CDlgProjectShift::CDlgProjectShift(const std::string& programFolder, QWidget* parent)
    : CSuiteDialog(parent), m_projects(LoadShiftProjects(programFolder, &m_loadFault)) {
  // The initialiser above passes the address of m_loadFault while m_projects is being built, so
  // the header must keep m_loadFault declared before m_projects.
  setWindowTitle(QStringLiteral("登録データの転送"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  m_source = new QComboBox(this);
  m_dest = new QComboBox(this);
  m_sourceFolder = new QComboBox(this);
  m_destFolder = new QComboBox(this);
  // The prompt takes entry 0, which shifts the projects to entries 1 and up; the folder lists get
  // no prompt.
  m_source->addItem(QStringLiteral("転送元データを指定してください！"));
  m_dest->addItem(QStringLiteral("転送先データを指定してください！"));
  for (const auto& p : m_projects) {
    m_source->addItem(Q(p.Entry));
    m_dest->addItem(Q(p.Entry));
    m_sourceFolder->addItem(Q(p.Folder));
    m_destFolder->addItem(Q(p.Folder));
  }
  m_source->setCurrentIndex(0);
  m_dest->setCurrentIndex(0);
  // Adding the first item to an empty combo box selects it, so the folder lists are set back to no
  // selection to match the prompts.
  m_sourceFolder->setCurrentIndex(-1);
  m_destFolder->setCurrentIndex(-1);
  m_sourceFolder->setEnabled(false);
  m_destFolder->setEnabled(false);
  // Entry i of a project list and entry i - 1 of its folder list name the same project.
  connect(m_source, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Choosing entry 2 shows folder entry 1; choosing the prompt gives -1, which clears the
    // folder.
    m_sourceFolder->setCurrentIndex(i - 1);
    rbui::Ui().Beep();
  });
  connect(m_dest, &QComboBox::currentIndexChanged, this, [this](int i) {
    m_destFolder->setCurrentIndex(i - 1);
    rbui::Ui().Beep();
  });

  // The position in m_groups is the group number that Flags() and the run use, so the boxes below
  // are laid out by that index.
  for (int g = 0; g < kShiftGroups; ++g) m_groups[g] = new QCheckBox(GroupName(g), this);
  m_fixed = new QCheckBox(QStringLiteral("積算明細(掛-固定)"), this);
  m_fixed->setEnabled(false);
  auto box = [this](const char* title, std::initializer_list<QCheckBox*> boxes) {
    auto* group = new QGroupBox(QString::fromUtf8(title), this);
    auto* v = new QVBoxLayout(group);
    for (QCheckBox* b : boxes) v->addWidget(b);
    v->addStretch(1);
    return group;
  };
  auto* groups = new QHBoxLayout;
  groups->addWidget(box("断面データ", {m_groups[0], m_groups[1], m_groups[2], m_groups[3],
                                       m_groups[4]}));
  groups->addWidget(box("構造データ", {m_groups[5], m_groups[6], m_groups[7], m_groups[8],
                                       m_groups[9], m_groups[10], m_groups[11]}));
  // m_fixed is placed beside the group boxes but is not in m_groups, so Flags() does not read it.
  groups->addWidget(box("計算集計データ", {m_groups[12], m_groups[13], m_groups[14],
                                           m_groups[15], m_fixed}));

  m_start = new QPushButton(QStringLiteral("転　送　開　始"), this);
  m_end = new QPushButton(QStringLiteral("終　了"), this);
  for (QPushButton* b : {m_start, m_end}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("転送元のデータ"), this), 0, 0);
  grid->addWidget(m_sourceFolder, 0, 1);
  grid->addWidget(m_source, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("転送先のデータ"), this), 2, 0);
  grid->addWidget(m_destFolder, 2, 1);
  grid->addWidget(m_dest, 3, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("転送するデータを指定してください。"), this), 4, 0,
                  1, 2);
  grid->addLayout(groups, 5, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("※　本機能は加算（追加）モードで転送します。"), this),
                  6, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_start);
  buttons->addWidget(m_end);
  grid->addLayout(buttons, 7, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // The height comes from the size hint, so this has to follow the filling of the layout.
  resize(620, sizeHint().height());
  ConsumeKeys({Qt::Key_F1});
  // Projects left out of the lists because they could not be read are told.
  if (!m_loadFault.empty())
    rbui::Ui().MessageBox(m_loadFault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);

  connect(m_start, &QPushButton::clicked, this, &CDlgProjectShift::OnStart);
  connect(m_end, &QPushButton::clicked, this, &CDlgProjectShift::reject);
}

// The empty braces start all entries at false; the loop then writes the first kShiftGroups of
// them.
CShiftFlags CDlgProjectShift::Flags() const {
  CShiftFlags flags{};
  for (int g = 0; g < kShiftGroups; ++g) flags[g] = m_groups[g]->isChecked();
  return flags;
}

// Checks run in a fixed order and the first failure ends the start with one message, leaving the
// choices as they are for another try.
void CDlgProjectShift::OnStart() {
  auto refuse = [](const char* text) {
    rbui::Ui().MessageBox(text, kCaptionSelection, rbui::Buttons::Ok, rbui::Icon::Warning);
  };
  const int source = m_source->currentIndex();
  const int dest = m_dest->currentIndex();
  // Entry 0 is the prompt and -1 means no selection; both count as nothing chosen.
  if (source <= 0) return refuse(kMsgNoSource);
  if (dest <= 0) return refuse(kMsgNoDest);
  // The folder is looked up by index: source 2 reads folder entry 1. The checks above guarantee an
  // index of at least 0.
  const std::string sourceFolder = m_sourceFolder->itemText(source - 1).toStdString();
  const std::string destFolder = m_destFolder->itemText(dest - 1).toStdString();
  // One project on both sides would copy its registrations onto themselves and empty its
  // labour rates.
  if (IsSameProject(sourceFolder, destFolder)) return refuse(kMsgSameProject);
  const CShiftFlags flags = Flags();
  bool any = false;
  for (bool f : flags) any = any || f;
  if (!any) return refuse(kMsgNoGroup);
  // Either project may have been damaged or emptied since the lists were read.
  for (const std::string& folder : {sourceFolder, destFolder}) {
    // An empty text means no problem was found. The source is examined first, so if both projects
    // are bad only the source is reported.
    const std::string problem = rbdb::ProjectDatabaseProblem(folder);
    if (!problem.empty()) {
      rbui::Ui().MessageBox(problem, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
      return;
    }
  }
  // A destination this user cannot save into is told before the question, naming its file: the
  // program shows no notice of it at its start, as it chooses its projects in this window.
  if (!rbdb::ProjectTakesWrites(destFolder, "転送")) return;
  if (rbui::Ui().MessageBox(kMsgAskStart, rbui::kCaptionConfirm, rbui::Buttons::YesNo) !=
      rbui::Answer::Yes)
    return;

  // Lives on the stack until this method returns, so Run() can still be read for the closing text
  // after the window has closed.
  CDlgShiftProgress progress(sourceFolder, destFolder, flags, this);
  const int result = m_runProgress(progress);
  // A result other than finished or failed is reported as a stop, without the error icon.
  if (result == kShiftFinished)
    rbui::Ui().MessageBox(kMsgFinished, rbui::kCaptionConfirm);
  else if (result == kShiftFailed)
    rbui::Ui().MessageBox(ClosingText(progress.Run()), rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  else
    rbui::Ui().MessageBox(ClosingText(progress.Run()), rbui::kCaptionConfirm);
}

// Only Yes reaches the base class, which closes the window; with another answer it stays open with
// its choices intact.
void CDlgProjectShift::reject() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo) ==
      rbui::Answer::Yes)
    CSuiteDialog::reject();
}

}  // namespace rbshift
