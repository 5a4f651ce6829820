/*
 * Runs three editing dialogs of the drawing program: the data of single bar segments, the rounding
 * of bar ends, and the special settings. They differ in who stores the result. The segment dialog
 * writes into the engine's segment at each 適用 and stays open; the rounding dialog hands its values
 * back for EditSheetRounding to put in the document; the special settings dialog stores them in
 * the application before it closes. The free Edit functions build a dialog, run it through the
 * `run` given by the caller and then ask the document to redraw.
 */
#include "drawing/ui/dlgsheetsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/qtext.h"
#include "drawing/sheetview.h"

namespace {

using rbui::Q;
// Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004. A
// computed coordinate may therefore change in its last bits when it is shown and applied again.
QString Number(double v) { return QString::number(v, 'g', 15); }
QString Number(int v) { return QString::number(v); }

// Coordinates are mm along the girder; anything within the engine's length limit is taken.
constexpr double kCoordinateLimit = CGirderCalcEngine::kLengthLimit;
// Limits only the count field. The loops over the joint points and the table of their control
// numbers are written out for four rows, so a change here alone is not enough.
constexpr int kMaxJointPoints = 4;

// Gives back the widget in its own type, so that creating, naming and storing it fit in one
// expression. Prefix "radio" with id 1030 gives the object name "radio1030".
template <class W>
W* Named(W* widget, const char* prefix, int id) {
  widget->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(id));
  return widget;
}

// A row of the OK and cancel buttons with their key labels under them.
QGridLayout* KeyRow(QWidget* parent, QPushButton* ok, QPushButton* cancel) {
  // Created without a parent; the dialog's main layout takes it over in addLayout. The labels only
  // tell the keys, F12 itself is bound by MapKey in each constructor.
  auto* keys = new QGridLayout;
  keys->addWidget(ok, 0, 0);
  keys->addWidget(new QLabel(QStringLiteral("F12"), parent), 1, 0, Qt::AlignHCenter);
  keys->addWidget(cancel, 0, 1);
  keys->addWidget(new QLabel(QStringLiteral("ESC"), parent), 1, 1, Qt::AlignHCenter);
  return keys;
}

}  // namespace

// ---- the spin ------------------------------------------------------------------------------

CSegmentSpin::CSegmentSpin(QWidget* parent) : QAbstractSpinBox(parent) {
  setObjectName(QStringLiteral("spin1045"));
  setReadOnly(true);
  setFixedWidth(24);
  // A click on the arrows leaves the focus in the field where the user was typing.
  setFocusPolicy(Qt::NoFocus);
}

// Qt passes +1 for the up arrow, so m_onStep gets -1, which OnSpin takes as the next higher
// segment. Both signs belong together: turning only one of them reverses the arrows.
void CSegmentSpin::stepBy(int steps) {
  // The up arrow is the platform's negative change: the next higher segment.
  if (m_onStep) m_onStep(-steps);
}

// ---- IDD 138 -------------------------------------------------------------------------------

