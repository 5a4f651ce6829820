/*
 * Shows weights by floor and member kind in a list, prints them as one page and writes them to a
 * workbook. Opening the dialog or changing a filter runs FillList, which recomputes m_sums, builds
 * m_list from it and lets ShowList put both on the screen. The page and the workbook then take the
 * cells from m_list and the spiral and special steel totals from m_sums without computing again,
 * so all three agree as long as the two members change together. OnOK starts Print of the job
 * base, for which BeginPrinting and PrintPage are overridden here.
 */
#include "output/ui/dlgweightdistribution.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/platform/uiservices.h"
#include "common/print/workbookshell.h"
#include "common/ui/dialogfit.h"
#include "common/ui/qtext.h"
#include "output/ui/dialogparts.h"

namespace {

using outputui::CutToWidth;
using outputui::DrawAnchored;
using outputui::EHAlign;
using outputui::EVAlign;

using rbui::Q;

// Turns a list cell back into a number for the printed page. An empty cell gives 0 directly; a
// text that doesn't start with a number or a value too large for long makes std::stol throw, and
// the catch turns that into 0 as well, so one odd cell doesn't stop the page.
long CellValue(const std::string& text) {
  try {
    return text.empty() ? 0 : std::stol(text);
  } catch (...) {
    return 0;
  }
}

}  // namespace

