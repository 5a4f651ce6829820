/*
 * Takes the length ranges per diameter from the user, counts the joints against them and shows the
 * result as a table that can be printed. OnRun reads and checks the ranges, asks for confirmation
 * and then builds a CJoint, whose constructor does the whole count before the window is shown. The
 * count and its text rows are filled there once; the screen list and the printed pages both draw
 * on them, so they show the same figures. Both dialogs hold the application by reference, so it
 * must outlive them.
 */
#include "tools/weldaudit/ui/dlgweldaudit.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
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
#include "common/ui/qtext.h"
#include "common/ui/tooldialog.h"

namespace {

using rbui::Q;

}  // namespace

// ---- result dialog ----

CJoint::CJoint(const CWeldSpliceAuditApp& app, const std::string& siteName,
               const CJointConditions& conditions, QWidget* parent)
    : CSuiteDialog(parent), m_app(app), m_conditions(conditions) {
  setWindowTitle(kWeldJointTitle);
  m_editSite = new QLineEdit(Q(siteName));
  m_editSite->setReadOnly(true);
  m_editSite->setAlignment(Qt::AlignCenter);
  m_list = new QTableWidget;
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setShowGrid(true);
  m_list->verticalHeader()->hide();
  m_editWithin = new QLineEdit;
  m_editWithin->setReadOnly(true);
  m_editAbove = new QLineEdit;
  m_editAbove->setReadOnly(true);
  m_btnPrint = new QPushButton("印刷");
  m_btnAbort = new QPushButton("中断");

  auto* totals = new QGroupBox(kWeldTotalTitle);
  auto* tl = new QHBoxLayout(totals);
  tl->addWidget(m_editWithin);
  tl->addWidget(new QLabel("箇所"));
  tl->addWidget(m_editAbove);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel("※括弧（）内の数字は条件以上の箇所数を示します。"));
  buttons->addStretch();
  buttons->addWidget(new QLabel("F11"));
  buttons->addWidget(m_btnPrint);
  buttons->addWidget(new QLabel("ESC"));
  buttons->addWidget(m_btnAbort);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editSite);
  layout->addWidget(m_list, 1);
  layout->addWidget(totals);
  layout->addLayout(buttons);
  resize(900, 560);

  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(m_btnAbort, &QPushButton::clicked, this, [this] { OnAbort(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F11, m_btnPrint);

  // The groups fix the number of columns and the places Count files joints under, so they are
  // built before either is used.
  m_count.BuildGroups(m_app.Rows);
  // Every group has a column of its own (titled from its codes when the masters lack it), so the
  // cells addressed by group position stay under their titles.
  const int n = static_cast<int>(m_count.Groups.size());
  // Two columns go beside the groups: the floor name in front and the row total at the end. The
  // lines from ListRows have the same n + 2 cells, which lets the fill loop below use one index
  // for both.
  m_list->setColumnCount(n + 2);
  QStringList heads{"仕分名称"};
  for (const CJointGroup& g : m_count.Groups) heads << Q(m_app.GroupTitle(g));
  heads << kWeldTotalTitle;
  m_list->setHorizontalHeaderLabels(heads);
  m_list->setColumnWidth(0, 90);
  for (int c = 1; c < n + 2; ++c) m_list->setColumnWidth(c, 100);
  {
    rbui::CWaitCursor wait;
    m_count.Count(m_app.Rows, m_conditions,
                  [this](std::int32_t code) { return m_app.SizeValue(code); });
    m_rows = m_count.ListRows(m_app);
  }
  m_list->setRowCount(static_cast<int>(m_rows.size()));
  for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
    for (int c = 0; c < n + 2; ++c) {
      auto* item = new QTableWidgetItem(Q(m_rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                    : (Qt::AlignRight | Qt::AlignVCenter));
      // The table takes ownership of the item, so nothing here deletes it.
      m_list->setItem(r, c, item);
    }
  m_editWithin->setText(QString::number(m_count.Total.Within));
  m_editAbove->setText(QString::number(m_count.Total.Above));
  m_strJobName = "圧接(割増)個所一覧";
}

void CJoint::OnPrint() {
  rbui::Ui().Beep();
  m_strJobName = "圧接(割増)個所一覧";
  Print();
}

// reject() is routed here as well, so Escape, which QDialog turns into reject(), asks for the same
// confirmation as the button.
void CJoint::OnAbort() { rbui::AbortOnConfirm(*this); }

void CJoint::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.ProjectFolder);
  // The same 30 as the row height in PrintPage; change the two together, or the rows per page no
  // longer fit the rows drawn.
  SetRowLayout(30);
}