CDlgLineSegment::CDlgLineSegment(CBarSheetsDoc& doc, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_doc(doc) {
  setWindowTitle(QStringLiteral("線分情報の編集"));
  auto* info = new QGridLayout;
  int row = 0;
  // Puts a read-only field in the current row but does not advance `row`, because some rows take a
  // second widget in column 2, such as the spin or the name beside a number. The caller steps on
  // once its row is complete.
  auto shown = [&](int id, const char* label, int columns = 1) {
    QLineEdit* edit = MakeEdit(id, 120, EEdit::Shown);
    if (label) info->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    info->addWidget(edit, row, 1, 1, columns);
    return edit;
  };
  m_editIndex = shown(1009, "番      号");
  m_spin = new CSegmentSpin(this);
  info->addWidget(m_spin, row++, 2);
  shown(1002, "スパン情報");
  ++row;
  shown(1003, "属      性");
  info->addWidget(MakeEdit(1004, 120, EEdit::Shown), row++, 2);
  shown(1005, "割 付 位 置");
  info->addWidget(MakeEdit(1006, 140, EEdit::Shown), row++, 2);
  shown(1007, "配 筋 位 置");
  ++row;
  shown(1008, "径  情  報");
  ++row;
  shown(1036, "ステータス");
  ++row;
  shown(1033, "前 方 線 分");
  ++row;
  shown(1034, "後 方 線 分");
  ++row;

  auto* points = new QGridLayout;
  const char* axes[] = {"X方向", "Y方向", "Z方向"};
  for (int a = 0; a < 3; ++a) points->addWidget(new QLabel(QString::fromUtf8(axes[a]), this), 0, a + 1);
  // The numbers are listed one by one because they do not run on evenly: 1024, between the first
  // two start fields, belongs to the joint check box.
  const int startIds[] = {1023, 1025, 1026}, endIds[] = {1027, 1028, 1029};
  points->addWidget(new QLabel(QStringLiteral("   始 点 座 標   "), this), 1, 0);
  points->addWidget(new QLabel(QStringLiteral(" 終 点 座 標 "), this), 2, 0);
  for (int a = 0; a < 3; ++a) {
    m_editStart[a] = MakeEdit(startIds[a], 100);
    m_editEnd[a] = MakeEdit(endIds[a], 100);
    points->addWidget(m_editStart[a], 1, a + 1);
    points->addWidget(m_editEnd[a], 2, a + 1);
  }
  m_checkJoint = Named(new QCheckBox(QStringLiteral("継手の有無"), this), "check", 1024);
  RegisterControl(1024, m_checkJoint);
  // The button ids 0 to 2 are the values of m_nMarkTag, so checkedId() can be stored in the
  // segment unchanged. It is -1 while no type is chosen.
  m_jointTypes = new QButtonGroup(this);
  auto* types = new QHBoxLayout;
  types->addWidget(m_checkJoint);
  const char* typeNames[] = {"重ね", "圧接", "機械式"};
  for (int t = 0; t < 3; ++t) {
    m_radioJointType[t] = Named(new QRadioButton(QString::fromUtf8(typeNames[t]), this), "radio", 1030 + t);
    RegisterControl(1030 + t, m_radioJointType[t]);
    m_jointTypes->addButton(m_radioJointType[t], t);
    types->addWidget(m_radioJointType[t]);
  }
  types->addWidget(new QLabel(QStringLiteral("有効個所数"), this));
  m_editMarkCount = MakeEdit(1010, 50);
  types->addWidget(m_editMarkCount);

  auto* marks = new QGridLayout;
  marks->addWidget(new QLabel(QStringLiteral("オフセット座標"), this), 0, 0);
  for (int a = 0; a < 3; ++a) marks->addWidget(new QLabel(QString::fromUtf8(axes[a]), this), 0, a + 1);
  // One row for each joint point, one column for each axis. The numbers interleave in pairs of
  // rows: X of points 1 and 2 is 1011 and 1012, Y is 1013 and 1014. They can't be counted up from
  // a first number.
  const int markIds[4][3] = {
      {1011, 1013, 1015}, {1012, 1014, 1016}, {1017, 1019, 1021}, {1018, 1020, 1022}};
  for (int r = 0; r < 4; ++r) {
    marks->addWidget(new QLabel(QString::number(r + 1), this), r + 1, 0);
    for (int a = 0; a < 3; ++a) {
      m_editMark[r][a] = MakeEdit(markIds[r][a], 100);
      marks->addWidget(m_editMark[r][a], r + 1, a + 1);
    }
  }

  // The members' start values, shown until a segment is loaded.
  for (int a = 0; a < 3; ++a) {
    m_editStart[a]->setText(Number(0));
    m_editEnd[a]->setText(Number(0));
    for (auto& mark : m_editMark) mark[a]->setText(Number(0));
  }
  m_editMarkCount->setText(Number(0));
  // Set by code, so a type is shown before any segment is loaded; ShowSegment replaces it.
  m_radioJointType[0]->setChecked(true);

  QPushButton* readNumber = MakeButton(1040, "番号読出");
  readNumber->setEnabled(false);
  QPushButton* previous = MakeButton(1041, "前方読出");
  QPushButton* next = MakeButton(1043, "後方読出");
  QPushButton* locate = MakeButton(1042, "描画位置探査");
  QPushButton* zoomIn = MakeButton(1071, "拡大");
  QPushButton* zoomOut = MakeButton(1072, "縮小");
  m_checkSelectMode = Named(new QCheckBox(QStringLiteral("選択描画ﾓｰﾄﾞ"), this), "check", 1044);
  RegisterControl(1044, m_checkSelectMode);
  auto* tools = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{readNumber, previous, next, m_checkSelectMode,
                                                    locate, zoomIn, zoomOut})
    tools->addWidget(w);

  m_btnApply = MakeButton(1, "適用");
  m_btnCancel = MakeButton(2, "中断");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(info);
  layout->addLayout(points);
  layout->addLayout(types);
  layout->addLayout(marks);
  layout->addLayout(tools);
  layout->addLayout(KeyRow(this, m_btnApply, m_btnCancel));

  // The spin knows nothing of segments; it only reports a signed step. It is a child of this
  // dialog, so the captured `this` outlives its use.
  m_spin->m_onStep = [this](int delta) { OnSpin(delta); };
  connect(previous, &QPushButton::clicked, this, [this] { OnPrevious(); });
  connect(next, &QPushButton::clicked, this, [this] { OnNext(); });
  // `clicked` comes from the user's action and not from setChecked, so setting the box by code
  // would not change the highlight.
  connect(m_checkSelectMode, &QCheckBox::clicked, this, [this] { OnSelectMode(); });
  connect(locate, &QPushButton::clicked, this, [this] { OnLocate(); });
  connect(zoomIn, &QPushButton::clicked, this, [this] { OnZoomIn(); });
  connect(zoomOut, &QPushButton::clicked, this, [this] { OnZoomOut(); });
  connect(m_btnApply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    reject();
  });
  MapKey(Qt::Key_F12, m_btnApply);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
  rbui::FitOnScreen(*this);
}