// `app` is kept by reference and read again at each filter change, so it must outlive the dialog.
CDlgWeightDistribution::CDlgWeightDistribution(const COutputApp& app, int weightKind,
                                               QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_nWeightKind(weightKind) {
  setWindowTitle(" 一 括 帳 票 (重量分布表)");
  m_strConstruction = app.Information.ConstructionName + app.Information.ConstructionNameSub;

  m_editConstruction = new QLineEdit(Q(m_strConstruction));
  m_editConstruction->setReadOnly(true);
  m_editConstruction->setAlignment(Qt::AlignCenter);

  m_comboParts = new QComboBox;
  for (const std::string& item : CWeightDistribution::PartItems(app)) m_comboParts->addItem(Q(item));
  m_comboSizes = new QComboBox;
  for (const std::string& item : CWeightDistribution::SizeItems(app)) m_comboSizes->addItem(Q(item));

  m_listTable = new QTableWidget;
  m_listTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_listTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_listTable->setSelectionMode(QAbstractItemView::SingleSelection);
  m_listTable->setShowGrid(true);
  m_listTable->verticalHeader()->hide();
  m_listTable->verticalHeader()->setDefaultSectionSize(20);

  auto readOnly = [](Qt::Alignment align) {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setAlignment(align);
    return edit;
  };
  m_editKind = readOnly(Qt::AlignRight);
  m_editTotal = readOnly(Qt::AlignRight);
  m_editSpiral = readOnly(Qt::AlignRight);
  m_editSpecial = readOnly(Qt::AlignRight);
  m_editKind->setText(Q(CWeightDistribution::WeightKindText(weightKind)));

  m_checkPrintTotals = new QCheckBox("特殊鋼・スパイラル重量の印字有無");
  m_checkPrintTotals->setChecked(true);
  m_btnExcel = new QPushButton("ｴｸｾﾙﾃﾞｰﾀ生成");
  m_btnPrint = new QPushButton("F11\n印刷");
  m_btnCancel = new QPushButton("ESC\n中断");

  auto* filters = new QHBoxLayout;
  filters->addWidget(m_comboParts);
  filters->addWidget(m_comboSizes);
  filters->addStretch();

  // The first box may be null: the spiral and special steel groups have a figure but no weight
  // kind beside it.
  auto group = [](const char* title, QWidget* a, QWidget* b) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    if (a) row->addWidget(a);
    row->addWidget(b);
    row->addWidget(new QLabel("kg"));
    return box;
  };
  auto* totals = new QHBoxLayout;
  totals->addWidget(group("総重量", m_editKind, m_editTotal));
  totals->addWidget(group("スパイラル", nullptr, m_editSpiral));
  totals->addWidget(group("特殊鋼", nullptr, m_editSpecial));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_checkPrintTotals);
  buttons->addStretch();
  buttons->addWidget(m_btnExcel);
  buttons->addWidget(m_btnPrint);
  buttons->addWidget(m_btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editConstruction);
  layout->addLayout(filters);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(totals);
  layout->addLayout(buttons);
  // Within a 1280 x 720 screen with a panel, frame included; the list scrolls.
  resize(1000, 640);

  // Connected only after the items are in: the first addItem moves the index from -1 to 0 and
  // emits currentIndexChanged, which would run OnFilterChanged before the table and the total
  // fields exist.
  connect(m_comboParts, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OnFilterChanged(); });
  connect(m_comboSizes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OnFilterChanged(); });
  // `clicked` comes from the user's action, not from setChecked, so code that sets the box itself
  // must also set m_bPrintTotals.
  connect(m_checkPrintTotals, &QCheckBox::clicked, this, [this] { OnPrintCheck(); });
  connect(m_btnExcel, &QPushButton::clicked, this, [this] { OnExcel(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F11, m_btnPrint);
  MapKey(Qt::Key_Escape, m_btnCancel);
  SetEnterButton(m_btnPrint);

  m_strJobName = "一括帳票（重量分布表）";
  // Comes last because it reads both combo boxes and writes to the table and the total fields.
  FillList();
}

// The combo box positions themselves are the filter arguments of Compute, so items must not be
// sorted or inserted here. An empty combo box reports -1, which is passed on as 0.
void CDlgWeightDistribution::FillList() {
  rbui::CWaitCursor wait;
  m_sums.Compute(m_app, m_nWeightKind, std::max(0, m_comboParts->currentIndex()),
                 std::max(0, m_comboSizes->currentIndex()));
  m_list = m_sums.List(m_app);
  ShowList();
}

// clear() deletes the old items and headings but keeps the row and column counts, so the counts
// are set before the labels and cells. The table owns each item handed to setItem.
void CDlgWeightDistribution::ShowList() {
  m_listTable->clear();
  m_listTable->setColumnCount(static_cast<int>(m_list.ColumnCount()));
  m_listTable->setRowCount(static_cast<int>(m_list.Rows.size()));
  QStringList headings;
  for (const std::string& h : m_list.Headings) headings << Q(h);
  m_listTable->setHorizontalHeaderLabels(headings);
  for (size_t r = 0; r < m_list.Rows.size(); ++r)
    for (size_t c = 0; c < m_list.ColumnCount(); ++c) {
      auto* item = new QTableWidgetItem(Q(m_list.Cell(r, c)));
      item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                    : (Qt::AlignRight | Qt::AlignVCenter));
      m_listTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  // Each column as wide as its heading and texts, a weight column at least as wide as seven
  // digits (kg): with every member kind of the master at a fixed 80 px, the columns after
  // その他 and 合計 lay beyond a 1280 px screen.
  m_listTable->resizeColumnsToContents();
  // The margins a cell keeps around its text on either side.
  const int cellMargin =
      m_listTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_listTable) + 1;
  const int weightWidth =
      m_listTable->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 2 * cellMargin;
  // Column 0, the floor names, has no minimum. If seven digits measure 49 px and the margin is 3,
  // the minimum is 55: a column fitted to 40 px grows to 55, one of 90 px stays.
  for (int c = 1; c < m_listTable->columnCount(); ++c)
    m_listTable->setColumnWidth(c, std::max(m_listTable->columnWidth(c), weightWidth));
  rbui::FitListColumns(*m_listTable);
  m_editTotal->setText(QString::number(m_sums.TotalWeight));
  m_editSpiral->setText(QString::number(m_sums.SpiralWeight));
  m_editSpecial->setText(QString::number(m_sums.SpecialWeight));
}

