#include "output/ui/dlgcutlist.h"

#include <QApplication>
#include <QComboBox>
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
#include <cstdio>

#include "common/platform/uiservices.h"
#include "common/print/excellistwriter.h"
#include "common/print/workbookshell.h"
#include "common/ui/qtext.h"
#include "output/ui/dialogparts.h"
#include "output/ui/dlgcutlistoptions.h"

namespace {

using rbui::Q;

using outputui::EHAlign;

// Draws `text` with its top at y (its bottom with `bottom`), starting, centred or ending at x.
void DrawAt(QPainter& dc, int x, int y, const QString& text, EHAlign h, bool bottom = false) {
  outputui::DrawAnchored(dc, x, y, text, h, bottom ? outputui::EVAlign::Bottom : outputui::EVAlign::Top);
}

QString Kg(std::int64_t value) {
  return Q(COutputApp::FormatThousands(static_cast<long>(value)) + "Kg");
}

QString Metres(std::int32_t length) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%4.1f", length / 1000.0);
  return buffer;
}

// Left edges of the page's cells in mm: three length columns and eight (count, mass) pairs.
constexpr int kCellWidthsMm[19] = {9, 13, 18, 13, 18, 9, 13, 18, 13, 18,
                                   13, 18, 13, 18, 9, 13, 18, 13, 18};
// Position k of a page starts at X[kPositionStart[k]]: count cell, then mass cell.
constexpr int kPositionStart[kCutPagePositions] = {1, 3, 6, 8, 10, 12, 15, 17};
constexpr int kLengthColumns[3] = {0, 5, 14};
constexpr const char* kFixedNames[6] = {"D10", "D13", "D16", "D19", "D22", "D25"};

}  // namespace

// ---- shared screen and page ----

