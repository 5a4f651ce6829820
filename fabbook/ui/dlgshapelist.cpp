/*
 * Shows the shape catalogue page by page so that one shape can be chosen, and prints the whole
 * catalogue as sheets of figures. Each paging command works out a new m_page and calls ShowPage,
 * which refreshes the slot codes, the code fields and the figures together; OnChoose takes its
 * answer from those same slot codes, so it returns what is on screen. The print job works apart
 * from the paging: it sets its page count in BeginPrinting and draws one sheet for each call of
 * PrintPage. Dialog and job both hold the catalogue by reference, so it must outlive them.
 */
#include "fabbook/ui/dlgshapelist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/ui/dialogfit.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/qtshapepainter.h"

namespace rbfab {

namespace {

// Built once, on the first call, and then kept for the life of the program, so a pointer to it can
// be handed to the drawing code. Index 0 holds "A" and index 3 holds "D".
const std::array<std::string, kShapeFieldCount>& Letters() {
  static const std::array<std::string, kShapeFieldCount> letters = [] {
    std::array<std::string, kShapeFieldCount> a;
    for (int i = 0; i < kShapeFieldCount; ++i)
      a[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i));
    return a;
  }();
  return letters;
}

// The 4 mm font of the title and the codes, in device units.
int FourMillimetres(double scale) { return static_cast<int>(std::trunc(40 * scale)); }

}  // namespace

// ---- the catalogue print ----

CShapeListPrintJob::CShapeListPrintJob(const CShapeCatalogue& shapes) : m_shapes(shapes) {
  m_page = CPrintPage::A4(QPageLayout::Landscape);
  m_strJobName = kShapeSheetDocument;
}

void CShapeListPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  // Set after the base call, so that the count worked out here is the one that stands.
  info.m_nMaxPage = CShapeSheetGrid::PageCount(m_shapes.m_nShapeCount);
}

void CShapeListPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const CShapeSheetGrid grid = ShapeSheetGrid(m_dScale);
  // Keeps the indices below inside the catalogue's arrays whatever the stored count says; a
  // negative count becomes 0 and no figure is drawn.
  const int count = std::clamp(m_shapes.m_nShapeCount, 0, kMaxShapes);
  // Pages count from 1. With 60 figures a sheet and 130 shapes, page 2 covers indices 60 to 119
  // and page 3 covers 120 to 129, where min cuts the range short.
  const int first = (info.m_nCurPage - 1) * kShapeSheetPerPage;
  const int last = std::min(first + kShapeSheetPerPage, count);
  // The scale counts device units per tenth of a millimetre, so 4 mm is 40 times the scale: a
  // scale of 2.36 gives 94.4, cut to 94.
  const int textHeight = FourMillimetres(m_dScale);

  rbui::CQtShapePainter painter(dc, m_dScale);
  painter.Text(kShapeSheetTitle, grid.TitleAt(), ELabelAnchor::TopLeft, textHeight);

  // The thick grid pen is confined between save and restore, because the figures and texts that
  // follow are drawn on the same QPainter.
  dc.save();
  dc.setPen(QPen(Qt::black, 3, Qt::SolidLine));
  const int left = grid.margin, top = grid.margin;
  // The outer edges come from whole cells and not from the paper size, so the lines meet exactly
  // at the corners.
  const int right = left + kShapeSheetColumns * grid.cellWidth;
  const int bottom = top + kShapeSheetRows * grid.cellHeight;
  for (int c = 0; c <= kShapeSheetColumns; ++c)
    dc.drawLine(left + c * grid.cellWidth, top, left + c * grid.cellWidth, bottom);
  for (int r = 0; r <= kShapeSheetRows; ++r) {
    const int y = top + r * grid.cellHeight;
    dc.drawLine(left, y, right, y);
    // Splits each row into a strip of height band and the space below it. The last line is the
    // bottom edge with no row under it, so it gets no such strip.
    if (r < kShapeSheetRows) dc.drawLine(left, y + grid.band, right, y + grid.band);
  }
  dc.restore();

  for (int n = first; n < last; ++n) {
    const CShapeRecord& shape = m_shapes.m_Shapes[static_cast<std::size_t>(n)];
    // n is the index in the whole catalogue, not the place on the sheet; the grid is asked with it
    // unchanged, on later pages too.
    const CFigRect box = grid.FigureBox(n);
    // The sides are labelled with their field letters, since a catalogue figure stands for the
    // shape and not for a bar with actual lengths.
    DrawShapeFigure(&shape, &Letters(), true, &painter, 5, box.left, box.top, box.right,
                    box.bottom);
    painter.Text(ShapeSheetCodeText(m_shapes.m_ShapeCodes[static_cast<std::size_t>(n)].MainCode),
                 grid.CodeAt(n), ELabelAnchor::TopLeft, textHeight);
  }
}