// The callback is optional; without one the changed document values simply wait for the next draw.
void CDlgLineSegment::Redraw() {
  if (m_doc.m_OnRedraw) m_doc.m_OnRedraw();
}

// Shows m_current as the number, so the caller must set that first, as LoadSegment does.
// Everything typed but not applied is overwritten.
void CDlgLineSegment::ShowSegment(const CBarSegment& s) {
  Edit(1009)->setText(Number(m_current));
  Edit(1002)->setText(Number(static_cast<int>(s.m_nSpan)));
  Edit(1003)->setText(Number(static_cast<int>(s.m_nKind)));
  Edit(1004)->setText(Q(SegmentKindName(s.m_nKind)));
  Edit(1005)->setText(Number(static_cast<int>(s.m_nPosition)));
  Edit(1006)->setText(Q(PlacementZoneName(s.m_nPosition)));
  Edit(1007)->setText(Number(static_cast<int>(s.m_nBarNumber)));
  Edit(1008)->setText(Number(static_cast<int>(s.m_nDiameter)));
  Edit(1036)->setText(Q(ChainPositionName(s.m_nChainPos)));
  Edit(1033)->setText(Number(s.m_nPrev));
  Edit(1034)->setText(Number(s.m_nNext));
  const double start[3] = {s.m_Start.x, s.m_Start.y, s.m_Start.z};
  const double end[3] = {s.m_End.x, s.m_End.y, s.m_End.z};
  for (int a = 0; a < 3; ++a) {
    m_editStart[a]->setText(Number(start[a]));
    m_editEnd[a]->setText(Number(end[a]));
  }
  m_checkJoint->setChecked(s.m_bHasMarks != 0);
  // The tag is used as an array index, so it is checked first. A tag such as 5 or -1 leaves all
  // three types unchecked instead of showing a wrong one.
  if (s.m_nMarkTag >= 0 && s.m_nMarkTag < 3) {
    m_radioJointType[s.m_nMarkTag]->setChecked(true);
  } else {
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while the
    // three are cleared and then put back for the user's next click.
    m_jointTypes->setExclusive(false);
    for (QRadioButton* r : m_radioJointType) r->setChecked(false);
    m_jointTypes->setExclusive(true);
  }
  m_editMarkCount->setText(Number(s.m_nMarkCount));
  for (int r = 0; r < 4; ++r) {
    const double p[3] = {s.m_Marks[r].x, s.m_Marks[r].y, s.m_Marks[r].z};
    for (int a = 0; a < 3; ++a) m_editMark[r][a]->setText(Number(p[a]));
  }
}

// Without an engine, or for a number it does not hold, the shown segment and m_current stay as
// they are. With 10 segments 0 to 9 are taken; 10 and -1 are ignored, so callers can step past an
// end without checking. The count is read anew at each call.
void CDlgLineSegment::LoadSegment(int n) {
  if (!m_engine) return;
  m_segmentCount = m_engine->GetSegmentCount();
  if (n < 0 || n >= m_segmentCount) return;
  const CBarSegment* s = m_engine->GetSegment(n);
  if (!s) return;
  m_current = n;
  ShowSegment(*s);
}