CDlgCutListBase::CDlgCutListBase(COutputApp& app, int weightKind, QWidget* parent)
    : rbui::CSuiteDialog(parent),
      m_app(app),
      m_nWeightKind(weightKind),
      m_fontA(std::make_unique<CPrintFont>()),
      m_fontB(std::make_unique<CPrintFont>()),
      m_fontC(std::make_unique<CPrintFont>()),
      m_fontD(std::make_unique<CPrintFont>()) {
  m_strConstruction = app.Information.ConstructionName + app.Information.ConstructionNameSub;
  m_editConstruction = new QLineEdit(Q(m_strConstruction));
  m_editConstruction->setReadOnly(true);
  m_editConstruction->setAlignment(Qt::AlignCenter);
  m_editTotal = new QLineEdit;
  m_editTotal->setReadOnly(true);
  m_editTotal->setAlignment(Qt::AlignRight);
  m_editKind = new QLineEdit(Q(CutWeightKindName(weightKind)));
  m_editKind->setReadOnly(true);
  m_editKind->setAlignment(Qt::AlignRight);
  m_listTable = outputui::ListTable();
  m_btnPrint = new QPushButton("F11\n印刷");
  m_btnCancel = new QPushButton("ESC\n中断");
  m_btnPrintSetting = new QPushButton("F10\n印刷設定");
  m_runModal = [](QDialog& dlg) { return dlg.exec(); };
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_btnPrintSetting, &QPushButton::clicked, this, [this] { OnPrintSetting(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F10, m_btnPrintSetting);
  MapKey(Qt::Key_F11, m_btnPrint);
  MapKey(Qt::Key_Escape, m_btnCancel);
  SetEnterButton(m_btnPrint);
  m_strJobName = "丸鋼明細書";
  m_list.CollectColumns(app);
  resize(1000, 700);
}

CDlgCutListBase::~CDlgCutListBase() = default;

void CDlgCutListBase::ShowList() {
  const CListTable list = m_list.List();
  m_listTable->clear();
  m_listTable->setColumnCount(static_cast<int>(list.ColumnCount()));
  m_listTable->setRowCount(static_cast<int>(list.Rows.size()));
  QStringList headings;
  for (const std::string& h : list.Headings) headings << Q(h);
  m_listTable->setHorizontalHeaderLabels(headings);
  for (int c = 0; c < m_listTable->columnCount(); ++c) m_listTable->setColumnWidth(c, 100);
  for (size_t r = 0; r < list.Rows.size(); ++r)
    for (size_t c = 0; c < list.ColumnCount(); ++c) {
      auto* item = new QTableWidgetItem(Q(list.Cell(r, c)));
      item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
      m_listTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  m_editTotal->setText(QString::number(m_list.Total));
}

void CDlgCutListBase::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

void CDlgCutListBase::OnPrint() {
  rbui::Ui().Beep();
  m_strJobName = "丸鋼明細書";
  Print();
}

void CDlgCutListBase::OnPrintSetting() {
  rbui::Ui().Beep();
  CDlgPrintSetting dlg(m_options, this);
  if (m_runModal(dlg) == QDialog::Accepted) m_options = dlg.Options();
}

void CDlgCutListBase::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  std::vector<std::string> sizes;
  for (const CCutColumn& c : m_list.Columns) sizes.push_back(c.SizeName);
  m_pages = DistributeCutColumns(sizes, m_options);
  info.m_nMaxPage = static_cast<int>(m_pages.size());
  const bool compact = CompactRows();
  CreateScaledFont(m_fontA.get(), m_dScale, compact ? 35 : 36, 0, 0);
  CreateScaledFont(m_fontB.get(), m_dScale, 30, 0, 0);
  CreateScaledFont(m_fontC.get(), m_dScale, 50, 0, 0);
  CreateScaledFont(m_fontD.get(), m_dScale, 60, 0, 0);
}

void CDlgCutListBase::EndPrinting(QPainter& dc, CPrintInfo& info) {
  for (CPrintFont* font : {m_fontA.get(), m_fontB.get(), m_fontC.get(), m_fontD.get()})
    font->Delete();
  COutputPrintJob::EndPrinting(dc, info);
}

void CDlgCutListBase::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int pageIndex = info.m_nCurPage - 1;
  if (pageIndex < 0 || pageIndex >= static_cast<int>(m_pages.size())) return;
  const CCutPage& places = m_pages[static_cast<size_t>(pageIndex)];
  const double s = m_dScale;
  auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  const bool compact = CompactRows();
  const int R = m_list.RowCount();

  const int L = u(50);
  const int T = compact ? u(10) : u(50);
  const int RH = u(compact ? 55 : 60);
  const int FH = m_fontA->Height();
  const int HF = u(compact ? 17 : 18);
  const int PAD = (RH - FH) / 2;
  const int titleBase = T + u(60);
  const int H0 = titleBase + u(40);
  const int H1 = H0 + 3 * PAD + 2 * FH;
  const int S = H1 + u(100);
  const int Y0 = S + u(45);
  const int YT = Y0 + R * RH;
  const int YE = YT + RH;
  const int YB = YT + 6 * RH;
  int X[20];
  X[0] = L;
  for (int i = 0; i < 19; ++i) X[i + 1] = X[i] + u(kCellWidthsMm[i] * 10);
  const int P0 = X[0], P1 = X[0] + 5 * FH, P2 = X[0] + 31 * FH, P3 = X[0] + 36 * FH,
            P4 = X[0] + 62 * FH, P5 = X[19];

  dc.save();
  // A grid taller (or a sheet wider) than the printable area is scaled down to fit its page.
  const QRect area = info.m_rectDraw;
  double fit = 1.0;
  if (area.height() > 0 && YB + u(10) > area.height())
    fit = std::min(fit, static_cast<double>(area.height()) / (YB + u(10)));
  if (area.width() > 0 && X[19] > area.width())
    fit = std::min(fit, static_cast<double>(area.width()) / X[19]);
  if (fit < 1.0) dc.scale(fit, fit);
  dc.setBackgroundMode(Qt::TransparentMode);
  const QPen thick = m_pPen04->Pen();
  const QPen thin = m_pPen02->Pen();
  auto line = [&](const QPen& pen, int x1, int y1, int x2, int y2) {
    dc.setPen(pen);
    dc.drawLine(x1, y1, x2, y2);
  };
  dc.setPen(QPen(Qt::black));

  dc.setFont(m_fontD->Font());
  DrawAt(dc, (X[0] + X[19]) / 2, titleBase, Q(PageTitle()), EHAlign::Centre, true);

  // Header box: construction and site address.
  dc.setFont(m_fontA->Font());
  for (int x : {P0, P2, P4}) line(thick, x, H0, x, H1);
  line(thick, P0, H0, P4, H0);
  line(thick, P0, H1, P4, H1);
  for (int x : {P1, P3}) line(thin, x, H0, x, H1);
  line(thick, P4, H0, P5, H0);
  line(thick, P5, H0, P5, H1);
  dc.setPen(QPen(Qt::black));
  DrawAt(dc, (P0 + P1) / 2, H0 + PAD, "工事名称", EHAlign::Centre);
  DrawAt(dc, (P2 + P3) / 2, H0 + PAD, "現場住所", EHAlign::Centre);
  const CInformationRecord& info0 = m_app.Information;
  DrawAt(dc, P1 + HF, H0 + PAD, Q(info0.ConstructionName), EHAlign::Left);
  DrawAt(dc, P1 + HF, H0 + 2 * PAD + FH, Q(info0.ConstructionNameSub), EHAlign::Left);
  DrawAt(dc, P3 + HF, H0 + PAD, Q(info0.ConstructionAddress), EHAlign::Left);
  DrawAt(dc, P3 + HF, H0 + 2 * PAD + FH, Q(info0.ConstructionAddressSub), EHAlign::Left);

  // Frame of the grid: the group lines after rows 5, 10, 14 and 18 lie inside the grid only.
  for (int y : {H1, S, Y0}) line(thick, X[0], y, X[19], y);
  for (int k : {5, 10, 14, 18})
    if (k < R) line(thick, X[0], Y0 + k * RH, X[19], Y0 + k * RH);
  for (int y : {YT, YE, YB}) line(thick, X[0], y, X[19], y);
  for (int i = 0; i < 20; ++i) {
    if (i == 0 || i == 1 || i == 12 || i == 19) {
      line(thick, X[i], H1, X[i], YB);
    } else if (i == 2 || i == 4 || i == 7 || i == 9 || i == 11 || i == 13 || i == 16 ||
               i == 18) {
      dc.setFont(m_fontB->Font());
      dc.setPen(QPen(Qt::black));
      DrawAt(dc, (X[i - 1] + X[i]) / 2, S + u(8), "本数", EHAlign::Centre);
      DrawAt(dc, (X[i] + X[i + 1]) / 2, S + u(8), "質量", EHAlign::Centre);
      line(thin, X[i], S, X[i], YT);
    } else {
      line(thick, X[i], H1, X[i], YE);
    }
  }
  for (int r = 1; r <= R; ++r) line(thin, X[0], Y0 + r * RH, X[19], Y0 + r * RH);

  dc.setPen(QPen(Qt::black));
  dc.setFont(m_fontA->Font());
  for (int c : kLengthColumns) {
    const int xc = (X[c] + X[c + 1]) / 2;
    for (int r = 0; r < R; ++r)
      DrawAt(dc, xc, Y0 + PAD + r * RH, Metres(m_list.RowLengths[static_cast<size_t>(r)]),
             EHAlign::Centre);
    DrawAt(dc, xc, H1 + u(10), "規格", EHAlign::Centre);
    DrawAt(dc, xc, H1 + u(10) + FH, "径", EHAlign::Centre);
    DrawAt(dc, xc, YT + PAD, "質量", EHAlign::Centre);
  }
  if (m_options.Layout == 1)
    for (int k = 0; k < 6; ++k) {
      const int v = kPositionStart[k];
      DrawAt(dc, (X[v] + X[v + 2]) / 2, H1 + u(20) + FH, kFixedNames[k], EHAlign::Centre);
    }

  std::int64_t pageTotal = 0;
  for (int k = 0; k < kCutPagePositions; ++k) {
    const int c = places[static_cast<size_t>(k)];
    if (c < 0 || c >= m_list.ColumnCount()) continue;
    const CCutColumn& column = m_list.Columns[static_cast<size_t>(c)];
    const int v = kPositionStart[k];
    dc.setFont(m_fontC->Font());
    DrawAt(dc, (X[v] + X[v + 2]) / 2, H1 + u(10), Q(column.GradeName), EHAlign::Centre);
    dc.setFont(m_fontA->Font());
    DrawAt(dc, (X[v] + X[v + 2]) / 2, H1 + u(20) + FH, Q(column.SizeName), EHAlign::Centre);
    for (int r = 0; r < R; ++r) {
      const std::int32_t n = m_list.Count(r, c);
      if (n <= 0) continue;
      const int y = Y0 + PAD + r * RH;
      DrawAt(dc, X[v + 1] - u(5), y, Q(COutputApp::FormatThousands(n)), EHAlign::Right);
      if (m_options.HideMass != 1)
        DrawAt(dc, X[v + 2] - u(5), y,
               Q(COutputApp::FormatThousands(static_cast<long>(m_list.CellWeight(r, c)))),
               EHAlign::Right);
    }
    const std::int64_t weight = m_list.ColumnWeights[static_cast<size_t>(c)];
    DrawAt(dc, X[v + 2] - u(5), YT + PAD, Kg(weight), EHAlign::Right);
    pageTotal += weight;
  }

  // Bottom box: the page total before "/", the overall total after it.
  const int XS = X[12] + u(200);
  const int XM = XS + (X[19] - XS) / 2;
  DrawAt(dc, X[12] + HF, YE + PAD, "合計質量", EHAlign::Left);
  DrawAt(dc, X[19] - HF, YE + PAD, Kg(m_list.Total), EHAlign::Right);
  DrawAt(dc, XM - HF, YE + PAD, Kg(pageTotal), EHAlign::Right);
  DrawAt(dc, XM, YE + PAD, "/", EHAlign::Centre);
  line(thick, X[12], YE + RH, X[19], YE + RH);
  dc.setPen(QPen(Qt::black));
  DrawAt(dc, (X[0] + X[1]) / 2, YE + PAD, "備考", EHAlign::Centre);
  if (PrintsInfoTexts()) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    dc.drawText(QRect(QPoint(X[12] + HF, YE + PAD + RH), QPoint(X[19], YB)), flags,
                Q(m_app.CompanyText));
    dc.drawText(QRect(QPoint(X[1] + HF, YE + PAD), QPoint(X[12], YB)), flags,
                Q(m_app.PrintRemarks));
  }
  dc.restore();
}

