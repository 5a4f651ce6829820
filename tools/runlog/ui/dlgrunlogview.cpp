/*
 * Builds two dialogs: the log viewer and the count comparison it opens. A click on a check box
 * rereads the log from the project folder, filters it and hands the resulting texts to the list's
 * model. Printing takes its rows from that same model, so paper and list agree, while clearing
 * empties the stored log and then refills the list. Read faults come back as a text that is empty
 * on success, and each caller shows a filled one in a message box.
 */
#include "tools/runlog/ui/dlgrunlogview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "tools/runlog/ui/logprintjob.h"

namespace rblog {
namespace {

// Shared by both dialogs: a read-only table that selects whole rows. The parent owns it; the
// caller still has to set a model.
QTableView* MakeList(QWidget* parent) {
  auto* list = new QTableView(parent);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setShowGrid(true);
  list->verticalHeader()->hide();
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

}  // namespace

// Keeps a reference to `app`, not a copy, so `app` must outlive the dialog. The widgets come first
// and the first fill last, because filling reads the check boxes.
CRunLogViewDlg::CRunLogViewDlg(const CRunLogViewApp& app, QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 動 作 確 認"));
  auto* group = new QGroupBox(QStringLiteral("出力項目"), this);
  auto* groupLayout = new QHBoxLayout(group);
  auto box = [&](const char* text, bool ticked) {
    auto* b = new QCheckBox(QString::fromUtf8(text), group);
    b->setChecked(ticked);
    groupLayout->addWidget(b);
    // The handler captures only `this`, since it runs long after the constructor's locals are
    // gone. `clicked` reports user clicks and click(), not setChecked(), so ticking a box from
    // code does not refill the list.
    connect(b, &QCheckBox::clicked, this, [this] {
      rbui::Ui().Beep();
      FillList();
    });
    return b;
  };
  m_section = box("断面チェック", true);
  m_structure = box("構造チェック", true);
  m_calc = box("計算チェック", true);
  m_takeOff = box("集計チェック", true);
  m_errorsOnly = box("エラーのみ", false);
  m_checkNum = new QPushButton(QStringLiteral("計算数比較"), this);

  m_list = MakeList(this);
  m_list->setModel(&m_model);
  // Widths are set after the model, because the header has no sections to resize until the model
  // supplies its columns.
  const int widths[kLogColumns] = {60, 80, 80, 80, 80, 80, 50, 300};
  for (int c = 0; c < kLogColumns; ++c) m_list->setColumnWidth(c, widths[c]);
  // The description takes the rest of the list's width; a text still longer is shown whole on
  // hover.
  m_list->horizontalHeader()->setStretchLastSection(true);

  m_print = new QPushButton(QStringLiteral("印　刷"), this);
  m_clear = new QPushButton(QStringLiteral("初期化"), this);
  m_close = new QPushButton(QStringLiteral("中断"), this);
  auto* top = new QHBoxLayout;
  top->addWidget(group, 1);
  top->addWidget(m_checkNum);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (auto [label, button] : {std::pair{"F 7", m_print}, {"F 5", m_clear}, {"ESC", m_close}}) {
    buttons->addWidget(new QLabel(QString::fromUtf8(label), this));
    buttons->addWidget(button);
    // A push button in a QDialog is auto default, so without this the Enter key could press it.
    button->setAutoDefault(false);
  }
  // The calculation rows name a member by its registration number in brackets.
  m_numberNote = new QLabel(QString::fromUtf8(kRunLogNumberNote), this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_numberNote);
  layout->addLayout(buttons);
  resize(960, 600);

  connect(m_print, &QPushButton::clicked, this, &CRunLogViewDlg::OnPrint);
  connect(m_clear, &QPushButton::clicked, this, &CRunLogViewDlg::OnClear);
  connect(m_checkNum, &QPushButton::clicked, this, &CRunLogViewDlg::OnCheckNum);
  connect(m_close, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    reject();
  });
  MapKey(Qt::Key_F5, m_clear);
  MapKey(Qt::Key_F7, m_print);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_Return, Qt::Key_Enter});

  // Must stay behind the creation of all five check boxes and the model: Filter() dereferences
  // every box.
  FillList();
}

// Read afresh from the check boxes at each fill, so there is no second copy of the filter state to
// keep in step.
CLogFilter CRunLogViewDlg::Filter() const {
  CLogFilter filter;
  filter.m_bSection = m_section->isChecked();
  filter.m_bStructure = m_structure->isChecked();
  filter.m_bCalc = m_calc->isChecked();
  filter.m_bTakeOff = m_takeOff->isChecked();
  filter.m_bErrorsOnly = m_errorsOnly->isChecked();
  return filter;
}

