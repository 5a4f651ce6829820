#include "output/ui/dlgspiralspecial.h"

#include <QButtonGroup>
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
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/db/procdata.h"
#include "common/platform/uiservices.h"
#include "common/rebar/shapefigure.h"
#include "common/ui/qtext.h"
#include "common/ui/qtshapepainter.h"
#include "output/ui/dialogparts.h"

namespace {

using rbui::Q;

enum class EAlign { Left, Centre, Right };

// A text with its top (or, with `bottom`, its bottom) at y, anchored at x as `align` says.
void Text(QPainter& dc, const std::string& text, int x, int y, EAlign align, bool bottom = false) {
  if (text.empty()) return;
  const QString q = Q(text);
  const QFontMetrics metrics(dc.font(), dc.device());
  const int width = metrics.horizontalAdvance(q);
  const int height = metrics.height();
  int left = x;
  if (align == EAlign::Centre) left = x - width / 2;
  if (align == EAlign::Right) left = x - width;
  const int top = bottom ? y - height : y;
  dc.drawText(QRect(left, top, width + 1, height), Qt::AlignLeft | Qt::AlignTop, q);
}

std::string Thousands(std::int64_t v) { return COutputApp::FormatThousands(static_cast<long>(v)); }

std::string Format(const char* format, long v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

std::string SizeName(const COutputApp& app, std::int32_t code) {
  const int i = app.FindSizeIndex(code);
  return i < 0 ? std::string() : app.Sizes[static_cast<size_t>(i)].Name;
}

std::string GradeName(const COutputApp& app, std::int32_t code) {
  const int i = app.FindMaterialIndex(code);
  return i < 0 ? std::string() : app.Materials[static_cast<size_t>(i)].MatrialName;
}

std::string PartName(const COutputApp& app, std::int32_t code) {
  const int i = app.FindPartIndex(code);
  return i < 0 ? std::string() : app.Parts[static_cast<size_t>(i)].PartName;
}

std::string FloorName(const COutputApp& app, int floor) {
  if (floor < 0 || floor >= kOutputFloors) return {};
  return app.Floors.FloorName[static_cast<size_t>(floor)];
}

// Column boundaries (0.1 mm from the left margin) and headings of the two row lists.
struct CHeading {
  int from, to;
  const char* text;
};
const CHeading kSummaryHeadings[] = {
    {0, 102, "番号"},          {102, 324, "階名称"},       {324, 486, "部位"},
    {486, 588, "径"},          {588, 750, "強度規格"},     {750, 932, "加工形状"},
    {932, 1114, "実重量(kg)"}, {1114, 1306, "働寸法(mm)"}, {1306, 1468, "取付ﾋﾟｯﾁ"},
    {1468, 1740, "加工寸法(B×D)"}, {1740, 1852, "台数"},   {1852, 1964, "巻数"},
    {1964, 2076, "分割"},      {2076, 2188, "分巻"},       {2188, 2300, "ｾｯﾄ数"},
    {2300, 2412, "単重"},      {2412, 2634, "加工重量(kg)"}};
const CHeading kDetailHeadings[] = {
    {0, 100, "番号"},          {100, 230, "部位"},         {230, 380, "階名称"},
    {380, 480, "符号"},        {480, 680, "基準"},         {680, 740, "径"},
    {740, 860, "強度規格"},    {860, 1080, "加工形状"},    {1080, 1210, "実重量"},
    {1210, 1390, "働寸法(mm)"}, {1390, 1470, "ﾋﾟｯﾁ"},      {1470, 1720, "加工寸法(B×D)"},
    {1720, 1830, "台数"},      {1830, 1940, "巻数"},       {1940, 2050, "分割"},
    {2050, 2160, "分巻"},      {2160, 2270, "ｾｯﾄ数"},      {2270, 2380, "単重"},
    {2380, 2634, "加工重量(kg)"}};

// The value columns of a summary or detail line are the last of its headings: the weight, the
// working length, the pitch, the process size, the set count, the turns, the divisions, the turns
// per piece, the sets, the unit weight and the processed weight.
constexpr int kValueColumns = 11;

// The values of one summary or detail line from its weight column on, on the text line `y`;
// `x` turns 0.1 mm from the left margin into device units. A line that is no spiral shows its
// process length in brackets, its process size, its set count and its weight as processed.
template <class Line, class ToDevice>
void DrawLineValues(QPainter& dc, const Line& line, const CSpiralLineValues& v,
                    bool detailSizeText, const CHeading* columns, int left, int y,
                    const ToDevice& x) {
  auto right = [&](int column) { return left + x(columns[column].to) - x(16); };
  const int sizeCentre = left + (x(columns[3].from) + x(columns[3].to)) / 2;
  const std::string sizeText =
      ProcessSizeText(line.TypeCode, line.PartLength[0], line.PartLength[1], detailSizeText);
  Text(dc, Thousands(v.Weight), right(0), y, EAlign::Right);
  if (v.Spiral) {
    Text(dc, Thousands(line.TotalLength), right(1), y, EAlign::Right);
    Text(dc, Format("%ld", line.PartLength[3]), right(2), y, EAlign::Right);
    Text(dc, sizeText, sizeCentre, y, EAlign::Centre);
    Text(dc, Format("%ld", line.SumPiece), right(4), y, EAlign::Right);
    Text(dc, Format("%ld", static_cast<long>(v.Cut.TurnsPerPiece) * v.Cut.TotalPieces),
         right(5), y, EAlign::Right);
    Text(dc, Format("%ld", v.Cut.Pieces), right(6), y, EAlign::Right);
    Text(dc, Format("%ld", v.Cut.TurnsPerPiece), right(7), y, EAlign::Right);
    Text(dc, Format("%ld", v.Cut.TotalPieces), right(8), y, EAlign::Right);
    Text(dc, Format("%ld", v.Cut.PieceWeight), right(9), y, EAlign::Right);
    Text(dc, Thousands(v.Cut.TotalWeight), right(10), y, EAlign::Right);
  } else {
    Text(dc, "(" + Thousands(line.TotalLength) + ")", right(1), y, EAlign::Right);
    Text(dc, sizeText, sizeCentre, y, EAlign::Centre);
    Text(dc, Format("%ld", line.SumPiece), right(4), y, EAlign::Right);
    Text(dc, Thousands(v.Weight), right(10), y, EAlign::Right);
  }
}

constexpr const char* kListNote = "注）働寸法の()内の寸法は加工寸法を示します。";

}  // namespace

// ---- loss rate ----

CDlgSetRoss::CDlgSetRoss(const std::string& rate, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_strRate(rate) {
  setWindowTitle("ロス率設定");
  m_editRate = new QLineEdit(Q(rate));
  m_editRate->setAlignment(Qt::AlignRight);
  m_btnOK = new QPushButton("登録(F12)");
  m_btnCancel = new QPushButton("中断(ESC)");
  auto* row = new QHBoxLayout;
  row->addWidget(m_editRate);
  row->addWidget(new QLabel("％で設定　(0％はロス無)"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(outputui::ButtonRow({}, {m_btnOK, m_btnCancel}));
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  SetEnterMovesFocus(true);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, [this] { OnOK(); });
}

void CDlgSetRoss::OnOK() {
  if (!outputui::AskRegister()) return;
  m_strRate = m_editRate->text().toStdString();
  accept();
  rbui::Ui().Beep();
}

void CDlgSetRoss::OnCancel() { reject(); }

void CDlgSetRoss::reject() {
  if (outputui::AskCancel()) QDialog::reject();
}

// ---- print type ----

CDlgSpiralPrintType::CDlgSpiralPrintType(int printType, QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle("スパイラル・特殊鋼印刷設定");
  auto* box = new QGroupBox("印刷タイプ");
  auto* column = new QVBoxLayout(box);
  m_group = new QButtonGroup(this);
  const char* const kLabels[3] = {"重量一覧", "集計明細", "個別明細一覧"};
  for (int i = 0; i < 3; ++i) {
    m_radioType[i] = new QRadioButton(kLabels[i]);
    m_group->addButton(m_radioType[i], i);
    column->addWidget(m_radioType[i]);
  }
  m_radioType[std::clamp(printType, 0, 2)]->setChecked(true);
  m_btnOK = new QPushButton("登録");
  m_btnCancel = new QPushButton("中断");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(outputui::ButtonRow({}, {m_btnOK, m_btnCancel}));
  connect(m_btnOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, [this] { accept(); });
}

int CDlgSpiralPrintType::PrintType() const { return std::max(0, m_group->checkedId()); }

// ---- the screen ----

CDlgSpiralSpecial::CDlgSpiralSpecial(const COutputApp& app, int weightKind, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_nWeightKind(weightKind) {
  setWindowTitle(" ス パ イ ラ ル ・ 特 殊 鋼");
  m_page = CPrintPage::A4(QPageLayout::Landscape);
  m_strConstruction = app.Information.ConstructionName + app.Information.ConstructionNameSub;
  {
    rbui::CWaitCursor wait;
    m_list.Collect(app);
  }

  m_editConstruction = new QLineEdit(Q(m_strConstruction));
  m_editConstruction->setReadOnly(true);
  m_editWeightSum = new QLineEdit;
  m_editWeightSum->setReadOnly(true);
  m_editWeightSum->setAlignment(Qt::AlignRight);
  m_comboKind = new QComboBox;
  for (const std::string& item : SpiralKindItems()) m_comboKind->addItem(Q(item));
  m_comboGrouping = new QComboBox;
  for (const std::string& item : SpiralGroupingItems()) m_comboGrouping->addItem(Q(item));
  m_radioTitle[0] = new QRadioButton("スパイラル・特殊鋼重量一覧");
  m_radioTitle[1] = new QRadioButton("特殊鋼重量一覧");
  auto* titles = new QButtonGroup(this);
  titles->addButton(m_radioTitle[0], 0);
  titles->addButton(m_radioTitle[1], 1);
  m_radioTitle[m_list.TitleChoice == 0 ? 0 : 1]->setChecked(true);

  m_listTable = outputui::ListTable();
  m_listTable->verticalHeader()->setDefaultSectionSize(20);

  m_btnLoss = new QPushButton("ロス設定");
  m_btnPrint = new QPushButton("印刷(F11)");
  m_btnCancel = new QPushButton("中断(ESC)");

  auto* top = new QHBoxLayout;
  top->addWidget(m_editConstruction, 1);
  top->addWidget(m_comboKind);
  top->addWidget(m_comboGrouping);
  auto* sumBox = new QGroupBox("総重量");
  auto* sumRow = new QHBoxLayout(sumBox);
  sumRow->addWidget(m_editWeightSum);
  sumRow->addWidget(new QLabel("kg"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(outputui::ButtonRow({sumBox, m_radioTitle[0], m_radioTitle[1]},
                                        {m_btnLoss, m_btnPrint, m_btnCancel}));
  resize(900, 560);

  m_runLossDialog = [this](std::string& rate) {
    CDlgSetRoss dlg(rate, this);
    if (dlg.exec() != QDialog::Accepted) return false;
    rate = dlg.Rate();
    return true;
  };
  m_runPrintTypeDialog = [this] {
    CDlgSpiralPrintType dlg(0, this);
    return dlg.exec() == QDialog::Accepted ? dlg.PrintType() : -1;
  };

  connect(m_comboKind, &QComboBox::currentIndexChanged, this, [this] { OnSelChange(); });
  connect(m_comboGrouping, &QComboBox::currentIndexChanged, this, [this] { OnSelChange(); });
  connect(titles, &QButtonGroup::idClicked, this, [this](int id) { m_list.TitleChoice = id; });
  connect(m_btnLoss, &QPushButton::clicked, this, [this] { OnLossSettings(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F11, [this] { OnOK(); });

  FillList();
}

void CDlgSpiralSpecial::SetTitleChoice(int choice) {
  m_list.TitleChoice = choice == 0 ? 0 : 1;
  m_radioTitle[m_list.TitleChoice]->setChecked(true);
}

void CDlgSpiralSpecial::FillList() {
  m_list.Fill(m_app, m_nWeightKind, m_comboGrouping->currentIndex(), m_comboKind->currentIndex(),
              LossRateOf(m_strLossRate));
  const CListTable table = m_list.List(m_app);
  m_listTable->clear();
  m_listTable->setColumnCount(static_cast<int>(table.ColumnCount()));
  m_listTable->setRowCount(static_cast<int>(table.Rows.size()));
  QStringList headings;
  for (const std::string& h : table.Headings) headings << Q(h);
  m_listTable->setHorizontalHeaderLabels(headings);
  for (size_t r = 0; r < table.Rows.size(); ++r)
    for (size_t c = 0; c < table.ColumnCount(); ++c) {
      auto* item = new QTableWidgetItem(Q(table.Cell(r, c)));
      item->setTextAlignment(c < 2 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                   : (Qt::AlignRight | Qt::AlignVCenter));
      m_listTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  m_editWeightSum->setText(QString::number(m_list.WeightSum));
}

void CDlgSpiralSpecial::OnSelChange() { FillList(); }

void CDlgSpiralSpecial::OnLossSettings() {
  rbui::Ui().Beep();
  if (rbui::Ui().MessageBox("ロス設定を行いますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  std::string rate = m_strLossRate;
  if (!m_runLossDialog || !m_runLossDialog(rate)) return;
  m_strLossRate = rate;
  FillList();
}

void CDlgSpiralSpecial::OnOK() {
  rbui::Ui().Beep();
  const int type = m_runPrintTypeDialog ? m_runPrintTypeDialog() : -1;
  if (type < 0 || type > 2) return;
  PrintReport(type);
}

bool CDlgSpiralSpecial::PlanReport(int printType, std::string* error) {
  m_nPrintType = printType;
  m_nPages = 0;
  m_summaryRows.clear();
  m_detailLines.clear();
  switch (printType) {
    case kPrintWeightList:
      m_nPages = WeightListPages(m_list.GroupCount(), m_list.ColumnCount(), m_list.WeightSum);
      break;
    case kPrintSummary:
      m_summaryRows = SummaryRows(m_app, m_list, m_list.KindFilter, m_list.Grouping);
      m_nPages = SpiralListPages(m_summaryRows.size(), m_list.WeightSum);
      break;
    default:
      if (m_list.WeightSum <= 0) break;
      {
        rbui::CWaitCursor wait;
        if (!ReadDetailLines(m_app.ProjectFolder, m_list.KindFilter, &m_detailLines, error))
          return false;
      }
      m_nPages = SpiralListPages(m_detailLines.size(), m_list.WeightSum);
      break;
  }
  return true;
}

void CDlgSpiralSpecial::PrintReport(int printType) {
  std::string error;
  if (!PlanReport(printType, &error)) {
    m_lastOutcome = EPrintOutcome::Failed;
    m_strFailReason = "加工明細データを読み込めませんでした。\n" + error;
    ReportLastOutcome();
    return;
  }
  // Nothing to print is said without asking for a printer.
  if (m_nPages == 0) {
    m_lastOutcome = EPrintOutcome::Empty;
    m_strFailReason.clear();
    ReportLastOutcome();
    return;
  }
  m_strJobName = SpiralJobName(m_list.TitleChoice, printType);
  Print();
  m_strJobName.clear();
  m_detailLines.clear();
}

std::string CDlgSpiralSpecial::PageTitle() const {
  return SpiralPageTitle(m_list.TitleChoice, m_nPrintType, m_list.KindFilter, m_list.Grouping,
                         LossInForce(m_list.LossRate));
}

int CDlgSpiralSpecial::T(int tenths) const {
  return static_cast<int>(std::trunc(tenths * m_dScale));
}

void CDlgSpiralSpecial::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  m_font35 = std::make_unique<CPrintFont>();
  m_font28 = std::make_unique<CPrintFont>();
  CreateScaledFont(m_font35.get(), m_dScale, 35, 0, 0);
  CreateScaledFont(m_font28.get(), m_dScale, 28, 0, 0);
  m_nRH = T(50);
  m_nTop = T(80);
  m_nLeft = T(100);
  m_nTableWidth = m_nPrintType == kPrintWeightList ? T(2700) : T(2634);
  info.m_nMinPage = 1;
  info.m_nMaxPage = m_nPages;
}

void CDlgSpiralSpecial::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_font35.reset();
  m_font28.reset();
  COutputPrintJob::EndPrinting(dc, info);
}

void CDlgSpiralSpecial::DrawFrame(QPainter& dc, int page) {
  const int L = m_nLeft, Y = m_nTop, F = Y + T(70), RH = m_nRH, B = F + 36 * RH;
  const int X = L + m_nTableWidth;
  const bool weightList = m_nPrintType == kPrintWeightList;
  const int rows = weightList ? kWeightListGroupsPerPage : kSpiralListRowsPerPage;
  dc.setPen(QPen(Qt::black));
  dc.setFont(m_font35->Font());
  Text(dc, PageTitle(), (m_nTableWidth + 2 * L) / 2, Y, EAlign::Centre);
  dc.setFont(m_pFont30->Font());
  Text(dc, "工事名称: " + m_app.Information.ConstructionName + " " +
               m_app.Information.ConstructionNameSub,
       L, Y + T(30), EAlign::Left);
  const QDate today = QDate::currentDate();
  char date[64];
  std::snprintf(date, sizeof date, "%d年 %d月 %d日  page %d/%d", today.year(), today.month(),
                today.day(), page, m_nPages);
  Text(dc, date, X, Y + T(30), EAlign::Right);

  dc.setPen(QPen(Qt::black, std::max(1, static_cast<int>(m_dScale * 4))));
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(L, F, X - L, B - F);
  dc.drawLine(L, F + RH, X, F + RH);
  if (weightList) dc.drawLine(L, F + 35 * RH, X, F + 35 * RH);
  dc.setPen(m_pPenDot->Pen());
  for (int k = 2; k <= rows + 1; ++k) dc.drawLine(L, F + k * RH, X, F + k * RH);

  dc.setPen(QPen(Qt::black, std::max(1, static_cast<int>(m_dScale))));
  auto vertical = [&](int x, int bottom) { dc.drawLine(L + T(x), F, L + T(x), bottom); };
  dc.setFont(m_font28->Font());
  auto heading = [&](int from, int to, const std::string& text) {
    Text(dc, text, L + (T(from) + T(to)) / 2, F + RH - T(10), EAlign::Centre, true);
  };
  if (weightList) {
    vertical(220, F + 35 * RH);
    vertical(380, B);
    heading(0, 220, "階名称");
    heading(220, 380, "部材");
    const int band = (page - 1) % WeightListBands(m_list.ColumnCount());
    for (int i = 0; i < kWeightListColumnsPerPage; ++i) {
      vertical(570 + 190 * i, B);
      const int c = band * kWeightListColumnsPerPage + i;
      if (c < m_list.ColumnCount())
        heading(380 + 190 * i, 570 + 190 * i,
                CSpiralSpecialList::ColumnTitle(m_app, m_list.Columns[static_cast<size_t>(c)]));
    }
    heading(2470, 2700, "合計");
    Text(dc, "合計", L + T(380) / 2, B - T(10), EAlign::Centre, true);
    return;
  }
  const bool summary = m_nPrintType == kPrintSummary;
  const CHeading* begin = summary ? std::begin(kSummaryHeadings) : std::begin(kDetailHeadings);
  const CHeading* end = summary ? std::end(kSummaryHeadings) : std::end(kDetailHeadings);
  for (const CHeading* h = begin; h != end; ++h) {
    if (h != begin) vertical(h->from, B);
    heading(h->from, h->to, h->text);
  }
  dc.setFont(m_pFont30->Font());
  Text(dc, kListNote, L, B + T(3), EAlign::Left);
}

void CDlgSpiralSpecial::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage;
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  DrawFrame(dc, page);
  dc.setFont(m_font28->Font());
  dc.setPen(QPen(Qt::black));
  if (m_nPrintType == kPrintWeightList)
    DrawWeightListPage(dc, page);
  else if (m_nPrintType == kPrintSummary)
    DrawSummaryPage(dc, page);
  else
    DrawDetailPage(dc, page);
  dc.restore();
}

void CDlgSpiralSpecial::DrawWeightListPage(QPainter& dc, int page) {
  const int L = m_nLeft, F = m_nTop + T(70), RH = m_nRH, B = F + 36 * RH;
  const int bands = WeightListBands(m_list.ColumnCount());
  const int groupPage = (page - 1) / bands, band = (page - 1) % bands;
  const int first = groupPage * kWeightListGroupsPerPage;
  const int last = std::min(first + kWeightListGroupsPerPage, m_list.GroupCount());
  const int c0 = band * kWeightListColumnsPerPage;
  const int c1 = std::min(c0 + kWeightListColumnsPerPage, m_list.ColumnCount());
  auto right = [&](int at) { return L + T(at) - T(16); };
  for (int g = first; g < last; ++g) {
    const int y = F + (g - first + 1) * RH + T(16);
    const size_t gs = static_cast<size_t>(g);
    Text(dc, m_list.GroupFloorText(m_app, gs), L + T(16), y, EAlign::Left);
    Text(dc, m_list.GroupPartText(m_app, gs), L + (T(220) + T(380)) / 2, y, EAlign::Centre);
    for (int c = c0; c < c1; ++c)
      if (const std::int64_t v = m_list.Cell(static_cast<size_t>(c), gs); v != 0)
        Text(dc, Thousands(v), right(570 + 190 * (c - c0)), y, EAlign::Right);
    if (m_list.RowSums[gs] > 0) Text(dc, Thousands(m_list.RowSums[gs]), right(2700), y, EAlign::Right);
  }
  if (last == m_list.GroupCount()) {
    for (int c = c0; c < c1; ++c)
      Text(dc, Thousands(m_list.ColumnTotals[static_cast<size_t>(c)]), right(570 + 190 * (c - c0)),
           B - T(10), EAlign::Right, true);
    Text(dc, Thousands(m_list.WeightSum), right(2700), B - T(10), EAlign::Right, true);
  }
}

void CDlgSpiralSpecial::DrawShapeCell(QPainter& dc, std::int32_t typeCode, int left, int top,
                                      int right, int bottom) {
  const CShapeRecord* shape = m_app.Shapes.FindShape(typeCode);
  if (shape == nullptr) return;
  rbui::CQtShapePainter painter(dc, m_dScale);
  dc.save();
  DrawShapeFigure(shape, nullptr, false, &painter, 2, left, top, right, bottom);
  dc.restore();
}

void CDlgSpiralSpecial::DrawSummaryPage(QPainter& dc, int page) {
  const int L = m_nLeft, F = m_nTop + T(70), RH = m_nRH;
  const size_t first = static_cast<size_t>(page - 1) * kSpiralListRowsPerPage;
  const size_t last = std::min(first + kSpiralListRowsPerPage, m_summaryRows.size());
  auto centre = [&](int a, int b) { return L + (T(a) + T(b)) / 2; };
  for (size_t n = first; n < last; ++n) {
    const CAmountDataRecord& row = m_app.AmountRows[m_summaryRows[n]];
    const int top = F + static_cast<int>(n - first + 1) * RH;
    const int y = top + T(16);
    const CSpiralLineValues v = TakeoffRowValues(m_app, row, m_nWeightKind);
    Text(dc, Format("%05ld", static_cast<long>(n + 1)), centre(0, 102), y, EAlign::Centre);
    Text(dc, FloorName(m_app, row.FloorIndex), L + T(102 + 16), y, EAlign::Left);
    Text(dc, PartName(m_app, row.PartCode), centre(324, 486), y, EAlign::Centre);
    Text(dc, SizeName(m_app, row.SizeCode), centre(486, 588), y, EAlign::Centre);
    Text(dc, GradeName(m_app, row.MatrialCode), centre(588, 750), y, EAlign::Centre);
    DrawShapeCell(dc, row.TypeCode, L + T(750), top, L + T(932), top + RH);
    dc.setFont(m_font28->Font());
    dc.setPen(QPen(Qt::black));
    DrawLineValues(dc, row, v, false, std::end(kSummaryHeadings) - kValueColumns, L, y,
                   [this](int tenths) { return T(tenths); });
  }
}

void CDlgSpiralSpecial::DrawDetailPage(QPainter& dc, int page) {
  const int L = m_nLeft, F = m_nTop + T(70), RH = m_nRH;
  const size_t first = static_cast<size_t>(page - 1) * kSpiralListRowsPerPage;
  const size_t last = std::min(first + kSpiralListRowsPerPage, m_detailLines.size());
  auto centre = [&](int a, int b) { return L + (T(a) + T(b)) / 2; };
  for (size_t n = first; n < last; ++n) {
    const CSpiralDetailLine& d = m_detailLines[n];
    const int top = F + static_cast<int>(n - first + 1) * RH;
    const int y = top + T(16);
    const CSpiralLineValues v = DetailLineValues(m_app, d, m_nWeightKind);
    // The line's number within its 10 mm cell, however many digits: shrunk where it is wider.
    outputui::DrawFitted(dc, centre(0, 100), y, Q(LineNumberText(d.RcdNo, kListLineNumberDigits)), T(100) - T(10),
                         outputui::EHAlign::Centre, outputui::EVAlign::Top);
    if (ShowsDetailPart(m_detailLines, n))
      Text(dc, PartName(m_app, d.PartCode), centre(100, 230), y, EAlign::Centre);
    if (ShowsDetailFloor(m_detailLines, n))
      Text(dc, FloorName(m_app, d.FloorIndex), L + T(230 + 10), y, EAlign::Left);
    Text(dc, d.Mark, L + T(380 + 10), y, EAlign::Left);
    Text(dc, d.Group, L + T(480 + 10), y, EAlign::Left);
    Text(dc, SizeName(m_app, d.SizeCode), centre(680, 740), y, EAlign::Centre);
    Text(dc, GradeName(m_app, d.MatrialCode), centre(740, 860), y, EAlign::Centre);
    DrawShapeCell(dc, d.TypeCode, L + T(890), top, L + T(1050), top + RH);
    dc.setFont(m_font28->Font());
    dc.setPen(QPen(Qt::black));
    DrawLineValues(dc, d, v, true, std::end(kDetailHeadings) - kValueColumns, L, y,
                   [this](int tenths) { return T(tenths); });
  }
}

void CDlgSpiralSpecial::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