// Lets the highlight follow the shown segment in selection mode. It also runs after a load that
// was refused; m_current is then unchanged and the same segment is highlighted again.
void CDlgLineSegment::AfterLoad() {
  if (m_checkSelectMode->isChecked() && m_current >= 0) {
    m_doc.m_HighlightedChain = m_current;
    Redraw();
  }
}

void CDlgLineSegment::OnSpin(int delta) {
  if (m_current < 0 || delta == 0) return;
  rbui::Ui().Beep();
  // Only the sign of the step counts: a step of -1 or -10 on segment 4 both load segment 5, a
  // positive one loads segment 3. At either end LoadSegment refuses and the segment stays.
  LoadSegment(delta > 0 ? m_current - 1 : m_current + 1);
  AfterLoad();
}

// Follows the chain link of the bar, not the numbering: segment 7 may lead to segment 2. A link of
// -1 marks the start of the chain, where only the beep is heard.
void CDlgLineSegment::OnPrevious() {
  rbui::Ui().Beep();
  if (!m_engine || m_current < 0) return;
  const CBarSegment* s = m_engine->GetSegment(m_current);
  if (!s || s->m_nPrev == -1) return;
  LoadSegment(s->m_nPrev);
  AfterLoad();
}

void CDlgLineSegment::OnNext() {
  rbui::Ui().Beep();
  if (!m_engine || m_current < 0) return;
  const CBarSegment* s = m_engine->GetSegment(m_current);
  // Here -1 marks the end of the chain. Other numbers that do not fit are stopped by the range
  // check in LoadSegment.
  if (!s || s->m_nNext == -1) return;
  LoadSegment(s->m_nNext);
  AfterLoad();
}

void CDlgLineSegment::OnSelectMode() {
  CFields fields;
  // The fields must hold valid values before the highlight changes. What was read is dropped,
  // since only OnApply writes to the segment.
  if (!ReadFields(fields)) return;
  m_doc.m_HighlightedChain = m_checkSelectMode->isChecked() ? m_current : -1;
  Redraw();
}

void CDlgLineSegment::OnLocate() {
  rbui::Ui().Beep();
  // Set before the redraw is asked for, so that the drawing code finds the request.
  m_doc.m_SelectionRedraw = 1;
  Redraw();
}

void CDlgLineSegment::OnZoomIn() {
  rbui::Ui().Beep();
  // The factor belongs to the document, and EditLineSegments does not put it back, so the zoom
  // chosen here remains after the dialog is closed.
  m_doc.m_ZoomFactor = rbdraw::ZoomIn(m_doc.m_ZoomFactor);
  Redraw();
}

void CDlgLineSegment::OnZoomOut() {
  rbui::Ui().Beep();
  m_doc.m_ZoomFactor = rbdraw::ZoomOut(m_doc.m_ZoomFactor);
  Redraw();
}

// Stops at the first field that is not accepted, which leaves `out` partly filled; callers must
// not use it after false. The segment itself is not touched, so a bad entry can't leave it half
// changed.
bool CDlgLineSegment::ReadFields(CFields& out) {
  for (int a = 0; a < 3; ++a) {
    if (!ExchangeReal(m_editStart[a], out.start[a], -kCoordinateLimit, kCoordinateLimit))
      return false;
    if (!ExchangeReal(m_editEnd[a], out.end[a], -kCoordinateLimit, kCoordinateLimit))
      return false;
  }
  out.joint = m_checkJoint->isChecked();
  // -1 when the loaded segment had a tag outside the three types and the user chose none.
  out.jointType = m_jointTypes->checkedId();
  // The segment holds four joint points, and the views read as many as the count says.
  out.markCount = 0;
  if (!ExchangeInt(m_editMarkCount, out.markCount, 0, kMaxJointPoints)) return false;
  // All four rows are checked and later stored, whatever the count says. With a count of 2, rows 3
  // and 4 must still hold numbers within the limit.
  for (int r = 0; r < 4; ++r)
    for (int a = 0; a < 3; ++a)
      if (!ExchangeReal(m_editMark[r][a], out.marks[r][a], -kCoordinateLimit, kCoordinateLimit))
        return false;
  return true;
}

