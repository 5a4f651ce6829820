/*
 * Shows the totals per section in a list, fills them member by member and prints them; a start
 * dialog offers girders, walls or slabs. The start dialog loads the sections, stops there on a
 * fault, and otherwise opens the totals dialog with a database source. That dialog resets the
 * totals, starts the run over and hands it to a pacer, which calls back for one step, for the
 * display and for the end. The list and the printout both take their cell texts from the totals,
 * so they read alike.
 */
#include "tools/lengthtotals/ui/dlgsectiontotals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/platform/uiservices.h"

namespace rbtotals {
namespace {

const char* ModeSuffix(ETotalsMode mode) {
  switch (mode) {
    case ETotalsMode::Girder: return "(梁)";
    case ETotalsMode::Wall: return "(壁)";
    case ETotalsMode::Slab: return "(床)";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler that checks
  // enum switches can point out a mode added later.
  return "";
}

}  // namespace

// The table is flat: a valid parent is a cell, and cells have no children, hence 0 here and in
// columnCount.
int CTotalsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_totals.Rows();
}
int CTotalsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_totals.Columns();
}
QVariant CTotalsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    return QString::fromStdString(m_totals.CellText(index.row(), index.column()));
  }
  if (role == Qt::TextAlignmentRole) {
    // Has to agree with the first value column of CSectionTotals. Girders have three text columns
    // before the count; walls and slabs have five, as thickness and layering come in between.
    const int firstValue = m_totals.Mode() == ETotalsMode::Girder ? 3 : 5;
    return QVariant::fromValue((index.column() >= firstValue ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
  }
  return {};
}
QVariant CTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  const auto titles = CSectionTotals::ColumnTitles(m_totals.Mode());
  if (section < 0 || section >= static_cast<int>(titles.size())) return {};
  return QString::fromStdString(titles[static_cast<size_t>(section)]);
}

CTotalsPrintJob::CTotalsPrintJob(const CSectionTotals& totals, std::string header)
    : m_totals(totals) {
  m_strHeader = std::move(header);
  m_strTitle = std::string("登 録 一 覧 出 力 ") + ModeSuffix(totals.Mode());
  m_strJobName = std::string("登録一覧出力") + ModeSuffix(totals.Mode());
  // Portrait on the paper chosen in the print dialog; the layout starts 10 mm from the left and
  // the top.
  m_page = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Portrait);
  m_page.m_marginsMm = QMarginsF(10, 10, 10, 10);
  m_bEndNotice = true;
  const std::vector<int> widths = CSectionTotals::ColumnWidths(totals.Mode());
  // The extra 100 keeps the columns short of the 1800 wide frame, leaving a blank strip at the
  // right. Widths of 100 and 200 give a sum of 400 and edges at 0, 450 and 1350.
  int sum = 100;
  for (int w : widths) sum += w;
  int x = 0;
  m_columnLeft.push_back(0);
  for (int w : widths) {
    // Multiplied before dividing, since w / sum alone would be 0 in integers. The list ends with
    // one edge more than there are columns, the right side of the last one.
    x += w * 1800 / sum;
    m_columnLeft.push_back(x);
  }
}

void CTotalsPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  m_lfTemplate.lfFaceName = "ＭＳ 明朝";
  m_lfTemplate.lfWeight = 400;
  CreateScaledFont(&m_fontHeader, m_dScale, 35, 0, 0);
  CreateScaledFont(&m_fontCell, m_dScale, 40, 0, 0);
  // Has to use the same rows per page as PrintPage, or rows would be left off the end or blank
  // pages added.
  info.m_nMaxPage = PageCountForRows(m_totals.Rows(), kRowsPerPage);
}

void CTotalsPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const double s = m_dScale;
  // Layout positions are tenths of a millimetre, so the 1800 by 2600 frame is 180 by 260 mm; the
  // fraction of a device unit is cut off.
  auto u = [s](double tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  // Texts sit on their bottom edge at y.
  auto text = [&](const CPrintFont& font, int x, int y, const std::string& t) {
    dc.setFont(font.Font());
    // The box is two font heights tall and ends at y. Its width of 100000 means a long text is not
    // cut at its column but runs on into the next.
    dc.drawText(QRect(u(x), u(y) - font.Height() * 2, 100000, font.Height() * 2),
                Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, QString::fromStdString(t));
  };
  auto line = [&](int width, int x1, int y1, int x2, int y2) {
    // A thin line can truncate to 0 on a coarse device: width 2 at scale 0.3 gives 0.6, so it is
    // raised to 1.
    dc.setPen(QPen(Qt::black, std::max(1, u(width))));
    dc.drawLine(u(x1), u(y1), u(x2), u(y2));
  };
  text(m_fontHeader, 100, 0, m_strHeader);
  text(m_fontHeader, 0, 40, m_strTitle);
  char page[32];
  std::snprintf(page, sizeof page, "Page : %02d", info.m_nCurPage);
  text(m_fontHeader, 1600, 0, page);
  line(5, 0, 50, 1800, 50);
  line(5, 0, 100, 1800, 100);
  line(5, 0, 50, 0, 2600);
  line(5, 1800, 50, 1800, 2600);
  line(5, 0, 2600, 1800, 2600);
  // Starts at 1 because edge 0 is the frame's left side; the last edge closes the last column.
  for (size_t c = 1; c < m_columnLeft.size(); ++c) line(2, m_columnLeft[c], 50, m_columnLeft[c], 2600);
  for (int y = 150; y <= 2550; y += 50) line(2, 0, y, 1800, y);
  const auto titles = CSectionTotals::ColumnTitles(m_totals.Mode());
  for (size_t c = 0; c < titles.size(); ++c) text(m_fontCell, m_columnLeft[c] + 20, 94, titles[c]);
  // Pages count from 1, so page 1 starts at row 0 and page 2 at row kRowsPerPage.
  const int first = (info.m_nCurPage - 1) * kRowsPerPage;
  for (int r = 0; r < kRowsPerPage && first + r < m_totals.Rows(); ++r) {
    for (int c = 0; c < m_totals.Columns(); ++c) {
      // Row 0 sits at 144, just above the rule at 150, below the titles at 94. The frame has room
      // for 50 rows: row 49 sits at 2594, above the bottom line at 2600.
      text(m_fontCell, m_columnLeft[static_cast<size_t>(c)] + 20, 50 * (r + 2) + 44,
           m_totals.CellText(first + r, c));
    }
  }
}

void CTotalsPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fontHeader.Delete();
  m_fontCell.Delete();
  CPrintJob::EndPrinting(dc, info);
}

// m_run keeps references to m_totals and to the object m_source owns, so both must be declared
// before it and stay in place while it lives. The source must not be null, as it is dereferenced
// here.
CDlgSectionTotals::CDlgSectionTotals(ETotalsMode mode, std::vector<CTotalsSection> sections,
                                     std::unique_ptr<IMemberSource> source,
                                     const CInformationRecord& info, QWidget* parent)
    : CSuiteDialog(parent),
      m_totals(mode, std::move(sections)),
      m_source(std::move(source)),
      m_run(m_totals, *m_source),
      m_info(info),
      m_pacer({[this] { return Step(); }, [this] { ShowProgress(); }, [this] { Finish(); }}) {
  setWindowTitle(QString::fromStdString("断面別（延べ面積・延べ長）一覧 [" +
                                        info.ConstructionName + info.ConstructionNameSub + "]"));
  m_list = new QTableView(this);
  m_list->setModel(&m_model);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->verticalHeader()->hide();
  const auto widths = CSectionTotals::ColumnWidths(mode);
  // Comes after setModel: a header without columns ignores widths.
  for (size_t c = 0; c < widths.size(); ++c) m_list->setColumnWidth(static_cast<int>(c), widths[c]);
  m_start = new QPushButton(QStringLiteral("集計開始"), this);
  m_total = new QLineEdit(QStringLiteral("0"), this);
  m_total->setReadOnly(true);
  m_total->setAlignment(Qt::AlignRight);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, CTotalsRun::kProgressRange);
  m_progress->setValue(0);
  m_print = new QPushButton(QStringLiteral("印　　刷"), this);
  m_close = new QPushButton(QStringLiteral("中　　断"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_start);
  bottom->addWidget(new QLabel(QStringLiteral("合計"), this));
  bottom->addWidget(m_total);
  bottom->addWidget(new QLabel(QStringLiteral("㎡(床壁) or mm(梁)"), this));
  bottom->addWidget(m_progress, 1);
  bottom->addWidget(m_print);
  bottom->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(bottom);
  resize(900, 600);
  // Otherwise Enter could press one of these buttons, as QDialog lets auto-default buttons do.
  for (QPushButton* b : {m_start, m_print, m_close}) b->setAutoDefault(false);
  ConsumeKeys({Qt::Key_F1, Qt::Key_Return, Qt::Key_Enter});

  connect(m_start, &QPushButton::clicked, this, &CDlgSectionTotals::OnStart);
  connect(m_print, &QPushButton::clicked, this, &CDlgSectionTotals::OnPrint);
  connect(m_close, &QPushButton::clicked, this, &CDlgSectionTotals::reject);
}

void CDlgSectionTotals::reject() {
  // A second close request while the question is open returns here, so questions do not stack up.
  if (m_asking) return;
  m_asking = true;
  m_pacer.Hold();  // no member is totalled while the question is open
  const bool stop =
      rbui::Ui().MessageBox("中断しますか？", "確認", rbui::Buttons::YesNo) == rbui::Answer::Yes;
  m_asking = false;
  if (!stop) {
    m_pacer.Resume();
    return;
  }
  m_pacer.Stop();
  CSuiteDialog::reject();
}

