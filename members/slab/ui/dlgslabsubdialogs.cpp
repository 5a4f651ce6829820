/*
 * Edits a slab's edge anchorage, its corner points and the choice of drawn bar groups, each on
 * data copied in by the constructor and read back through accessors. In the anchorage dialog a
 * change takes the typed texts into the working edges, applies a rule to one edge and writes that
 * row back with its enabled states. In the outline dialog the points pass through a local array
 * that is checked before the count or the record changes. Results change only on the accepting
 * path, so a cancelled dialog still returns what it was given.
 */
#include "members/slab/ui/dlgslabsubdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "common/platform/uiservices.h"
#include "members/slab/slabcheck.h"

namespace {

inline constexpr char kMsgAsk[] = "登録しますか？";
inline constexpr char kMsgCancelAsk[] = "中断しますか？";


// 登録 and 中断 with their keys beneath, at the foot of a dialog.
QGridLayout* FootButtons(QBoxLayout* layout, QPushButton* ok, QPushButton* cancel,
                         QWidget* parent) {
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // Column 0 takes all the spare width and so pushes the buttons to the right; each key label sits
  // in row 1 under its own button.
  keys->setColumnStretch(0, 1);
  keys->addWidget(ok, 0, 1);
  keys->addWidget(cancel, 0, 2);
  keys->addWidget(new QLabel(QStringLiteral("F12"), parent), 1, 1, Qt::AlignCenter);
  keys->addWidget(new QLabel(QStringLiteral("ESC"), parent), 1, 2, Qt::AlignCenter);
  return keys;
}

}  // namespace

// ---- anchorage ----