void CDlgWeightDistribution::OnFilterChanged() {
  rbui::Ui().Beep();
  FillList();
}

// Changes only the next printed page; the list, the total fields and the workbook carry both
// totals either way.
void CDlgWeightDistribution::OnPrintCheck() {
  m_bPrintTotals = m_checkPrintTotals->isChecked();
  rbui::Ui().Beep();
}

// An empty takeoff ends here before Print is reached, so the outcome is set by hand; otherwise
// m_lastOutcome would still hold the result of an earlier run.
void CDlgWeightDistribution::OnOK() {
  rbui::Ui().Beep();
  if (outputui::TellEmptyTakeoff(m_app)) {
    m_lastOutcome = EPrintOutcome::Empty;
    return;
  }
  m_strJobName = "一括帳票（重量分布表）";
  Print();
}

// QDialog::reject is called by its qualified name because the virtual reject() of this class leads
// back here, and an unqualified call would recurse without end.
void CDlgWeightDistribution::OnCancel() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// Qt also calls reject() when the window is closed by its frame button, so that way out takes the
// same path as the cancel button.
void CDlgWeightDistribution::reject() { OnCancel(); }

// The last item of the parts list stands for added bars only, so it must stay last. The count is
// tested first because an empty combo box has index -1, which equals count - 1 and would pass for
// the last item.
bool CDlgWeightDistribution::PartsShowAddedOnly() const {
  return m_comboParts->count() > 0 && m_comboParts->currentIndex() == m_comboParts->count() - 1;
}

// Position 0 and the -1 of an empty combo box both mean no single size and give an empty text; the
// callers then leave out the parentheses.
std::string CDlgWeightDistribution::SelectedSizeName() const {
  if (m_comboSizes->currentIndex() <= 0) return {};
  return m_comboSizes->currentText().toStdString();
}

// The suffixes come in a fixed order, part filter before size. With kWeightStock, the last parts
// item and a size item reading D13 the title is "一括帳票（重量分布表）定尺 [増し打ちのみ] (D13)".
std::string CDlgWeightDistribution::PrintTitle() const {
  std::string title;
  switch (m_nWeightKind) {
    case kWeightReal: title = "一括帳票（重量分布表）実重量"; break;
    case kWeightStock: title = "一括帳票（重量分布表）定尺"; break;
    case kWeightRealLabour: title = "* 一括帳票（重量分布表）実重量 *"; break;
    case kWeightStockLabour: title = "* 一括帳票（重量分布表）定尺 *"; break;
    default: title = "一括帳票（重量分布表）"; break;
  }
  if (PartsShowAddedOnly()) title += " [増し打ちのみ]";
  if (const std::string size = SelectedSizeName(); !size.empty()) title += " (" + size + ")";
  return title;
}

// Names neither the weight kind nor the part filter, unlike PrintTitle.
std::string CDlgWeightDistribution::SheetHeading() const {
  std::string heading = m_strConstruction;
  if (const std::string size = SelectedSizeName(); !size.empty()) heading += " (" + size + ")";
  return heading;
}