void CDlgSectionTotals::OnStart() {
  if (m_pacer.IsRunning()) return;
  if (rbui::Ui().MessageBox("集計しますか？", "確認", rbui::Buttons::YesNo) != rbui::Answer::Yes) {
    return;
  }
  // Members are added onto what the cells hold, so the sums of an earlier run have to go before
  // the machine starts over.
  m_totals.Reset();
  m_model.Refresh();
  m_run.Start();
  m_nProgressPos = 0;
  m_pacer.Start(0);
}

rbui::EStepResult CDlgSectionTotals::Step() {
  // False from the run means either a normal end or a fault; Finish tells them apart by Fault().
  if (!m_run.Running() || !m_run.Step()) return rbui::EStepResult::Over;
  // The state is read after the step, so the step that enters state 1 already moves the bar. The
  // position is capped because QProgressBar ignores a value beyond its range: with a progress step
  // of 10000, a second addition would give 20000.
  if (m_run.State() == 1)
    m_nProgressPos = std::min(CTotalsRun::kProgressRange, m_nProgressPos + m_run.ProgressStep());
  return rbui::EStepResult::Next;
}

void CDlgSectionTotals::ShowProgress() {
  m_model.Refresh();
  m_total->setText(QString::fromStdString(m_run.TotalText()));
  m_progress->setValue(m_nProgressPos);
}

// After a normal end the list and total stay as ShowProgress last set them. After a fault both are
// set again before the message, so no partial sums stand behind it.
void CDlgSectionTotals::Finish() {
  m_nProgressPos = 0;
  m_progress->setValue(0);
  if (!m_run.Fault().empty()) {
    // The run ended on registrations it could not read: its totals were emptied.
    m_model.Refresh();
    m_total->setText(QString::fromStdString(m_run.TotalText()));
    rbui::Ui().MessageBox(m_run.Fault(), rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
}

void CDlgSectionTotals::OnPrint() {
  rbui::Ui().Beep();
  // Prints the rows as they stand at this moment, including the separator and per-floor rows of
  // girders.
  CTotalsPrintJob job(m_totals, m_info.ConstructionName + m_info.ConstructionNameSub);
  rbui::CWaitCursor wait;
  job.Print();
}

CLengthTotalsDlg::CLengthTotalsDlg(std::string projectFolder, const CInformationRecord& info,
                                   QWidget* parent)
    : CSuiteDialog(parent), m_strProjectFolder(std::move(projectFolder)), m_info(info) {
  setWindowTitle(QStringLiteral("延べ計算"));
  auto* grid = new QGridLayout(this);
  auto* folder = new QLineEdit(QString::fromStdString(m_strProjectFolder), this);
  auto* site = new QLineEdit(
      QString::fromStdString(info.ConstructionName + info.ConstructionNameSub), this);
  folder->setReadOnly(true);
  site->setReadOnly(true);
  grid->addWidget(new QLabel(QStringLiteral("作業フォルダ"), this), 0, 0);
  grid->addWidget(folder, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("現場名称"), this), 2, 0);
  grid->addWidget(site, 3, 0);
  m_girders = new QPushButton(QStringLiteral("梁の延べ長（働き）を求める"), this);
  m_walls = new QPushButton(QStringLiteral("壁の延べ面積を求める"), this);
  m_slabs = new QPushButton(QStringLiteral("床の延べ面積を求める"), this);
  m_end = new QPushButton(QStringLiteral("終　了"), this);
  int row = 4;
  for (QPushButton* b : {m_girders, m_walls, m_slabs, m_end}) {
    b->setAutoDefault(false);
    grid->addWidget(b, row++, 0);
  }
  connect(m_girders, &QPushButton::clicked, this, [this] { OpenTotals(ETotalsMode::Girder); });
  connect(m_walls, &QPushButton::clicked, this, [this] { OpenTotals(ETotalsMode::Wall); });
  connect(m_slabs, &QPushButton::clicked, this, [this] { OpenTotals(ETotalsMode::Slab); });
  connect(m_end, &QPushButton::clicked, this, [this] {
    if (rbui::Ui().MessageBox("終了しますか？", "確認", rbui::Buttons::YesNo) == rbui::Answer::Yes) {
      accept();
    }
  });
}

void CLengthTotalsDlg::OpenTotals(ETotalsMode mode) {
  rbui::Ui().Beep();
  std::vector<CTotalsSection> sections;
  std::string fault;
  {
    // The inner block ends the wait cursor before a message or the totals dialog appears. Sections
    // are loaded anew at each opening.
    rbui::CWaitCursor wait;
    sections = LoadSections(m_strProjectFolder, mode, &fault);
  }
  // No totals over sections that could not be read.
  if (!fault.empty()) {
    // Decided by the fault text, not by an empty list: a table without rows gives no fault and
    // still opens the dialog.
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  // The dialog is a local that owns the sections and the source, so m_modalRunner must not return
  // before the dialog is done.
  CDlgSectionTotals dialog(mode, std::move(sections), MakeDatabaseSource(m_strProjectFolder, mode),
                           m_info, this);
  m_modalRunner(dialog);
}

}  // namespace rbtotals
