#include "output/ui/dlgdiameterlist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/platform/uiservices.h"
#include "common/print/workbookshell.h"
#include "common/ui/qtext.h"
#include "output/ui/dialogparts.h"

namespace {

using outputui::CutToWidth;
using outputui::DrawAnchored;
using outputui::DrawFitted;
using outputui::EHAlign;
using outputui::EVAlign;

using rbui::Q;

std::string WeightKindLabel(int kind) {
  switch (kind) {
    case kWeightReal: return "実重量";
    case kWeightStock: return "定　尺";
    default: return "ロ　ス";
  }
}

}  // namespace

// ---- shared screen ----

CDlgDiameterListBase::CDlgDiameterListBase(const COutputApp& app, int weightKind,
                                           QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_nWeightKind(weightKind) {
  m_strConstruction = app.Information.ConstructionName + app.Information.ConstructionNameSub;
  m_editConstruction = new QLineEdit(Q(m_strConstruction));
  m_editConstruction->setReadOnly(true);
  m_editConstruction->setAlignment(Qt::AlignCenter);
  m_comboGrouping = new QComboBox;
  for (int g = 0; g < 3; ++g) m_comboGrouping->addItem(Q(GroupingText(g)));
  m_listTable = outputui::ListTable();
  m_listTable->setSelectionMode(QAbstractItemView::SingleSelection);
  m_totalRow = new outputui::CTotalRowTable(*m_listTable);
  m_editKind = new QLineEdit;
  m_editKind->setReadOnly(true);
  m_editKind->setAlignment(Qt::AlignRight);
  m_editTotal = new QLineEdit;
  m_editTotal->setReadOnly(true);
  m_editTotal->setAlignment(Qt::AlignRight);
  m_checkDetail = new QCheckBox;
  m_btnPrint = new QPushButton("F11\n印刷");
  m_btnCancel = new QPushButton("ESC\n中断");
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F11, m_btnPrint);
  MapKey(Qt::Key_Escape, m_btnCancel);
  SetEnterButton(m_btnPrint);
  // Within a 1280 x 720 screen with a panel, frame included; the list scrolls.
  resize(1000, 640);
}

QLayout* CDlgDiameterListBase::ListWithTotalRow() {
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  column->addWidget(m_listTable, 1);
  column->addWidget(m_totalRow);
  return column;
}

int CDlgDiameterListBase::Grouping() const { return std::max(0, m_comboGrouping->currentIndex()); }

void CDlgDiameterListBase::ShowList() {
  m_listData = m_list.List(m_app);
  // The list's last item is the total row: the list holds the rows before it, the total row
  // under the list shows it.
  const size_t rows = m_listData.Rows.size() - 1;
  auto alignment = [](int c) -> Qt::Alignment {
    return c < 2 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter);
  };
  m_listTable->clear();
  m_listTable->setColumnCount(static_cast<int>(m_listData.ColumnCount()));
  m_listTable->setRowCount(static_cast<int>(rows));
  QStringList headings;
  for (const std::string& h : m_listData.Headings) headings << Q(h);
  m_listTable->setHorizontalHeaderLabels(headings);
  for (int c = 0; c < m_listTable->columnCount(); ++c)
    m_listTable->setColumnWidth(c, c < 2 ? 90 : 100);
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < m_listData.ColumnCount(); ++c) {
      auto* item = new QTableWidgetItem(Q(m_listData.Cell(r, c)));
      item->setTextAlignment(alignment(static_cast<int>(c)));
      m_listTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  QStringList total;
  for (size_t c = 0; c < m_listData.ColumnCount(); ++c) total << Q(m_listData.Cell(rows, c));
  m_totalRow->ShowRow(total, alignment);
  m_editTotal->setText(QString::number(m_list.GrandTotal));
}

void CDlgDiameterListBase::OnCancel() {
  rbui::Ui().Beep();
  QDialog::reject();
}

void CDlgDiameterListBase::reject() { OnCancel(); }