void CDlgWeightDistribution::OnExcel() {
  // Shift is read before the question appears, since the key may well be released by the time it
  // is answered.
  const bool shift = (QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
  if (outputui::TellEmptyTakeoff(m_app, outputui::EEmptyOutput::Workbook)) return;
  if (rbui::Ui().MessageBox("エクセルデータを生成しますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  const CListTable list = m_list;
  const std::int64_t spiral = m_sums.SpiralWeight, special = m_sums.SpecialWeight;
  if (shift) {
    CExcelListWriter writer;
    writer.SiteName = m_strConstruction;
    writer.Title = "重量分布表";
    writer.TotalColumn = m_sums.ColumnCount();
    writer.SpiralTotal = spiral;
    writer.SteelTotal = special;
    // This callback and the one below capture locals by reference, so they may run only while
    // OnExcel is still active.
    rbprint::WriteAndOpenWorkbook("重量分布表.xlsx", [&](const std::string& path) {
      return writer.WriteListWithSteelTotals(&list, path);
    });
    rbui::Ui().Beep();
    return;
  }
  const std::string heading = SheetHeading();
  rbprint::WriteAndOpenWorkbook("重量分布表.xlsx", [&](const std::string& path) {
    return WriteWeightDistributionSheet(list, heading, spiral, special, path);
  });
}

// The page range is set after the base call so that it stands whatever the base put there.
// PrintPage doesn't look at the page number: the whole table is one page.
void CDlgWeightDistribution::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  info.m_nMinPage = 1;
  info.m_nMaxPage = 1;
  SetRowLayout(30);
}

void CDlgWeightDistribution::PrintPage(QPainter& dc, CPrintInfo& info) {
  const double s = m_dScale;
  // Converts tenths of a millimetre to device units, cutting the fraction. The positions below are
  // sums of such cut values, so neighbouring cells share exactly the same edge.
  auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  const int n = m_sums.ColumnCount();

  const int W = u(180), RH = u(33), half = RH / 2;
  const int X0 = u(150), X1 = X0 + W, Xt = X1 + n * W, Xe = Xt + W;
  // In tenths of a millimetre, Y3 is 40 + 80 + 33 = 153, Y4 is 153 + 51 * 33 = 1836, Y5 is 1886
  // and Y7 is 1976, which stays inside the 2100 of a landscape A4 page. A taller row or one more
  // row has to fit in what is left.
  const int Y0 = u(40), Y2 = Y0 + u(80), Y3 = Y2 + u(33), Y4 = Y3 + 51 * RH, Y5 = Y4 + u(50);
  const int Y6 = Y5 + u(40), Y7 = Y6 + u(50);

  dc.save();
  // Many member-kind columns make the table wider than the paper: the whole page is scaled
  // down to fit, keeping the left margin on the right as well.
  const int pageWidth = info.m_rectDraw.width();
  // Xe + X0 is 660 + 180 * n tenths. On a drawing width of 2970, twelve member kinds need 2820 and
  // print at full size, while thirteen need 3000 and are scaled by 0.99. The factor applies to the
  // height too, so the proportions stay.
  if (pageWidth > 0 && Xe + X0 > pageWidth) {
    const double factor = static_cast<double>(pageWidth) / (Xe + X0);
    dc.scale(factor, factor);
  }
  dc.setBackgroundMode(Qt::TransparentMode);

  dc.setFont(m_pFont40->Font());
  dc.setPen(QPen(Qt::black));
  DrawAnchored(dc, (X0 + Xe) / 2, Y0, Q(PrintTitle()), EHAlign::Centre, EVAlign::Top);

  dc.setFont(m_pFont30->Font());
  // The construction name (both its lines) ends 3 mm before the date; a longer one is cut.
  const QString date = QDate::currentDate().toString("yyyy年MM月dd日");
  // Measured with the font set just above; the date and the construction name must both be drawn
  // in that font for the room to be right.
  const int constructionRoom = Xe - QFontMetrics(dc.font()).horizontalAdvance(date) - u(30) - X0;
  DrawAnchored(dc, X0, Y2, CutToWidth(dc, Q("工事名称:" + m_strConstruction), constructionRoom),
               EHAlign::Left, EVAlign::Bottom);
  DrawAnchored(dc, Xe, Y2, date, EHAlign::Right, EVAlign::Bottom);

  DrawAnchored(dc, X0 + W / 2, Y3, "階層/部位", EHAlign::Centre, EVAlign::Bottom);
  for (int i = 0; i < n; ++i)
    DrawAnchored(dc, X1 + W / 2 + i * W, Y3, Q(m_sums.ColumnTitles[static_cast<size_t>(i)]),
                 EHAlign::Centre, EVAlign::Bottom);
  DrawAnchored(dc, (Xt + Xe) / 2, Y3, "合計", EHAlign::Centre, EVAlign::Bottom);
  DrawAnchored(dc, Xe, Y5, "(単位:Kg)", EHAlign::Right, EVAlign::Top);

  dc.setPen(m_pPen01->Pen());
  for (int y : {Y2, Y3, Y4, Y5}) dc.drawLine(X0, y, Xe, y);
  dc.drawLine(X0, Y2, X0, Y5);
  for (int i = 0; i < n; ++i) dc.drawLine(X1 + i * W, Y2, X1 + i * W, Y5);
  dc.drawLine(Xt, Y2, Xt, Y5);
  dc.drawLine(Xe, Y2, Xe, Y5);

  dc.setPen(m_pPenDot->Pen());
  // The fifty-first rule falls on Y4, where the taller last band begins.
  for (int i = 1; i <= 51; ++i) dc.drawLine(X0, Y3 + i * RH, Xe, Y3 + i * RH);

  dc.setPen(m_pPen01->Pen());
  if (m_bPrintTotals) {
    dc.drawLine(Xe - 4 * W, Y6, Xe, Y6);
    dc.drawLine(Xe - 4 * W, Y7, Xe, Y7);
    // Four cells of width W end at the table's right edge, in the order spiral label, spiral
    // weight, special steel label, special steel weight. The weights are written at the end of the
    // page, right-aligned in the second and fourth cell.
    for (int i = 0; i <= 4; ++i) dc.drawLine(Xe - i * W, Y6, Xe - i * W, Y7);
    DrawAnchored(dc, Xe - 4 * W + W / 2, Y7, "スパイラル", EHAlign::Centre, EVAlign::Bottom);
    DrawAnchored(dc, Xe - 2 * W + W / 2, Y7, "特殊鋼", EHAlign::Centre, EVAlign::Bottom);
  }

  dc.setPen(QPen(Qt::black));
  for (size_t r = 0; r < m_list.Rows.size(); ++r) {
    // Index 0 stands on Y3 + RH and index 50 on Y4; index 51 goes to the bottom of the taller
    // band, at Y5.
    const int bottom = r < 51 ? Y3 + static_cast<int>(r + 1) * RH : Y5;
    // A floor name keeps the same margin from the table's left line as from its right end.
    DrawAnchored(dc, X0 + W - half, bottom, CutToWidth(dc, Q(m_list.Cell(r, 0)), W - 2 * half),
                 EHAlign::Right, EVAlign::Bottom);
    // The row total is added up from the member kind columns 1 to n, so it matches the cells
    // printed beside it; the list's own total column isn't read.
    long rowSum = 0;
    for (int column = 1; column <= n; ++column) {
      const long value = CellValue(m_list.Cell(r, static_cast<size_t>(column)));
      rowSum += value;
      // A zero leaves the cell blank. Column 1 ends at X0 + 2 * W, the right edge of the first
      // member kind, as the floor names take the first W.
      if (value > 0)
        DrawAnchored(dc, X0 + (column + 1) * W - half, bottom,
                     Q(COutputApp::FormatThousands(value)), EHAlign::Right, EVAlign::Bottom);
    }
    if (rowSum != 0)
      DrawAnchored(dc, Xe - half, bottom, Q(COutputApp::FormatThousands(rowSum)), EHAlign::Right,
                   EVAlign::Bottom);
  }
  if (m_bPrintTotals) {
    DrawAnchored(dc, Xe - 2 * W - half, Y7,
                 Q(COutputApp::FormatThousands(static_cast<long>(m_sums.SpiralWeight))),
                 EHAlign::Right, EVAlign::Bottom);
    DrawAnchored(dc, Xe - half, Y7,
                 Q(COutputApp::FormatThousands(static_cast<long>(m_sums.SpecialWeight))),
                 EHAlign::Right, EVAlign::Bottom);
  }
  dc.restore();
}