CDlgSlabAnchor::CDlgSlabAnchor(std::int32_t floor, int edgeCount,
                               const CSlabEdgeEntry (&edges)[kSlabEdges],
                               SlabGirderWidthFn girderWidth, QWidget* parent)
    : rbui::CSuiteDialog(parent),
      m_floor(floor),
      m_count(edgeCount),
      m_girderWidth(std::move(girderWidth)) {
  setWindowTitle(QStringLiteral(" 定 着 設 定"));
  // m_edges takes the edits and m_opened stays as the comparison for a left mark. m_result is what
  // Edge() returns, so it has to start as the handed-in edges for a cancelled dialog to show no
  // change.
  for (int k = 0; k < kSlabEdges; ++k) m_opened[k] = m_edges[k] = m_result[k] = edges[k];

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("定着基準詳細"), this);
  layout->addWidget(group);
  auto* grid = new QGridLayout(group);
  const char* const heads[] = {"梁又は壁の符号", "", "上筋定着タイプ", "固定値", "下筋定着タイプ",
                               "固定値"};
  // The headings start at column 1 because column 0 holds the edge labels; the blank one stands
  // over the width.
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), group), 0, c + 1);
  auto combo = [this, group](int id) {
    auto* box = new QComboBox(group);
    box->setObjectName(QStringLiteral("combo%1").arg(id));
    for (const char* kind : kSlabAnchorKinds) box->addItem(QString::fromUtf8(kind));
    RegisterControl(id, box);
    return box;
  };
  for (int k = 0; k < kSlabEdges; ++k) {
    const int row = k + 1;
    grid->addWidget(new QLabel(QStringLiteral("定着%1部").arg(QString::fromUtf8(kSlabEdgeLetters[k])),
                               group),
                    row, 0);
    // Mark, width and top kind interleave in steps of three, so edge Ｃ (k = 2) has 1012, 1013 and
    // 1014. The other fields run in blocks of eight from 1031, 1039 and 1047. The last edge ends
    // at 1029, right below the count field's 1030, so a ninth row would collide with it.
    m_mark[k] = MakeEdit(1006 + 3 * k, 100);
    m_width[k] = MakeEdit(1007 + 3 * k, 60, EEdit::Shown);
    m_top[k] = combo(1008 + 3 * k);
    m_topValue[k] = MakeEdit(1031 + k, 60);
    m_bottom[k] = combo(1039 + k);
    m_bottomValue[k] = MakeEdit(1047 + k, 60);
    auto* width = new QHBoxLayout;
    width->addWidget(m_width[k]);
    width->addWidget(new QLabel(QStringLiteral("mm"), group));
    grid->addWidget(m_mark[k], row, 1);
    grid->addLayout(width, row, 2);
    grid->addWidget(m_top[k], row, 3);
    grid->addWidget(m_topValue[k], row, 4);
    grid->addWidget(m_bottom[k], row, 5);
    grid->addWidget(m_bottomValue[k], row, 6);
    // `activated` comes only from the user's choice, not from setCurrentIndex, so ShowEdge can set
    // both boxes without running these handlers again.
    connect(m_top[k], &QComboBox::activated, this, [this, k] { OnTopKind(k); });
    connect(m_bottom[k], &QComboBox::activated, this, [this, k] { OnBottomKind(k); });
  }
  auto* countRow = new QHBoxLayout;
  QLineEdit* count = MakeEdit(1030, 40, EEdit::Shown);
  count->setText(QString::number(m_count));
  countRow->addWidget(new QLabel(QStringLiteral("有効辺数"), this));
  countRow->addWidget(count);
  countRow->addStretch();
  layout->addLayout(countRow);
  QPushButton* ok = MakeButton(1, "登録", /*autoDefault=*/true);
  QPushButton* cancel = MakeButton(2, "中断", /*autoDefault=*/true);
  FootButtons(layout, ok, cancel, this);
  connect(ok, &QPushButton::clicked, this, &CDlgSlabAnchor::OnRegister);
  connect(cancel, &QPushButton::clicked, this, &CDlgSlabAnchor::reject);

  // Mark and kinds depend only on whether the edge is in force, so they are set once here. The
  // fixed-value fields depend on the chosen kind as well and are left to ShowEdge, which runs
  // again after each change.
  for (int k = 0; k < kSlabEdges; ++k) {
    const bool row = k < m_count;
    for (QWidget* w : {static_cast<QWidget*>(m_mark[k]), static_cast<QWidget*>(m_top[k]),
                       static_cast<QWidget*>(m_bottom[k])})
      w->setEnabled(row);
    ShowEdge(k);
  }
  MapKey(Qt::Key_F12, ok);
  // The qualified call goes past this class's own reject and therefore past its question.
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier, [this] { QDialog::reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Writes the working entry into its row, overwriting whatever is typed there; a handler must call
// ReadTexts first or lose that text.
void CDlgSlabAnchor::ShowEdge(int k) {
  const CSlabEdgeEntry& e = m_edges[k];
  m_mark[k]->setText(QString::fromStdString(e.GirderName));
  m_width[k]->setText(QString::number(e.StdLength));
  // The clamp touches the display alone: a stored kind of 7 shows as item 5 while the entry keeps
  // its 7 here.
  m_top[k]->setCurrentIndex(std::clamp(e.EstTypeUpperIndex, 0, 5));
  m_bottom[k]->setCurrentIndex(std::clamp(e.EstTypeLowerIndex, 0, 5));
  m_topValue[k]->setText(QString::fromStdString(e.EstValueUpperStr));
  m_bottomValue[k]->setText(QString::fromStdString(e.EstValueLowerStr));
  const CSlabAnchorRowStates states = SlabAnchorRowStates(e, k, m_count);
  m_topValue[k]->setEnabled(states.TopValue);
  m_bottomValue[k]->setEnabled(states.BottomValue);
}

// Takes just the texts, for all edges at once. The width is set by the mark's rule and the kinds
// by their own handlers, so neither is read here.
void CDlgSlabAnchor::ReadTexts() {
  for (int k = 0; k < kSlabEdges; ++k) {
    m_edges[k].GirderName = m_mark[k]->text().toStdString();
    m_edges[k].EstValueUpperStr = m_topValue[k]->text().toStdString();
    m_edges[k].EstValueLowerStr = m_bottomValue[k]->text().toStdString();
  }
}

void CDlgSlabAnchor::OnMarkLeft(int k) {
  // Kept before ReadTexts replaces it with the typed mark, so that a refusal can put it back: with
  // 250 in force, typing 200000 returns the field to 250.
  const std::string before = m_edges[k].GirderName;
  ReadTexts();
  // The rule works on a copy; the new width reaches m_edges only after it has passed the range
  // check.
  CSlabEdgeEntry left = m_edges[k];
  {
    // The block ends the wait cursor before a message box can open.
    rbui::CWaitCursor wait;
    LeaveSlabEdgeMark(left, m_opened[k], m_floor, m_girderWidth);
  }
  // Digits that spell a width no support has are refused: the edge keeps its mark and width.
  if (const std::string why = CheckSlabEdgeWidth(k, left.StdLength); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Warning);
    m_edges[k].GirderName = before;
    ShowEdge(k);
    m_mark[k]->setFocus();
    // Selecting comes after ShowEdge, whose setText would clear the selection.
    m_mark[k]->selectAll();
    return;
  }
  m_edges[k] = left;
  ShowEdge(k);
}

