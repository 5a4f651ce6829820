/*
 * Lets the user choose a source and a target project folder from the same list for a copy. Each
 * change of a combo box runs OnChoice, which stores the index and shows the two construction names
 * from that folder's project header. The dialog closes as accepted only when AcceptCopyChoice
 * agrees to the stored pair. Combo positions are used directly as indexes into m_folders, so both
 * must keep the same order.
 */
#include "picker/dlgprojectcopy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/projectheader.h"
#include "common/platform/uiservices.h"
#include "picker/projectlist.h"
#include "picker/projectselector.h"

CDlgProjectCopy::CDlgProjectCopy(std::vector<std::string> folders, QWidget* parent)
    : CSuiteDialog(parent), m_folders(std::move(folders)) {
  setWindowTitle(QStringLiteral("複写選択"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  m_source = new QComboBox(this);
  m_target = new QComboBox(this);
  for (QComboBox* list : {m_source, m_target}) {
    for (const auto& folder : m_folders) list->addItem(QString::fromStdString(folder));
    // Qt selects the first item added to an empty combo box; -1 takes that back, so the user has
    // to choose. The signals are connected further down, so filling the lists loads no project
    // header.
    list->setCurrentIndex(-1);
    list->setMinimumWidth(420);
  }
  // The loop variable is a reference to the pointer, because a copy would leave m_names itself
  // unfilled.
  for (QLineEdit*& name : m_names) {
    name = new QLineEdit(this);
    name->setReadOnly(true);
  }
  grid->addWidget(new QLabel(QStringLiteral("複写元フォルダ"), this), 0, 0);
  grid->addWidget(m_source, 0, 1);
  grid->addWidget(m_names[0], 1, 1);
  grid->addWidget(m_names[1], 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("複写先フォルダ"), this), 3, 0);
  grid->addWidget(m_target, 3, 1);
  grid->addWidget(m_names[2], 4, 1);
  grid->addWidget(m_names[3], 5, 1);
  layout->addLayout(grid);

  for (const char* line :
       {"【注意事項】", "１．複写機能は｢物件選択｣画面に表示されている物件を作成",
        "済みのフォルダに複写します。", "２．複写先フォルダを新規作成する場合は、物件選択画面の",
        "｢新規登録｣機能で作成してから複写します。"})
    layout->addWidget(new QLabel(QString::fromUtf8(line), this));

  auto* buttons = new QGridLayout;
  auto* ok = new QPushButton(QStringLiteral("実行"), this);
  auto* cancel = new QPushButton(QStringLiteral("中断"), this);
  buttons->addWidget(ok, 0, 0);
  buttons->addWidget(cancel, 0, 1);
  buttons->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignCenter);
  buttons->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignCenter);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &CDlgProjectCopy::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgProjectCopy::reject);
  connect(m_source, &QComboBox::currentIndexChanged, this,
          [this] { OnChoice(m_source, m_names[0], m_names[1], m_nSourceIndex); });
  connect(m_target, &QComboBox::currentIndexChanged, this,
          [this] { OnChoice(m_target, m_names[2], m_names[3], m_nTargetIndex); });

  MapKey(Qt::Key_F12, ok);
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
}

// Fields 0 and 1 are the names of the source, 2 and 3 those of the target; i is not range-checked.
QString CDlgProjectCopy::NameText(int i) const { return m_names[i]->text(); }

void CDlgProjectCopy::OnChoice(QComboBox* list, QLineEdit* name, QLineEdit* nameSub, int& index) {
  // The index is stored before the header is read, so a folder with an unreadable header still
  // counts as chosen when accept() runs.
  index = list->currentIndex();
  CInformationRecord header;
  std::string fault;
  if (index >= 0 && index < static_cast<int>(m_folders.size()) &&
      LoadProjectHeader(m_folders[static_cast<size_t>(index)], &header, &fault)) {
    name->setText(QString::fromStdString(header.ConstructionName));
    nameSub->setText(QString::fromStdString(header.ConstructionNameSub));
  } else {
    // Clearing both fields keeps the names of the previous choice from standing beside a different
    // folder.
    name->clear();
    nameSub->clear();
  }
  // A header that cannot be read is told, never shown as a project without names.
  if (!fault.empty())
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

void CDlgProjectCopy::accept() {
  // The target index can be -1 while nothing is chosen; AcceptCopyChoice then gets an empty folder
  // name and m_folders is not indexed. If it refuses the choice, the dialog stays open.
  const bool known = m_nTargetIndex >= 0 && m_nTargetIndex < static_cast<int>(m_folders.size());
  if (AcceptCopyChoice(m_nSourceIndex, m_nTargetIndex,
                       known ? m_folders[static_cast<size_t>(m_nTargetIndex)] : std::string()))
    CSuiteDialog::accept();
}

void CDlgProjectCopy::reject() {
  rbui::Ui().Beep();
  CSuiteDialog::reject();
}