void CDlgDiameterListBase::PaintPage(QPainter& dc, CPrintInfo& info, const std::string& title,
                                     bool joint, const char* unit) {
  const double s = m_dScale;
  auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  const int n = m_list.ColumnCount();  // every column has a title
  const int L = m_nMarginX, T = m_nMarginY;

  int W = 0, rowH = 0, rows = 0, y2 = 0, y3 = 0;
  if (joint) {
    W = n == 0 ? u(200) : std::min(u(2600) / (n + 3), u(400));
    rowH = u(30);
    rows = m_nRowsPerPage;
    y2 = T + u(70) + u(30);
    y3 = y2 + u(30);
  } else {
    W = n > 10 ? u(2000) / n : u(200);
    rowH = u(35);
    rows = u(35) > 0 ? (u(1900) - T - u(154)) / u(35) : 0;
    y2 = T + u(75);
    y3 = T + u(110);
  }
  if (rows <= 0) {
    info.m_nMaxPage = info.m_nCurPage;
    return;
  }
  const int indent = u(15);
  const int gap = u(30);  // between texts side by side
  const QString page = QString("%1ページ").arg(info.m_nCurPage);
  const QString date = QDate::currentDate().toString("yyyy年MM月dd日");
  const QStringList names =
      joint ? QStringList{Q("工事名称：" + m_app.Information.ConstructionName),
                          Q("　　　　　" + m_app.Information.ConstructionNameSub)}
            : QStringList{Q("工事名称：" + m_strConstruction)};
  const QString note = "注）本票には特殊鋼およびスパイラル筋は含みません。";

  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(QPen(Qt::black));
  // The texts above and under the table stand side by side within its width: the title centred
  // beside the page number and date, the construction name before them, the notes before the
  // unit. A table of few columns is narrower than they are; its columns are then widened evenly
  // until it holds them whole, up to the page's width, within which a longer name is cut.
  dc.setFont(m_pFont30->Font());
  const QFontMetrics metrics(dc.font());
  const int stamp = std::max(metrics.horizontalAdvance(page), metrics.horizontalAdvance(date));
  int needed = indent + metrics.horizontalAdvance(note) + gap + metrics.horizontalAdvance(unit);
  if (!joint) needed = std::max(needed, indent + metrics.horizontalAdvance(kWeightListNoCodeNote));
  for (const QString& name : names)
    needed = std::max(needed, metrics.horizontalAdvance(name) + gap + stamp);
  dc.setFont(m_pFont40->Font());
  needed =
      std::max(needed, QFontMetrics(dc.font()).horizontalAdvance(Q(title)) + 2 * (gap + stamp));
  // The page's width less its margins (without a drawing rectangle: landscape A4's 297 mm).
  const int pageRoom = info.m_rectDraw.width() > 0 ? info.m_rectDraw.width() - 2 * L : u(2770);
  const int columns = n + 3;
  if (columns * W < needed) W = std::max(W, std::min(needed + columns - 1, pageRoom) / columns);
  const int x0 = L, x1 = x0 + W, x2 = x1 + W, x3 = x2 + n * W, x4 = x3 + W;

  DrawAnchored(dc, x0 + (x4 - x0) / 2, T, Q(title), EHAlign::Centre, EVAlign::Top);

  dc.setFont(m_pFont30->Font());
  // The construction name's lines end 3 mm before the page number and date beside them; a
  // longer line is cut.
  const int nameRoom = x4 - stamp - gap - x0;
  if (joint) {
    const int yc = T + u(40);
    DrawAnchored(dc, x0, yc, CutToWidth(dc, names[0], nameRoom), EHAlign::Left, EVAlign::Top);
    DrawAnchored(dc, x0, yc + u(30), CutToWidth(dc, names[1], nameRoom), EHAlign::Left,
                 EVAlign::Top);
    DrawAnchored(dc, x4, T + u(70), page, EHAlign::Right, EVAlign::Bottom);
    DrawAnchored(dc, x4, y2, date, EHAlign::Right, EVAlign::Bottom);
  } else {
    DrawAnchored(dc, x0, T + u(40), CutToWidth(dc, names[0], nameRoom), EHAlign::Left,
                 EVAlign::Top);
    DrawAnchored(dc, x4, T + u(40), page, EHAlign::Right, EVAlign::Bottom);
    DrawAnchored(dc, x4, T + u(75), date, EHAlign::Right, EVAlign::Bottom);
  }

  // Heading band. Many columns make the cells narrower than a size with its grade
  // ("D10(SD295A)") in the 3 mm font; a heading is then shrunk to its cell, 0.5 mm (in a cell
  // below 10 mm a tenth of it) clear of each line, rather than cut: the grade is read from it.
  dc.setPen(m_pPen01->Pen());
  const int headingRoom = W - 2 * std::min(u(5), W / 10);
  auto heading = [&](int centre, const QString& text) {
    DrawFitted(dc, centre, y3, text, headingRoom, EHAlign::Centre, EVAlign::Bottom);
  };
  heading(x0 + (x1 - x0) / 2, "仕分名称");
  heading(x1 + W / 2, "部位名称");
  for (int j = 0; j < n; ++j) {
    heading(x2 + W / 2 + j * W, Q(m_list.Columns[static_cast<size_t>(j)].Title));
    dc.drawLine(x2 + (j + 1) * W, y2, x2 + (j + 1) * W, y3);
  }
  heading(x3 + (x4 - x3) / 2, "合計");
  dc.setPen(m_pPen02->Pen());
  dc.drawLine(x0, y2, x4, y2);
  dc.drawLine(x0, y3, x4, y3);
  for (int x : {x0, x1, x2, x3, x4}) dc.drawLine(x, y2, x, y3);

  // Texts of a row: tops at its top in the joint list, bottoms at its bottom in the weight list.
  const EVAlign v = joint ? EVAlign::Top : EVAlign::Bottom;
  auto textY = [&](int top) { return joint ? top : top + rowH; };
  // A figure ends 1.5 mm (in a cell below 15 mm a tenth of it) before its cell's right line and
  // stays whole within its cell, as clear of the left line: a number wider than that (a total of
  // seven digits and more in the cells of twenty columns) is narrowed to half its width, its
  // height kept, before it is made lower, never left to run into its neighbour.
  const int figureIndent = std::min(indent, W / 10);
  constexpr double kFiguresNarrowest = 0.5;
  auto figure = [&](int cellRight, int at, std::int64_t value) {
    DrawFitted(dc, cellRight - figureIndent, at,
               Q(COutputApp::FormatThousands(static_cast<long>(value))), W - 2 * figureIndent,
               EHAlign::Right, v, kFiguresNarrowest);
  };
  const int first = (info.m_nCurPage - 1) * rows;
  int y = y3;
  for (int place = 0; place < rows; ++place, y += rowH) {
    const int r = first + place;
    if (r >= m_list.RowCount()) {
      // The total row, then the notes; this page is the last.
      dc.setPen(m_pPen01->Pen());
      for (int c = 0; c < n; ++c) {
        const std::int64_t t = m_list.ColumnTotals[static_cast<size_t>(c)];
        if (t != 0) figure(x2 + (c + 1) * W, textY(y), t);
        dc.drawLine(x2 + (c + 1) * W, y3, x2 + (c + 1) * W, y + rowH);
      }
      figure(x4, textY(y), m_list.GrandTotal);
      DrawAnchored(dc, x0 + (x2 - x0) / 2, textY(y), "合計", EHAlign::Centre, v);
      dc.setPen(m_pPen02->Pen());
      for (int x : {x0, x2, x3, x4}) dc.drawLine(x, y3, x, y + rowH);
      dc.drawLine(x0, y + rowH, x4, y + rowH);
      dc.drawLine(x0, y, x4, y);
      DrawAnchored(dc, x0 + indent, y + rowH, note, EHAlign::Left, EVAlign::Top);
      // Whole at its size in a table as wide as the page allows; shrunk only beyond that.
      if (!joint)
        DrawFitted(dc, x0 + indent, y + 2 * rowH, kWeightListNoCodeNote, x4 - x0 - indent,
                   EHAlign::Left, EVAlign::Top);
      DrawAnchored(dc, x4, y + rowH, unit, EHAlign::Right, EVAlign::Top);
      info.m_nMaxPage = info.m_nCurPage;
      dc.restore();
      return;
    }
    const std::string floor = m_list.FloorLabel(m_app, r);
    std::string part = m_list.PartLabel(m_app, r);
    if (joint && floor.empty() && part == "全部位") part.clear();
    dc.setPen(QPen(Qt::black));
    // Floor and member names stay inside their cells, as far from the lines as the figures,
    // and whole: cut, names alike at their start ("増打基礎梁", "増打基礎小梁") would read alike.
    // A name is narrowed to half its width before it is made lower.
    constexpr double kNamesNarrowest = 0.5;
    DrawFitted(dc, x0 + (x1 - x0) / 2, textY(y), Q(floor), W - 2 * indent, EHAlign::Centre, v,
               kNamesNarrowest);
    DrawFitted(dc, x1 + (x2 - x1) / 2, textY(y), Q(part), W - 2 * indent, EHAlign::Centre, v,
               kNamesNarrowest);
    dc.setPen(m_pPen01->Pen());
    std::int64_t total = 0;
    for (int c = 0; c < n; ++c) {
      const std::int64_t value = m_list.Cell(r, c);
      if (value != 0) figure(x2 + (c + 1) * W, textY(y), value);
      total += value;
      dc.drawLine(x2 + (c + 1) * W, y3, x2 + (c + 1) * W, y + rowH);
    }
    if (total > 0) figure(x4, textY(y), total);
    dc.setPen(m_pPenDot->Pen());
    dc.drawLine(x0, y + rowH, x4, y + rowH);
    dc.setPen(m_pPen02->Pen());
    for (int x : {x0, x1, x2, x3, x4}) dc.drawLine(x, y3, x, y + rowH);
  }
  // A full page ends with a thick line under its last row.
  dc.setPen(m_pPen02->Pen());
  dc.drawLine(x0, y, x4, y);
  dc.restore();
}