// The model holds only the rows that passed the last filter, so widening the filter needs the log
// itself again. This also picks up entries written since the last fill.
void CRunLogViewDlg::FillList() {
  rbui::CWaitCursor wait;
  std::vector<CLogRowData> rows;
  std::string fault;
  ReadLogRows(m_app.m_strProjectFolder, &rows, &fault);
  m_model.SetRows(FilterLogRows(rows, Filter(), m_app.m_names));
  // An empty list in place of a log that could not be read is told at each fill.
  if (!fault.empty())
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

// Does nothing unless the answer is Yes. The list is refilled whether or not clearing worked, so
// it shows the log's real state behind the closing message.
void CRunLogViewDlg::OnClear() {
  if (rbui::Ui().MessageBox("動作記録を初期化しますか？", "確認", rbui::Buttons::YesNo) !=
      rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  bool ok = false;
  {
    // The block ends the wait cursor before the refill and the message box; `ok` is declared
    // outside so that the result survives it.
    rbui::CWaitCursor wait;
    ok = ClearLog(m_app.m_strProjectFolder);
  }
  FillList();
  if (ok) {
    rbui::Ui().MessageBox("初期化完了しました。", "確認");
  } else {
    rbui::Ui().MessageBox("動作記録を初期化できませんでした。", "エラー", rbui::Buttons::Ok,
                          rbui::Icon::Error);
  }
}

void CRunLogViewDlg::OnPrint() {
  // The site name the print carries: one that cannot be read is told and nothing is printed.
  CInformationRecord info;
  std::string fault;
  {
    // The reader lives only in this block and is gone before a message box waits for the user.
    CCtrlDBInfomation header;
    header.m_strFolder = m_app.m_strProjectFolder;
    header.LoadTexts(&info, &fault);
  }
  if (!fault.empty()) {
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (rbui::Ui().MessageBox("動作記録を印刷しますか？", "確認", rbui::Buttons::YesNo) !=
      rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  // The job gets its own copy of the listed rows, with the filters already applied. The two name
  // parts are joined without a separator: "試験現場" and "第二期" print as "試験現場第二期".
  CLogPrintJob job(m_model.Rows(), info.ConstructionName + info.ConstructionNameSub);
  job.Print();
}

void CRunLogViewDlg::OnCheckNum() {
  rbui::Ui().Beep();
  CDlgCheckNum dialog(m_app, this);
  // The dialog lives on the stack, so a replacement runner must be done with it when it returns.
  m_modalRunner(dialog);
}

// Uses `app` only while constructing and keeps no reference. Both lists are loaded once here and
// do not follow later changes to the log.
CDlgCheckNum::CDlgCheckNum(const CRunLogViewApp& app, QWidget* parent) : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("計算数チェック"));
  CCheckNumLists lists;
  std::string fault;
  {
    rbui::CWaitCursor wait;
    lists = LoadCheckNumLists(app.m_strProjectFolder, app.m_names, &fault);
  }
  // Lists left empty in place of tables that could not be read are told.
  if (!fault.empty())
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  // Generic over the row type, so one lambda serves both the two-column and the three-column list.
  // The headings and widths hold three entries, so `columns` must not exceed 3.
  auto fill = [this](int columns, const auto& rows) {
    // A view does not own its model, so the dialog is made the parent and deletes it.
    auto* model = new QStandardItemModel(static_cast<int>(rows.size()), columns, this);
    const char* const headings[] = {"番  号", "部　　位", "個別件数"};
    for (int c = 0; c < columns; ++c) {
      model->setHorizontalHeaderItem(c, new QStandardItem(QString::fromUtf8(headings[c])));
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < columns; ++c) {
        auto* item = new QStandardItem(QString::fromStdString(rows[r][static_cast<size_t>(c)]));
        // Only column 1, the text column, is left aligned; the numbers on either side line up on
        // the right.
        item->setTextAlignment((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        model->setItem(static_cast<int>(r), c, item);
      }
    }
    QTableView* list = MakeList(this);
    list->setModel(model);
    const int widths[] = {60, 100, 60};
    for (int c = 0; c < columns; ++c) list->setColumnWidth(c, widths[c]);
    return list;
  };
  m_left = fill(2, lists.m_left);
  m_right = fill(3, lists.m_right);
  m_leftCount = new QLineEdit(QString::number(lists.m_left.size()), this);
  m_rightCount = new QLineEdit(QString::number(lists.m_right.size()), this);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setAutoDefault(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(m_left, 0, 0, 1, 2);
  grid->addWidget(m_right, 0, 2, 1, 2);
  // The grid has four columns and each list spans two. The counts sit in columns 0 and 2 below
  // their lists, with the unit label in the column after each.
  for (auto [edit, column] : {std::pair{m_leftCount, 0}, {m_rightCount, 2}}) {
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    grid->addWidget(edit, 1, column);
    grid->addWidget(new QLabel(QStringLiteral("件 "), this), 1, column + 1);
  }
  grid->addWidget(cancel, 2, 3);
  connect(cancel, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    reject();
  });
  // Both Enter keys are given a beep of their own and are not tied to the cancel button.
  MapKey(Qt::Key_Return, [] { rbui::Ui().Beep(); });
  MapKey(Qt::Key_Enter, [] { rbui::Ui().Beep(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  resize(560, 480);
}

}  // namespace rblog