// ---- cut list ----

CDlgCutList::CDlgCutList(COutputApp& app, int weightKind, bool targetMode, QWidget* parent)
    : CDlgCutListBase(app, weightKind, parent), m_bTargetMode(targetMode) {
  setWindowTitle("丸 鋼 明 細 書");
  m_btnInfo = new QPushButton("付加情報登録");
  m_btnTarget = new QPushButton("対象設定");
  m_btnExcel = new QPushButton("ｴｸｾﾙﾃﾞｰﾀ生成");
  m_btnTarget->setVisible(targetMode);
  m_btnTarget->setEnabled(targetMode);

  QGroupBox* box = outputui::TotalBox("総重量", m_editKind, m_editTotal, "kg");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editConstruction);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(outputui::ButtonRow({box, m_btnInfo, m_btnTarget, m_btnExcel},
                                        {m_btnPrint, m_btnPrintSetting, m_btnCancel}));

  connect(m_btnInfo, &QPushButton::clicked, this, [this] { OnPrintInfo(); });
  connect(m_btnTarget, &QPushButton::clicked, this, [this] { OnTargetSetting(); });
  connect(m_btnExcel, &QPushButton::clicked, this, [this] { OnExcel(); });
  FillList();
}

void CDlgCutList::FillList() {
  m_list.Fill(m_app, m_nWeightKind, m_bTargetMode ? &m_targets : nullptr);
  ShowList();
}