// Reads all fields, then asks, then writes, so neither a bad entry nor a "no" changes anything.
// The dialog is not closed: several segments can be changed in one run, and 中断 does not take back
// what was applied.
void CDlgLineSegment::OnApply() {
  CFields fields;
  if (!ReadFields(fields)) return;
  if (rbui::Ui().MessageBox("入力を適用していいですか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Looked up by number at the moment of writing instead of being kept as a pointer from the load.
  CBarSegment* s = (m_engine && m_current >= 0) ? m_engine->GetSegment(m_current) : nullptr;
  if (!s) return;
  s->m_Start = {fields.start[0], fields.start[1], fields.start[2]};
  s->m_End = {fields.end[0], fields.end[1], fields.end[2]};
  s->m_bHasMarks = fields.joint ? 1 : 0;
  // With no type chosen the segment keeps its tag, so a value the dialog cannot show survives an
  // edit of the coordinates.
  if (fields.jointType >= 0) s->m_nMarkTag = fields.jointType;
  s->m_nMarkCount = fields.markCount;
  for (int r = 0; r < 4; ++r) s->m_Marks[r] = {fields.marks[r][0], fields.marks[r][1], fields.marks[r][2]};
  Redraw();
}

void EditLineSegments(CBarSheetsDoc& doc, const std::function<int(QDialog&)>& run,
                      QWidget* parent) {
  // Page and view are noted before the dialog runs, because the drawing can change while it is
  // open.
  const int page = doc.m_CurrentPage;
  const int viewMode = doc.m_ViewMode;
  CDlgLineSegment dialog(doc, parent);
  // The engine must be set before the load; without one LoadSegment returns at once and the fields
  // keep their start values.
  dialog.SetEngine(doc.m_EngineRef);
  dialog.LoadSegment(0);
  // The result is not needed: applied changes are already in the engine, and the clean-up below is
  // the same however the dialog was closed.
  run(dialog);
  // Without this the last segment looked at would stay highlighted on the sheet.
  doc.m_HighlightedChain = -1;
  doc.m_CurrentPage = page;
  doc.m_ViewMode = viewMode;
  if (doc.m_OnRedraw) doc.m_OnRedraw();
}

// ---- IDD 142 -------------------------------------------------------------------------------

CDlgSheetRounding::CDlgSheetRounding(const CSheetRounding& rounding, QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("丸めこみ設定"));
  // Builds one group box, with the two radios numbered on from firstRadio: 1050 and 1051 for the
  // main bars, 1052 and 1053 for the web bars. `radios` must have room for two, and `edit`
  // receives the new field.
  auto group = [&](const char* title, int firstRadio, int editId, QRadioButton** radios,
                   QLineEdit*& edit, int mode, const std::string& text) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* row = new QHBoxLayout(box);
    auto* buttons = new QButtonGroup(box);
    const char* names[] = {"実寸表示", "丸め設定"};
    for (int i = 0; i < 2; ++i) {
      radios[i] = Named(new QRadioButton(QString::fromUtf8(names[i]), box), "radio", firstRadio + i);
      RegisterControl(firstRadio + i, radios[i]);
      buttons->addButton(radios[i], i);
      row->addWidget(radios[i]);
    }
    // Only mode 1 selects 丸め設定; every other stored value shows as 実寸表示 and is registered as 0.
    radios[mode == 1 ? 1 : 0]->setChecked(true);
    edit = MakeEdit(editId, 80);
    edit->setText(Q(text));
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("mm"), box));
    return box;
  };
  QGroupBox* main = group("主筋端部の扱い", 1050, 1054, m_radioMain, m_editMain,
                          rounding.MainBarEndMode, rounding.MainBarEndRounding);
  QGroupBox* web = group("腹筋端部の扱い", 1052, 1055, m_radioWeb, m_editWeb,
                         rounding.WebBarEndMode, rounding.WebBarEndRounding);
  m_btnRegister = MakeButton(1, "登録");
  m_btnCancel = MakeButton(2, "中断");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(main);
  layout->addWidget(web);
  layout->addLayout(KeyRow(this, m_btnRegister, m_btnCancel));
  connect(m_btnRegister, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    reject();
  });
  MapKey(Qt::Key_F12, m_btnRegister);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Gives the texts as typed, unchecked; EditSheetRounding turns them into numbers. It reads the
// widgets, so it must be called while the dialog object exists, though it may already be closed.
CSheetRounding CDlgSheetRounding::Rounding() const {
  return {m_radioMain[1]->isChecked() ? 1 : 0, m_editMain->text().toStdString(),
          m_radioWeb[1]->isChecked() ? 1 : 0, m_editWeb->text().toStdString()};
}