// ---- joint count list ----

CDlgJointCountList::CDlgJointCountList(const COutputApp& app, int weightKind, QWidget* parent)
    : CDlgDiameterListBase(app, weightKind, parent) {
  setWindowTitle(" 圧 接 ・ 溶 接 ・ 切 断 一 覧");
  m_comboKind = new QComboBox;
  for (int k = 0; k < 4; ++k) m_comboKind->addItem(Q(JointKindText(k)));
  m_checkDetail->setText("部位の詳細を表示");
  m_btnSplit = new QPushButton("仕分 有効");
  m_editKind->setText(Q(WeightKindLabel(weightKind)));

  auto* top = new QHBoxLayout;
  top->addWidget(m_editConstruction, 1);
  top->addWidget(m_comboKind);
  top->addWidget(m_comboGrouping);
  QGroupBox* box = outputui::TotalBox("合　　計", m_editKind, m_editTotal, "箇所");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(ListWithTotalRow(), 1);
  layout->addLayout(
      outputui::ButtonRow({box, m_btnSplit, m_checkDetail}, {m_btnPrint, m_btnCancel}));

  m_list.CollectJointColumns(app);
  connect(m_comboGrouping, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { FillList(); });
  connect(m_comboKind, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { OnKindChange(); });
  connect(m_checkDetail, &QCheckBox::clicked, this, [this] { OnKindChange(); });
  connect(m_btnSplit, &QPushButton::clicked, this, [this] { OnToggleSplit(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  m_strJobName = JointDocumentName(0);
  FillList();
}

int CDlgJointCountList::JointKind() const { return std::max(0, m_comboKind->currentIndex()); }

void CDlgJointCountList::FillList() {
  rbui::CWaitCursor wait;
  m_list.FillJoints(m_app, Grouping(), JointKind(), m_nWeightKind, m_checkDetail->isChecked(),
                    m_bSplit);
  ShowList();
}

void CDlgJointCountList::OnKindChange() {
  setWindowTitle(Q(JointWindowTitle(JointKind())));
  FillList();
}

void CDlgJointCountList::OnToggleSplit() {
  m_bSplit = !m_bSplit;
  m_btnSplit->setText(m_bSplit ? "仕分 有効" : "仕分 無効");
  FillList();
}

void CDlgJointCountList::OnPrint() {
  rbui::Ui().Beep();
  if (outputui::TellEmptyTakeoff(m_app)) {
    m_lastOutcome = EPrintOutcome::Empty;
    return;
  }
  m_strJobName = JointDocumentName(JointKind());
  Print();
}

void CDlgJointCountList::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.ProjectFolder);
  SetRowLayout(30);
}

void CDlgJointCountList::PrintPage(QPainter& dc, CPrintInfo& info) {
  PaintPage(dc, info, JointPageTitle(JointKind(), Grouping(), m_nWeightKind), true, "単位(箇所)");
}

// ---- weight-by-diameter list ----

CDlgWeightBySize::CDlgWeightBySize(const COutputApp& app, int weightKind, QWidget* parent)
    : CDlgDiameterListBase(app, weightKind, parent) {
  setWindowTitle(" 径 別 重 量 一 覧");
  m_checkDetail->setText("詳細を表示する");
  m_btnExcel = new QPushButton("エクセルデータ生成");
  static const char* const kinds[] = {"実重量", "定尺", "実重量歩掛", "定尺歩掛"};
  m_editKind->setText(weightKind >= 0 && weightKind < 4 ? kinds[weightKind] : "");

  auto* top = new QHBoxLayout;
  top->addWidget(m_editConstruction, 1);
  top->addWidget(m_comboGrouping);
  QGroupBox* box = outputui::TotalBox("総重量", m_editKind, m_editTotal, "kg");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(ListWithTotalRow(), 1);
  layout->addLayout(
      outputui::ButtonRow({box, m_checkDetail, m_btnExcel}, {m_btnPrint, m_btnCancel}));

  m_list.CollectWeightColumns(app);
  connect(m_comboGrouping, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { FillList(); });
  connect(m_checkDetail, &QCheckBox::clicked, this, [this] {
    rbui::Ui().Beep();
    FillList();
  });
  connect(m_btnExcel, &QPushButton::clicked, this, [this] { OnExcel(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  m_strJobName = "径別重量一覧";
  FillList();
}

void CDlgWeightBySize::FillList() {
  rbui::CWaitCursor wait;
  m_list.FillWeights(m_app, Grouping(), m_nWeightKind, m_checkDetail->isChecked());
  ShowList();
}

void CDlgWeightBySize::OnPrint() {
  rbui::Ui().Beep();
  if (outputui::TellEmptyTakeoff(m_app)) {
    m_lastOutcome = EPrintOutcome::Empty;
    return;
  }
  m_strJobName = "径別重量一覧";
  Print();
}

void CDlgWeightBySize::OnExcel() {
  const bool shift = (QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
  if (outputui::TellEmptyTakeoff(m_app, outputui::EEmptyOutput::Workbook)) return;
  if (rbui::Ui().MessageBox("エクセルデータを生成しますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  const CListTable list = m_listData;
  if (shift) {
    CExcelListWriter writer;
    writer.SiteName = m_strConstruction;
    writer.Title = "径別重量一覧";
    rbprint::WriteAndOpenWorkbook("径別重量一覧.xlsx", [&](const std::string& path) {
      return writer.WriteList(&list, path);
    });
    rbui::Ui().Beep();
    return;
  }
  const std::string construction = m_strConstruction;
  rbprint::WriteAndOpenWorkbook("径別重量一覧.xlsx", [&](const std::string& path) {
    return WriteWeightBySizeSheet(list, construction, path);
  });
}

void CDlgWeightBySize::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.ProjectFolder);
  SetRowLayout(30);
}

void CDlgWeightBySize::PrintPage(QPainter& dc, CPrintInfo& info) {
  PaintPage(dc, info, WeightPageTitle(Grouping(), m_nWeightKind), false, "単位(Kg)");
}