// The rule may change the bottom kind too: the fixed kind on top sets it at the bottom and enables
// both value fields.
void CDlgSlabAnchor::OnTopKind(int k) {
  ReadTexts();
  ChooseSlabTopKind(m_edges[k], m_top[k]->currentIndex());
  ShowEdge(k);
}

// Changes the bottom alone, so the two kinds may differ afterwards; the top kind and its value
// field stay as they were.
void CDlgSlabAnchor::OnBottomKind(int k) {
  ReadTexts();
  m_edges[k].EstTypeLowerIndex = m_bottom[k]->currentIndex();
  ShowEdge(k);
}

void CDlgSlabAnchor::OnRegister() {
  ReadTexts();
  rbui::Ui().Beep();
  if (!rbui::AskYesNo(kMsgAsk)) return;
  // Copied only after はい; with いいえ the dialog stays open, its edits still in m_edges.
  for (int k = 0; k < kSlabEdges; ++k) m_result[k] = m_edges[k];
  // Qualified because this class's accept calls OnRegister, which would ask again without end.
  QDialog::accept();
}

void CDlgSlabAnchor::reject() {
  rbui::Ui().Beep();
  if (rbui::AskYesNo(kMsgCancelAsk)) QDialog::reject();
}

// A mark is looked up once the focus has settled on the next control; a message box or another
// window taking the focus is no leaving of the field.
bool CDlgSlabAnchor::eventFilter(QObject* watched, QEvent* event) {
  // A focus lost while the dialog is not visible, as when it closes, starts no lookup.
  if (event->type() == QEvent::FocusOut && isVisible()) {
    for (int k = 0; k < kSlabEdges; ++k) {
      if (watched != m_mark[k]) continue;
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this, k] { OnMarkLeft(k); });
    }
  }
  // The event is only watched here and goes on to the base filter even when a lookup was queued.
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- outline ----

CDlgSlabOutline::CDlgSlabOutline(const CStructSlabRecord& reg, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_reg(reg), m_count(std::clamp(reg.EnableNumber, 0, 8)) {
  setWindowTitle(QStringLiteral("形状変更"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("登録座標"), this);
  layout->addWidget(group);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("ｘ"), group), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("ｙ"), group), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("有効"), group), 0, 3);
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1), group), i + 1, 0);
    // x and y alternate, so the ids follow the order of the point array: point 3 (i = 2) has 2602
    // and 2603 for elements 4 and 5.
    m_x[i] = MakeEdit(2598 + 2 * i, 90);
    m_y[i] = MakeEdit(2599 + 2 * i, 90);
    m_box[i] = new QCheckBox(group);
    m_box[i]->setObjectName(QStringLiteral("check%1").arg(1039 + i));
    RegisterControl(1039 + i, m_box[i]);
    grid->addWidget(m_x[i], i + 1, 1);
    grid->addWidget(m_y[i], i + 1, 2);
    grid->addWidget(m_box[i], i + 1, 3);
    // `clicked` is not emitted by setChecked, so ShowPoints and the undoing of a tick do not come
    // back into OnPointBox.
    connect(m_box[i], &QCheckBox::clicked, this, [this, i] { OnPointBox(i); });
  }
  layout->addWidget(new QLabel(QStringLiteral("必要に応じて座標を編集し、微調整を行ってください。"), this));
  QPushButton* ok = MakeButton(1, "登録", /*autoDefault=*/true);
  QPushButton* cancel = MakeButton(2, "中断", /*autoDefault=*/true);
  FootButtons(layout, ok, cancel, this);
  connect(ok, &QPushButton::clicked, this, &CDlgSlabOutline::OnRegister);
  connect(cancel, &QPushButton::clicked, this, &CDlgSlabOutline::reject);
  ShowPoints(m_reg.Points);
  MapKey(Qt::Key_F12, ok);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// The valid points are always the first m_count ones. With a count of 4, boxes 1 to 4 are ticked
// and the fields of 5 to 8 disabled, so m_count must be updated before this is called.
void CDlgSlabOutline::ShowPoints(const std::int32_t points[16]) {
  for (int i = 0; i < 8; ++i) {
    const bool valid = i < m_count;
    m_x[i]->setText(QString::number(points[2 * i]));
    m_y[i]->setText(QString::number(points[2 * i + 1]));
    m_box[i]->setChecked(valid);
    m_x[i]->setEnabled(valid);
    m_y[i]->setEnabled(valid);
  }
}