void CDlgSheetRounding::OnRegister() {
  rbui::Ui().Beep();
  accept();
}

void EditSheetRounding(CBarSheetsDoc& doc, const std::function<int(QDialog&)>& run,
                       QWidget* parent) {
  CDlgSheetRounding dialog({doc.m_MainBarEndMode, std::to_string(doc.m_MainBarEndRounding),
                            doc.m_WebBarEndMode, std::to_string(doc.m_WebBarEndRounding)},
                           parent);
  // Anything but OK leaves the document untouched and asks for no redraw.
  if (run(dialog) != QDialog::Accepted) return;
  const CSheetRounding r = dialog.Rounding();
  doc.m_MainBarEndMode = r.MainBarEndMode;
  // The value is stored even in mode 0, so it is there again when the user returns to 丸め設定.
  doc.m_MainBarEndRounding = ParseRoundingText(r.MainBarEndRounding);
  doc.m_WebBarEndMode = r.WebBarEndMode;
  doc.m_WebBarEndRounding = ParseRoundingText(r.WebBarEndRounding);
  if (doc.m_OnRedraw) doc.m_OnRedraw();
}

// ---- IDD 144 -------------------------------------------------------------------------------

CDlgSpecialSettings::CDlgSpecialSettings(CBarSheetsApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("特殊設定"));
  const CSpecialSettings s = SpecialSettingsOf(app);
  // Each box gets its own button group, so a choice in one does not clear another. `out` must have
  // room for all the names, and a button's index is the value that is stored.
  auto radios = [&](QGroupBox* box, QLayout* row, int firstId, QRadioButton** out,
                    std::initializer_list<const char*> names, int chosen) {
    auto* buttons = new QButtonGroup(box);
    int i = 0;
    for (const char* name : names) {
      out[i] = Named(new QRadioButton(QString::fromUtf8(name), box), "radio", firstId + i);
      RegisterControl(firstId + i, out[i]);
      buttons->addButton(out[i], i);
      row->addWidget(out[i]);
      ++i;
    }
    // A stored value outside 0 to 2 falls back to the first choice, 標準, instead of indexing past
    // the array.
    out[chosen >= 0 && chosen < 3 ? chosen : 0]->setChecked(true);
  };
  auto sizeField = [&](QBoxLayout* row, int id, int value) {
    QLineEdit* edit = MakeEdit(id, 50);
    edit->setText(Number(value));
    row->addWidget(new QLabel(QStringLiteral("Ｄ"), this));
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("以上"), this));
    return edit;
  };

  auto* scopeBox = new QGroupBox(QStringLiteral("オプション"), this);
  auto* scopeRow = new QHBoxLayout(scopeBox);
  radios(scopeBox, scopeRow, 1059, m_radioScope, {"標準", "主筋のみ計算", "主筋以外計算"},
         s.CalcScope);

  auto* jointBox = new QGroupBox(QStringLiteral("主筋の扱い"), this);
  auto* jointRow = new QHBoxLayout(jointBox);
  radios(jointBox, jointRow, 1062, m_radioJoint,
         {"標準", "イモ継ぎ手（全て）", "イモ継ぎ手（径指定）"}, s.MainBarJointMode);
  m_editJointSize = sizeField(jointRow, 1065, s.MainBarJointMinDiameter);

  auto* anchorBox = new QGroupBox(QStringLiteral("端部アンカー指定"), this);
  auto* anchorColumn = new QVBoxLayout(anchorBox);
  auto* anchorRow = new QHBoxLayout;
  anchorColumn->addLayout(anchorRow);
  radios(anchorBox, anchorRow, 1066, m_radioAnchor,
         {"標準", "アンカー無（全て）", "アンカー無（径指定）"}, s.EndAnchorMode);
  m_editAnchorSize = sizeField(anchorRow, 1069, s.EndAnchorMinDiameter);
  auto* exceptRow = new QHBoxLayout;
  anchorColumn->addLayout(exceptRow);
  const char* exceptNames[] = {"基礎梁は除く", "最上階は除く", "内端は除く"};
  // The order must match exceptNames and the indexes read in Shown(); swapping entries in one
  // place would store a choice under another setting.
  const std::int32_t exceptValues[] = {s.AnchorExceptFoundationGirders, s.AnchorExceptTopFloor,
                                       s.AnchorExceptInnerEnds};
  for (int i = 0; i < 3; ++i) {
    m_checkExcept[i] = Named(new QCheckBox(QString::fromUtf8(exceptNames[i]), anchorBox), "check", 1070 + i);
    RegisterControl(1070 + i, m_checkExcept[i]);
    m_checkExcept[i]->setChecked(exceptValues[i] != 0);
    exceptRow->addWidget(m_checkExcept[i]);
  }

  m_btnOK = MakeButton(1, "適　　用");
  m_btnCancel = MakeButton(2, "中　　断");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scopeBox);
  layout->addWidget(jointBox);
  layout->addWidget(anchorBox);
  layout->addLayout(KeyRow(this, m_btnOK, m_btnCancel));

  // Only these two groups have a diameter field that depends on the choice, so the scope radios
  // need no handler.
  for (int i = 0; i < 3; ++i) {
    connect(m_radioJoint[i], &QRadioButton::clicked, this, [this] { OnModeClicked(); });
    connect(m_radioAnchor[i], &QRadioButton::clicked, this, [this] { OnModeClicked(); });
  }
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    reject();
  });
  MapKey(Qt::Key_F12, m_btnOK);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
  // false keeps the stored diameters in view although their fields may be disabled. Opening the
  // dialog and pressing 適用 therefore does not reset them to 0.
  UpdateDiameterFields(false);
}