// Ends in one of three ways: Cancelled when no printer is chosen, Empty when there are no shapes,
// otherwise whatever PrintOnPrinter returns. Only the last is passed to ReportLastOutcome; the
// first two return silently.
void CShapeListPrintJob::Print() {
  QPrinter printer(QPrinter::HighResolution);
  if (!rbprint::PrinterChooser().ChoosePrinter(printer)) {
    m_lastOutcome = EPrintOutcome::Cancelled;
    return;
  }
  rbui::Ui().Beep();
  if (m_shapes.m_nShapeCount <= 0) {
    m_lastOutcome = EPrintOutcome::Empty;  // no document is started
    return;
  }
  rbui::CWaitCursor wait;
  m_lastOutcome = PrintOnPrinter(printer, m_page);
  ReportLastOutcome();
}

// ---- the dialog ----

CDlgShapeList::CDlgShapeList(const CShapeCatalogue& shapes, QWidget* parent)
    : CSuiteDialog(parent), m_shapes(shapes) {
  setWindowTitle(QStringLiteral("形状一覧"));
  // Worked out once, so the catalogue must not change its number of shapes while the dialog is
  // open.
  m_pageCount = ShapeListPageCount(m_shapes.m_nShapeCount);

  auto* layout = new QVBoxLayout(this);
  auto* slotGrid = new QGridLayout;
  layout->addLayout(slotGrid);
  // Slot k: its code 1025 / 1026 + 3k, its 選択 1027 + 3k, its figure 1026 / 1025 + 3k.
  for (int k = 0; k < kShapeListSlots; ++k) {
    // Slot 0 has its code and figure ids the other way round from the rest. Slot 0 gets code 1025,
    // figure 1026 and button 1027; slot 1 gets code 1029, figure 1028 and button 1030; slot 14
    // ends with button 1069, just below the page field's 1070.
    const int codeId = k == 0 ? 1025 : 1026 + 3 * k;
    const int figureId = k == 0 ? 1026 : 1025 + 3 * k;
    auto* code = new QLineEdit(this);
    code->setObjectName(QStringLiteral("edit%1").arg(codeId));
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    rbui::FitNumberField(*code, 4);  // a shape code has four digits
    auto* choose = new QPushButton(QStringLiteral("選択"), this);
    choose->setObjectName(QStringLiteral("button%1").arg(1027 + 3 * k));
    choose->setAutoDefault(false);
    auto* figure = new rbui::CShapePreview(this);
    figure->setObjectName(QStringLiteral("static%1").arg(figureId));
    figure->setMinimumSize(110, 110);
    figure->setFrameShadow(QFrame::Sunken);
    figure->SetPenWidth(5);
    m_codeEdits[static_cast<std::size_t>(k)] = code;
    m_choose[static_cast<std::size_t>(k)] = choose;
    m_figures[static_cast<std::size_t>(k)] = figure;

    auto* cell = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(code);
    head->addWidget(choose);
    cell->addLayout(head);
    cell->addWidget(figure, 1);
    // Slots fill the grid row by row: with five columns, slot 7 lands in row 1, column 2.
    slotGrid->addLayout(cell, k / kShapeListColumns, k % kShapeListColumns);
    // k is captured by value, so each button keeps its own slot number after the loop has moved
    // on.
    connect(choose, &QPushButton::clicked, this, [this, k] { OnChoose(k); });
  }

  auto* pages = new QHBoxLayout;
  layout->addLayout(pages);
  m_editPage = new QLineEdit(this);
  m_editPage->setObjectName(QStringLiteral("edit1070"));
  m_editPageCount = new QLineEdit(this);
  m_editPageCount->setObjectName(QStringLiteral("edit1071"));
  m_editPageCount->setReadOnly(true);
  m_editPageCount->setFocusPolicy(Qt::NoFocus);
  auto* pageBox = new QVBoxLayout;
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(new QLabel(QStringLiteral("現在頁"), this));
  pageRow->addWidget(m_editPage);
  pageRow->addWidget(new QLabel(QStringLiteral("／"), this));
  pageRow->addWidget(m_editPageCount);
  pageBox->addLayout(pageRow);
  pageBox->addWidget(new QLabel(QStringLiteral("直接頁を指定する場合"), this));
  pages->addLayout(pageBox);

  auto makeButton = [&](int id, const char* text, const char* key) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(false);
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(QString::fromUtf8(key), this), 0, Qt::AlignCenter);
    box->addWidget(button);
    pages->addLayout(box);
    return button;
  };
  QPushButton* jump = makeButton(6, "頁指定", "F 3");
  QPushButton* print = makeButton(5, "一覧印刷", "F 11");
  QPushButton* previous = makeButton(4, "前頁", "PgUp");
  QPushButton* next = makeButton(3, "次頁", "PgDn");
  // The only one of these buttons kept as a member, because HandleKey must know whether it has the
  // focus.
  m_cancel = makeButton(2, "中断", "ESC");

  connect(jump, &QPushButton::clicked, this, &CDlgShapeList::OnJumpPage);
  connect(print, &QPushButton::clicked, this, &CDlgShapeList::OnPrint);
  connect(previous, &QPushButton::clicked, this, &CDlgShapeList::OnPreviousPage);
  connect(next, &QPushButton::clicked, this, &CDlgShapeList::OnNextPage);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgShapeList::reject);

  // PgUp and PgDn are not mapped here; HandleKey takes them itself.
  MapKey(Qt::Key_F3, [this] { OnJumpPage(); });
  MapKey(Qt::Key_F11, [this] { OnPrint(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  // Stamped once here, so the guard counts from the opening of the dialog and not from the first
  // Enter.
  m_enterGuard.Stamp();

  m_page = 1;
  ShowPage();
}

void CDlgShapeList::SetKeyClock(rbtime::CKeyGuard::NowFn now) {
  // The base gets its copy first, because the next line moves the clock away.
  CSuiteDialog::SetKeyClock(now);
  m_enterGuard = rbtime::CKeyGuard(std::move(now));
}

void CDlgShapeList::ShowPage() {
  rbui::CWaitCursor wait;
  // Fetched before the loop and kept, as OnChoose reads the same array later. Every slot is
  // rewritten, so nothing of the former page remains.
  m_codes = ShapeListSlotCodes(m_shapes, m_page);
  for (int k = 0; k < kShapeListSlots; ++k) {
    const std::int32_t code = m_codes[static_cast<std::size_t>(k)];
    m_codeEdits[static_cast<std::size_t>(k)]->setText(QString::number(code));
    // An empty slot (code 0) finds no shape unless the catalogue holds a shape 0 at this place.
    const int index = ShapeListFirstIndex(m_page) + k;
    // On page 2 of a catalogue with 20 shapes, slots 0 to 4 stand for indices 15 to 19 and are
    // looked up; slots 5 to 14 get null and show no figure.
    const CShapeRecord* shape =
        index < m_shapes.m_nShapeCount ? m_shapes.FindShape(code) : nullptr;
    m_figures[static_cast<std::size_t>(k)]->SetShape(shape);
  }
  // Overwrites what was typed, so after a jump the field shows the page actually reached.
  m_editPage->setText(QString::number(m_page));
  m_editPageCount->setText(QString::number(m_pageCount));
}

void CDlgShapeList::OnPreviousPage() {
  rbui::Ui().Beep();
  m_page = ShapeListPreviousPage(m_page);
  ShowPage();
}

void CDlgShapeList::OnNextPage() {
  rbui::Ui().Beep();
  m_page = ShapeListNextPage(m_page, m_pageCount);
  ShowPage();
}

void CDlgShapeList::OnJumpPage() {
  std::int32_t typed = 0;
  // A text that is not a number ends the command before the beep and leaves the page as it is.
  if (!ExchangeInt(m_editPage, typed)) return;
  rbui::Ui().Beep();
  m_page = ShapeListJumpPage(typed, m_pageCount);
  ShowPage();
}

void CDlgShapeList::OnPrint() {
  rbui::Ui().Beep();
  CShapeListPrintJob job(m_shapes);
  job.Print();
  // Copied out because the job, and its outcome with it, ends with this method.
  m_lastPrint = job.m_lastOutcome;
}

void CDlgShapeList::OnChoose(int slot) {
  if (slot < 0 || slot >= kShapeListSlots) return;
  // The page field is read as on every accept: a page that is not a number holds the choice.
  std::int32_t typed = 0;
  if (!ExchangeInt(m_editPage, typed)) return;
  m_chosen = m_codes[static_cast<std::size_t>(slot)];
  QDialog::done(QDialog::Accepted);
}

void CDlgShapeList::reject() {
  rbui::Ui().Beep();
  // m_chosen is not touched and still holds its initial 0.
  QDialog::done(QDialog::Rejected);
}

bool CDlgShapeList::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_PageUp) {
    OnPreviousPage();
    return true;
  }
  if (key == Qt::Key_PageDown) {
    OnNextPage();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter on 中断 closes; anywhere else, a 選択 button included, it moves the focus.
    if (focusWidget() == m_cancel) {
      m_cancel->click();
      return true;
    }
    // Enter on the number pad arrives with KeypadModifier set; without this mask it would count as
    // a modified key and be dropped below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Enter with Ctrl, Alt or the like is swallowed without moving the focus; Shift alone is let
    // through and moves it backwards.
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return true;
    if (!m_enterGuard.Accept()) return true;  // a repeat within 150 ms: dropped
    MoveEnterFocus(mods != Qt::ShiftModifier);
    return true;
  }
  return CSuiteDialog::HandleKey(event);
}

}  // namespace rbfab