// Draws one page on its own: titles, column heads, then the slice of floor rows that belongs to
// the page number. The grid has n + 3 equal columns: floor name, a fixed second column, one per
// group and the total. The number of pages is settled only when the totals row has been drawn.
void CJoint::PrintPage(QPainter& dc, CPrintInfo& info) {
  const double s = m_dScale;
  // Scales and cuts to whole device units. The sum of two cut values can differ from the cut sum,
  // so the vertical lines and cells below are placed at multiples of c and meet exactly.
  auto u = [s](int tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  const int n = static_cast<int>(m_count.Groups.size());
  // At a scale of 1, four groups give 2600 / 7 = 371 and one group gives 650, cut to 400. Without
  // groups the three remaining columns are 200 each.
  const int c = n == 0 ? u(200) : std::min(u(2600) / (n + 3), u(400));
  const int x0 = m_nMarginX, y0 = m_nMarginY;
  const int width = (n + 3) * c;
  auto X = [&](int x) { return x0 + x; };
  auto Y = [&](int tenths) { return y0 + u(tenths); };
  auto setFont = [&](const std::unique_ptr<CPrintFont>& f) {
    // A font that could not be created is passed over, and the one set before stays in use.
    if (f && f->IsCreated()) dc.setFont(f->Font());
  };
  auto setPen = [&](const std::unique_ptr<CPrintPen>& p) {
    if (p && p->IsCreated()) dc.setPen(p->Pen());
  };
  // Here left and right are offsets from the margin, while bottom is already a device position
  // from Y(). The text sits on the lower edge of a box 40 tenths high.
  auto textBottom = [&](int left, int right, int bottom, const QString& t, int align) {
    dc.drawText(QRect(X(left), bottom - u(40), right - left, u(40)), align | Qt::AlignBottom, t);
  };

  setFont(m_pFont40);
  textBottom(0, width, Y(40), "圧接(長尺割増)個所一覧  階別", Qt::AlignHCenter);
  setFont(m_pFont30);
  textBottom(0, width, Y(70), Q("工事名称：" + m_app.Information.ConstructionName), Qt::AlignLeft);
  textBottom(0, width, Y(100), Q("　　　　　" + m_app.Information.ConstructionNameSub),
             Qt::AlignLeft);
  textBottom(0, width, Y(70), QString("%1ページ").arg(info.m_nCurPage), Qt::AlignRight);
  textBottom(0, width, Y(100), QDate::currentDate().toString("yyyy年MM月dd日"), Qt::AlignRight);

  // Column heads.
  setPen(m_pPen01);
  textBottom(0, c, Y(130), "仕分名称", Qt::AlignHCenter);
  for (int g = 0; g < n; ++g) {
    textBottom((g + 2) * c, (g + 3) * c, Y(130), Q(m_app.GroupTitle(m_count.Groups[g])),
               Qt::AlignHCenter);
    // No divider before the first group: the line at 2 * c is drawn with the frame below.
    if (g > 0) dc.drawLine(X((g + 2) * c), Y(100), X((g + 2) * c), Y(130));
  }
  textBottom((n + 2) * c, (n + 3) * c, Y(130), "合計", Qt::AlignHCenter);
  setPen(m_pPen02);
  dc.drawLine(X(0), Y(100), X(width), Y(100));
  dc.drawLine(X(0), Y(130), X(width), Y(130));
  for (int x : {0, c, 2 * c, (n + 2) * c, (n + 3) * c}) dc.drawLine(X(x), Y(100), X(x), Y(130));

  // The last entry of m_rows is the totals row, which is drawn separately and must not be taken
  // for a floor.
  const int floorRows = static_cast<int>(m_rows.size()) - 1;
  // At least one row per page. With zero, neither the loop nor the totals block could run, and the
  // last page would never be set.
  const int perPage = std::max(1, m_nRowsPerPage);
  // Pages count from 1: with 20 rows per page, page 3 begins at row 40.
  const int first = perPage * (info.m_nCurPage - 1);
  const int rowH = u(30);
  int y = Y(130);
  // Draws the group cells and the total of one line at the current y, which it reads by reference.
  // Cell 0 is the name, so group g is found at g + 1. The pen is changed for the dividers, so
  // callers set their own again before drawing lines.
  auto cells = [&](const std::vector<std::string>& line) {
    for (int g = 0; g < n; ++g) {
      const int right = (g + 3) * c;
      dc.drawText(QRect(X((g + 2) * c), y, c - u(15), rowH), Qt::AlignRight | Qt::AlignVCenter,
                  Q(line[static_cast<std::size_t>(g + 1)]));
      setPen(m_pPen01);
      dc.drawLine(X(right), y, X(right), y + rowH);
    }
    dc.drawText(QRect(X((n + 2) * c), y, c - u(15), rowH), Qt::AlignRight | Qt::AlignVCenter,
                Q(line[static_cast<std::size_t>(n + 1)]));
  };
  int row = first;
  for (; row < floorRows && row < first + perPage; ++row) {
    const auto& line = m_rows[static_cast<std::size_t>(row)];
    setFont(m_pFont30);
    dc.drawText(QRect(X(0), y, c, rowH), Qt::AlignCenter, Q(line[0]));
    dc.drawText(QRect(X(c), y, c, rowH), Qt::AlignCenter, "柱");
    cells(line);
    setPen(m_pPenDot);
    dc.drawLine(X(0), y + rowH, X(width), y + rowH);
    setPen(m_pPen02);
    for (int x : {0, c, 2 * c, (n + 2) * c, (n + 3) * c}) dc.drawLine(X(x), y, X(x), y + rowH);
    y += rowH;
  }
  // The totals need a free row after the last floor. With 40 floors and 20 rows per page, page 2
  // is full and leaves row equal to first + perPage, so the totals move to page 3, where the loop
  // above draws nothing.
  if (row >= floorRows && row < first + perPage) {
    const auto& totals = m_rows.back();
    setFont(m_pFont30);
    dc.drawText(QRect(X(0), y, 2 * c, rowH), Qt::AlignCenter, "合計");
    cells(totals);
    setPen(m_pPen02);
    // There is no line at c, because the label spans the first two columns.
    for (int x : {0, 2 * c, (n + 2) * c, (n + 3) * c}) dc.drawLine(X(x), y, X(x), y + rowH);
    y += rowH;
    dc.drawLine(X(0), y, X(width), y);
    dc.drawText(QRect(X(u(15)), y, width, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                "※ 括弧（）内の数字は条件以上の箇所数を示します。");
    dc.drawText(QRect(X(0), y, width, rowH), Qt::AlignRight | Qt::AlignVCenter, "単位(箇所)");
    // Marks this page as the last one, now that the totals are out.
    info.m_nMaxPage = info.m_nCurPage;
  }
  // Closes the table under the last row drawn, which a page without the totals row would otherwise
  // lack.
  setPen(m_pPen02);
  dc.drawLine(X(0), y, X(width), y);
}

// ---- main dialog ----

CWeldSpliceAuditDlg::CWeldSpliceAuditDlg(const CWeldSpliceAuditApp& app, QWidget* parent)
    : CToolConditionDialog(parent), m_app(app) {
  setWindowTitle(kWeldMainTitle);
  auto* box = new QGroupBox("有効径の基準");
  auto* grid = new QGridLayout(box);
  const CJointConditions defaults = DefaultJointConditions();
  // Position i ties a row of fields to the same entry of DefaultJointConditions(), and
  // ReadConditions relies on that order to put the values back.
  for (int i = 0; i < kWeldConditionCount; ++i) {
    const CJointCondition& d = defaults[static_cast<std::size_t>(i)];
    m_checks[i] = new QCheckBox("有効");
    m_checks[i]->setChecked(true);
    m_lower[i] = new QLineEdit(QString::number(d.Lower));
    m_upper[i] = new QLineEdit(QString::number(d.Upper));
    grid->addWidget(new QLabel(QString("D%1").arg(d.Diameter)), i, 0);
    grid->addWidget(m_checks[i], i, 1);
    grid->addWidget(m_lower[i], i, 2);
    grid->addWidget(new QLabel("mm ～"), i, 3);
    grid->addWidget(m_upper[i], i, 4);
    grid->addWidget(new QLabel("mm"), i, 5);
    // A refused length is named by its diameter and end.
    SetFieldLabel(m_lower[i], QString("D%1 の下限").arg(d.Diameter));
    SetFieldLabel(m_upper[i], QString("D%1 の上限").arg(d.Diameter));
  }
  grid->addWidget(new QLabel("※範囲内及びそれ以上の　圧接 箇所数をカウントします。"),
                  kWeldConditionCount, 0, 1, 6);
  BuildFrame(app.ProjectFolder, app.SiteName(), box);
  m_runJoint = [](CJoint& dlg) { dlg.exec(); };
}

bool CWeldSpliceAuditDlg::ReadConditions(CJointConditions* conditions) {
  // Starts from the defaults because the diameters are not editable and must come from there. The
  // work is done on a local copy, so the caller's conditions stay as they were when a value is
  // refused.
  CJointConditions read = DefaultJointConditions();
  for (int i = 0; i < kWeldConditionCount; ++i) {
    CJointCondition& c = read[static_cast<std::size_t>(i)];
    c.Enabled = m_checks[i]->isChecked();
    // The limits apply to unchecked diameters too, so a bad length stops the run even where it
    // would not be counted.
    if (!ExchangeInt(m_lower[i], c.Lower, 0, kWeldLengthMax)) return false;
    if (!ExchangeInt(m_upper[i], c.Upper, 0, kWeldLengthMax)) return false;
  }
  // Runs once all the fields are read, since it compares the ends of each range with each other.
  const std::string error = CheckJointConditions(read);
  if (!error.empty()) {
    rbui::Ui().MessageBox(error, "確認", rbui::Buttons::Ok, rbui::Icon::Warning);
    return false;
  }
  *conditions = read;
  return true;
}

void CWeldSpliceAuditDlg::OnRun() {
  CJointConditions conditions;
  if (!ReadConditions(&conditions)) return;
  // Asked before CJoint is created, because creating it already performs the count.
  if (rbui::Ui().MessageBox("カウントを開始しますか？", "確認", rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  // Lives on the stack and is gone when OnRun returns, so whatever m_runJoint calls must be
  // finished with the dialog by then and keep no reference to it.
  CJoint joint(m_app, m_editSite->text().toStdString(), conditions, this);
  m_runJoint(joint);
}