void EditSpecialSettings(CBarSheetsApp& app, CBarSheetsDoc& doc,
                         const std::function<int(QDialog&)>& run, QWidget* parent) {
  CDlgSpecialSettings dialog(app, parent);
  // The dialog has already stored the settings when it returns Accepted, so only the redraw is
  // left to do.
  if (run(dialog) == QDialog::Accepted && doc.m_OnRedraw) doc.m_OnRedraw();
}

// A diameter can be entered only with the third choice, 径指定. With clearDisabled a field that is
// not in use goes to 0: after D25 a click on 標準 shows 0, and going back to 径指定 still shows 0, not
// 25.
void CDlgSpecialSettings::UpdateDiameterFields(bool clearDisabled) {
  const bool joint = m_radioJoint[2]->isChecked();
  const bool anchor = m_radioAnchor[2]->isChecked();
  m_editJointSize->setEnabled(joint);
  m_editAnchorSize->setEnabled(anchor);
  if (clearDisabled) {
    if (!joint) m_editJointSize->setText(Number(0));
    if (!anchor) m_editAnchorSize->setText(Number(0));
  }
}

void CDlgSpecialSettings::OnModeClicked() {
  rbui::Ui().Beep();
  UpdateDiameterFields(true);
}

CSpecialSettings CDlgSpecialSettings::Shown() const {
  auto chosen = [](QRadioButton* const* r) {
    // Index 0 is also the answer when no button is checked.
    return r[2]->isChecked() ? 2 : r[1]->isChecked() ? 1 : 0;
  };
  CSpecialSettings s;
  s.CalcScope = chosen(m_radioScope);
  s.MainBarJointMode = chosen(m_radioJoint);
  // toInt gives 0 for text that is not a number. OnOK therefore reads both diameters again with a
  // check before it stores them.
  s.MainBarJointMinDiameter = m_editJointSize->text().toInt();
  s.EndAnchorMode = chosen(m_radioAnchor);
  s.EndAnchorMinDiameter = m_editAnchorSize->text().toInt();
  s.AnchorExceptFoundationGirders = m_checkExcept[0]->isChecked() ? 1 : 0;
  s.AnchorExceptTopFloor = m_checkExcept[1]->isChecked() ? 1 : 0;
  s.AnchorExceptInnerEnds = m_checkExcept[2]->isChecked() ? 1 : 0;
  return s;
}

void CDlgSpecialSettings::OnOK() {
  CSpecialSettings s = Shown();
  // A diameter that is not accepted ends the method here, with nothing stored and the dialog still
  // open. Disabled fields are read too and hold 0 or the stored value.
  if (!ExchangeInt(m_editJointSize, s.MainBarJointMinDiameter)) return;
  if (!ExchangeInt(m_editAnchorSize, s.EndAnchorMinDiameter)) return;
  rbui::Ui().Beep();
  // Stored before accept(), so the application already has the new settings when `run` returns and
  // the redraw starts.
  StoreSpecialSettings(m_app, s);
  accept();
}