// Writes `points` only when every check has passed. Both callers hand in an uninitialised array
// and so must leave it unused on false.
bool CDlgSlabOutline::ReadPoints(std::int32_t points[16]) {
  std::int32_t read[16];
  // All sixteen fields have to be readable, the disabled ones too; the range check further down
  // covers the valid points alone.
  std::copy(m_reg.Points, m_reg.Points + 16, read);
  for (int i = 0; i < 8; ++i)
    if (!ExchangeInt(m_x[i], read[2 * i]) || !ExchangeInt(m_y[i], read[2 * i + 1])) return false;
  // A valid point lies within the plausible range; the message names it ("点3 ｙ").
  for (int i = 0; i < m_count && i < 8; ++i)
    for (int axis = 0; axis < 2; ++axis) {
      // Element 2 * i + axis: i = 2 with axis 1 checks read[5], the y of point 3.
      const std::string why = CheckSlabPointField(i, axis, read[2 * i + axis]);
      if (why.empty()) continue;
      QLineEdit* field = axis == 0 ? m_x[i] : m_y[i];
      rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
      field->setFocus();
      field->selectAll();
      return false;
    }
  std::copy(read, read + 16, points);
  return true;
}

void CDlgSlabOutline::OnPointBox(int k) {
  std::int32_t points[16];
  if (!ReadPoints(points)) {
    // The click has already changed the box, so it is turned back to agree with the unchanged
    // m_count.
    m_box[k]->setChecked(!m_box[k]->isChecked());
    return;
  }
  // A box sets the count rather than one point: with four valid, ticking 6 makes six valid, and
  // unticking 2 then leaves one.
  m_count = SlabPointCountAfterBox(m_count, k, m_box[k]->isChecked());
  // The dropped points are zeroed before they are shown, so ticking them again later starts from
  // (0, 0) and not from old coordinates.
  ClearSlabPointsFrom(points, m_count);
  ShowPoints(points);
}

void CDlgSlabOutline::OnRegister() {
  std::int32_t points[16];
  if (!ReadPoints(points)) return;
  // Zeroed before the check and the copy, so the record holds no leftover beyond the count: with
  // three points, elements 6 to 15 are 0.
  ClearSlabPointsFrom(points, m_count);
  // An outline that encloses no slab is refused here, with what is wrong with it.
  if (const std::string why = CheckSlabOutline(points, m_count); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Warning);
    return;
  }
  // Points and count change together and only here; a refusal above leaves the record as it was
  // and the dialog open. On a rectangle of 4,000 x 3,000, point 3 moved to (2000, 0) is refused,
  // as edge Ｂ folds back over edge Ａ.
  std::copy(points, points + 16, m_reg.Points);
  m_reg.EnableNumber = m_count;
  QDialog::accept();
}

// ---- drawing mode ----

CDlgSlabDrawMode::CDlgSlabDrawMode(const bool (&flags)[4], QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("描画モードの設定"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("配筋指定"), this);
  layout->addWidget(group);
  auto* boxes = new QVBoxLayout(group);
  const char* const names[4] = {"短辺上筋", "短辺下筋", "長辺上筋", "長辺下筋"};
  // One index ties flag, label and id together: g = 2 is 長辺上筋 with id 1034. The labels must keep
  // the order of the caller's flags.
  for (int g = 0; g < 4; ++g) {
    m_flags[g] = flags[g];
    m_box[g] = new QCheckBox(QString::fromUtf8(names[g]), group);
    m_box[g]->setObjectName(QStringLiteral("check%1").arg(1032 + g));
    m_box[g]->setChecked(flags[g]);
    RegisterControl(1032 + g, m_box[g]);
    boxes->addWidget(m_box[g]);
  }
  QPushButton* ok = MakeButton(1, "登録", /*autoDefault=*/true);
  QPushButton* cancel = MakeButton(2, "中断", /*autoDefault=*/true);
  FootButtons(layout, ok, cancel, this);
  connect(ok, &QPushButton::clicked, this, &CDlgSlabDrawMode::OnRegister);
  connect(cancel, &QPushButton::clicked, this, &CDlgSlabDrawMode::reject);
  MapKey(Qt::Key_F12, ok);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgSlabDrawMode::OnRegister() {
  rbui::Ui().Beep();
  // The boxes are read only at this point, and any combination is accepted, even none ticked.
  for (int g = 0; g < 4; ++g) m_flags[g] = m_box[g]->isChecked();
  QDialog::accept();
}

// Ends without a question; Flag() still returns the flags handed in.
void CDlgSlabDrawMode::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