bool CDlgCutList::CompactRows() const { return m_list.RowCount() > kCutListMinRows; }

std::string CDlgCutList::PageTitle() const { return CutListTitle(m_nWeightKind); }

void CDlgCutList::OnPrintInfo() {
  rbui::Ui().Beep();
  COutputInfo dlg(m_app, this);
  m_runModal(dlg);
}

void CDlgCutList::OnTargetSetting() {
  if (!m_bTargetMode) return;
  rbui::Ui().Beep();
  CSelectPartEx dlg(m_app, m_targets, this);
  if (m_runModal(dlg) != QDialog::Accepted) return;
  m_targets = dlg.Targets();
  FillList();
}

void CDlgCutList::OnExcel() {
  const bool shift = (QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
  if (rbui::Ui().MessageBox("エクセルデータを生成しますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  if (shift) {
    rbui::CWaitCursor wait;
    const CListTable list = m_list.List();
    CExcelListWriter writer;
    writer.SiteName = m_strConstruction;
    writer.Title = "丸鋼明細書";
    writer.GrandTotal = m_list.Total;
    writer.TotalColumn = m_list.ColumnCount();
    rbprint::WriteAndOpenWorkbook("丸鋼明細書.xlsx", [&](const std::string& path) {
      return writer.WriteListWithTotal(&list, path);
    });
    rbui::Ui().Beep();
    return;
  }
  const std::string address =
      m_app.Information.ConstructionAddress + m_app.Information.ConstructionAddressSub;
  rbprint::WriteAndOpenWorkbook("丸鋼明細書.xlsx", [&](const std::string& path) {
    return WriteCutListSheet(m_list, m_strConstruction, address, path);
  });
}

// ---- raw and processed material list ----

CDlgRawProcessedList::CDlgRawProcessedList(COutputApp& app, int weightKind, QWidget* parent)
    : CDlgCutListBase(app, weightKind, parent) {
  setWindowTitle("生材・加工材リスト");
  m_comboClass = new QComboBox;
  m_comboClass->addItem("生　材");
  m_comboClass->addItem("加工材");
  m_comboClass->setCurrentIndex(0);

  auto* top = new QHBoxLayout;
  top->addWidget(m_editConstruction, 1);
  top->addWidget(m_comboClass);
  QGroupBox* box = outputui::TotalBox("総重量", m_editKind, m_editTotal, "kg");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(
      outputui::ButtonRow({box}, {m_btnPrint, m_btnPrintSetting, m_btnCancel}));

  connect(m_comboClass, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { OnMaterialChanged(); });
  FillList();
}

bool CDlgRawProcessedList::Raw() const { return m_comboClass->currentIndex() <= 0; }

void CDlgRawProcessedList::FillList() {
  m_list.Fill(m_app, m_nWeightKind, nullptr, Raw() ? ECutRows::Raw : ECutRows::Processed);
  ShowList();
}

void CDlgRawProcessedList::OnMaterialChanged() {
  rbui::Ui().Beep();
  FillList();
}

std::string CDlgRawProcessedList::PageTitle() const {
  return CutListTitle(m_nWeightKind) + (Raw() ? "　[生　材]" : "　[加工材]");
}
