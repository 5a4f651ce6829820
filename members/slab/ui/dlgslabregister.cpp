/*
 * Runs the registration dialog of one slab, keeping the record in m_Reg and its laid bars in the
 * table of m_calc. Typed values reach m_Reg through ReadFields, when a field is left or before an
 * action that needs them, and ShowRegistration writes the record back to the controls. The picture
 * is drawn from m_Reg and the table, so a handler that changes either one calls Redraw or updates
 * the view. Calculation and registration both pass CheckedFields first. After a row is written the
 * dialog stays open and moves on to the next number.
 */
#include "members/slab/ui/dlgslabregister.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>
#include <utility>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/qtext.h"
#include "common/ui/registrationsave.h"
#include "members/common/memberreglist.h"
#include "members/slab/slabbatch.h"
#include "members/slab/ui/dlgslabreglist.h"
#include "members/slab/ui/dlgslabsubdialogs.h"

namespace {

using rbui::NumberText;

// The ids of the base-edge radios Ａ..Ｈ.
constexpr int kBaseEdgeIds[8] = {1577, 1602, 1603, 1604, 1607, 1609, 1610, 1611};


}  // namespace

CDlgSlabRegister::CDlgSlabRegister(CSlabApp& app, std::int32_t number, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("床版構造登録"));
  // The sub-dialogs and the check list are run through this function, so replacing it changes how
  // all of them are shown.
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  m_girderWidth = ProjectGirderWidth(m_app.m_strProjectFolder);
  // The order matters from here: ClearLayout writes into the table of m_calc, the picture callback
  // made in BuildControls reads it, and Load at the end needs the finished controls.
  m_calc = std::make_unique<CSlabCalc>(m_app);
  ClearLayout();
  BuildControls();

  // Each key is tied to a button that BuildControls has made. F9 and F10 label buttons 3 and 4,
  // which are disabled there, and have no entry here.
  const std::pair<int, int> keys[] = {{Qt::Key_F1, 1040}, {Qt::Key_F3, 1033}, {Qt::Key_F5, 1039},
                                      {Qt::Key_F6, 1038}, {Qt::Key_F7, 1034}, {Qt::Key_F8, 1004},
                                      {Qt::Key_F11, 1005}, {Qt::Key_F12, 1}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  ConsumeKeys({Qt::Key_F2});
  SetEnterMovesFocus(true);
  SetMarkField(m_editMark, kSlabMarkKind);
  StampKeyTime();

  Load(number);
}

CDlgSlabRegister::~CDlgSlabRegister() = default;

void CDlgSlabRegister::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* fields = new QVBoxLayout;
  body->addLayout(fields);

  auto* head = new QGridLayout;
  m_editNumber = MakeEdit(1000, 80, EEdit::Shown);
  m_editFloor = MakeEdit(1002, 50);
  m_editFloorName = MakeEdit(1378, 120, EEdit::Shown);
  m_editGroup = MakeEdit(1003, 200);
  m_editMark = MakeEdit(1001, 120);
  m_editShort = MakeEdit(1572, 90);
  m_editLong = MakeEdit(1574, 90);
  m_editMultiple = MakeEdit(1137, 60);
  head->addWidget(label("番号"), 0, 0);
  head->addWidget(m_editNumber, 0, 1);
  head->addWidget(label("登録階層"), 1, 0);
  head->addWidget(m_editFloor, 1, 1);
  head->addWidget(m_editFloorName, 1, 2);
  head->addWidget(label("グループ名称(登録基準位置)"), 2, 0);
  head->addWidget(m_editGroup, 2, 1, 1, 2);
  head->addWidget(label("符号"), 3, 0);
  head->addWidget(m_editMark, 3, 1, 1, 2);
  // The sides are clear spans, from face to face of the supporting girders or walls: the bars
  // are laid inside the outline they give, and 定着設定's support width is added at each edge.
  head->addWidget(label("短辺"), 4, 0);
  head->addWidget(m_editShort, 4, 1);
  head->addWidget(label("mm（内法）"), 4, 2);
  head->addWidget(label("長辺"), 5, 0);
  head->addWidget(m_editLong, 5, 1);
  head->addWidget(label("mm（内法）"), 5, 2);
  head->addWidget(label("倍数"), 6, 0);
  head->addWidget(m_editMultiple, 6, 1);
  fields->addLayout(head);

  auto* edges = new QGroupBox(QStringLiteral(" 割付基準選択"), this);
  auto* edgeGrid = new QGridLayout(edges);
  m_radios = new QButtonGroup(this);
  for (int k = 0; k < 8; ++k) {
    auto* radio = new QRadioButton(QString::fromUtf8(kSlabEdgeLetters[k]), edges);
    radio->setObjectName(QStringLiteral("radio%1").arg(kBaseEdgeIds[k]));
    edgeGrid->addWidget(radio, k / 4, k % 4);
    // The radio's id in the group is the edge index 0 to 7, so checkedId() can be stored as Basis
    // without a conversion.
    m_radios->addButton(radio, k);
    RegisterControl(kBaseEdgeIds[k], radio);
    m_radio[k] = radio;
  }
  // idClicked comes from the user's clicks only; the setChecked calls in ShowRegistration and
  // EnableBaseEdges therefore start no layout calculation.
  connect(m_radios, &QButtonGroup::idClicked, this, [this](int) { OnBaseEdge(); });
  fields->addWidget(edges);
  fields->addWidget(label("注） 割付基準は配筋基準の長辺を意味します。"));
  fields->addWidget(label("注） 短辺・長辺は梁・壁の内法寸法です。\n"
                          "　　 梁・壁の幅は定着設定で両端に加わります。"));
  auto* previous = MakeButton(1040, "F1:前回読出", /*autoDefault=*/true);
  fields->addWidget(previous);
  fields->addStretch();

  // The picture area (control 1983).
  m_view = new CPlanView(
      1983, QSize(360, 320),
      [this](int l, int t, int r, int b) { return Picture(l, t, r, b); }, this);
  RegisterControl(1983, m_view);
  body->addWidget(m_view, 1);

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1033, "描画確認", "F3"}, {1039, "前へ", "F5"},     {1038, "後へ", "F6"},
                 {1034, "計算", "F7"},     {1004, "形状変更", "F8"}, {3, "断面登録", "F9"},
                 {4, "仕様確認", "F10"},   {1005, "定着設定", "F11"}, {1, "登録", "F12"},
                 {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(MakeButton(b.id, b.text, /*autoDefault=*/true), 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  // The section register and the specifications are not offered here.
  for (int id : {3, 4}) Button(id)->setEnabled(false);
  connect(Button(1), &QPushButton::clicked, this, &CDlgSlabRegister::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgSlabRegister::reject);
  connect(Button(1040), &QPushButton::clicked, this, &CDlgSlabRegister::OnLoadPrevious);
  connect(Button(1033), &QPushButton::clicked, this, &CDlgSlabRegister::OnDrawMode);
  connect(Button(1039), &QPushButton::clicked, this, &CDlgSlabRegister::OnPrev);
  connect(Button(1038), &QPushButton::clicked, this, &CDlgSlabRegister::OnNext);
  connect(Button(1034), &QPushButton::clicked, this, &CDlgSlabRegister::OnCalc);
  connect(Button(1004), &QPushButton::clicked, this, &CDlgSlabRegister::OnShapeChange);
  connect(Button(1005), &QPushButton::clicked, this, &CDlgSlabRegister::OnAnchorage);
}

// ---- fields ----

void CDlgSlabRegister::ShowRegistration() {
  m_editNumber->setText(NumberText(m_Reg.RcdNo));
  m_editFloor->setText(NumberText(m_Reg.Floor));
  m_editGroup->setText(QString::fromStdString(m_Reg.GroupInfo));
  m_editMark->setText(QString::fromStdString(m_Reg.Mark));
  m_editShort->setText(NumberText(m_Reg.ShortLength));
  m_editLong->setText(NumberText(m_Reg.LongLength));
  m_editMultiple->setText(NumberText(m_Reg.Multiple));
  if (m_Reg.Basis >= 0 && m_Reg.Basis < 8) {
    m_radio[m_Reg.Basis]->setChecked(true);
  } else {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all eight are cleared. Without this, a Basis outside 0 to 7 would leave the previous
    // slab's edge marked.
    m_radios->setExclusive(false);
    for (QRadioButton* r : m_radio) r->setChecked(false);
    m_radios->setExclusive(true);
  }
  ShowFloorName();
  EnableBaseEdges();
}

// Writes `value` only when the text is a number and CheckSlabField has no objection. On an
// objection the reason is shown and the whole text is selected with the focus back in the field,
// ready to be typed over.
bool CDlgSlabRegister::ReadCheckedField(QLineEdit* edit, ESlabField field, std::int32_t& value) {
  std::int32_t read = 0;
  if (!ExchangeInt(edit, read)) return false;
  if (const std::string why = CheckSlabField(field, read); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Warning);
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  value = read;
  return true;
}

// Stops at the first field that is refused, so `r` may then hold some new values and some old
// ones. Callers pass a copy of m_Reg and drop it on false.
bool CDlgSlabRegister::ReadFields(CStructSlabRecord& r) {
  if (!ExchangeInt(m_editFloor, r.Floor, kSlabFloorMin, kSlabFloorMax) ||
      !ReadCheckedField(m_editShort, ESlabField::Short, r.ShortLength) ||
      !ReadCheckedField(m_editLong, ESlabField::Long, r.LongLength) ||
      !ReadCheckedField(m_editMultiple, ESlabField::Multiple, r.Multiple)) {
    return false;
  }
  r.GroupInfo = m_editGroup->text().toStdString();
  r.Mark = m_editMark->text().toStdString();
  // With no radio checked the id is -1 and the record keeps the Basis it had, even one out of
  // range, for CheckSlabInput to judge.
  if (const int k = m_radios->checkedId(); k >= 0) r.Basis = k;
  return true;
}

// Takes over all the fields or none: m_Reg is replaced only after every field has been read.
bool CDlgSlabRegister::StoreFields() {
  CStructSlabRecord r = m_Reg;
  if (!ReadFields(r)) return false;
  m_Reg = std::move(r);
  return true;
}

void CDlgSlabRegister::ShowFloorName() {
  m_editFloorName->setText(QString::fromStdString(MemberFloorText(m_Reg.Floor, m_app)));
}

void CDlgSlabRegister::EnableBaseEdges() {
  // A choice left on a point the outline no longer has moves to an edge it has: its button is
  // disabled, and the registration would be refused.
  const int checked = m_radios->checkedId();
  // The checked radio counts before the record, since a click may not have been stored yet; the
  // record's value serves when none is checked.
  const std::int32_t basis = checked >= 0 ? checked : m_Reg.Basis;
  const std::int32_t kept = SlabBaseEdgeWithin(basis, m_Reg.EnableNumber);
  if (kept != basis && kept >= 0 && kept < 8) {
    m_Reg.Basis = kept;
    m_radio[kept]->setChecked(true);
  }
  // Edge k starts at point k, so only the first EnableNumber radios can be chosen: with 4 points,
  // 0 to 3 are enabled and 4 to 7 are not.
  for (int k = 0; k < 8; ++k) m_radio[k]->setEnabled(k < m_Reg.EnableNumber);
}

// The base edges are brought in line first because the outline may have changed, and the picture
// is drawn from the Basis they leave in m_Reg.
void CDlgSlabRegister::Redraw() {
  EnableBaseEdges();
  m_view->update();
}

// Called by the view whenever it paints. It hands over pointers to the dialog's own record and
// table, so the picture shows their present state, including bars left from the last layout until
// ClearLayout or a new one replaces them.
CPlanPicture CDlgSlabRegister::Picture(int left, int top, int right, int bottom) const {
  CSlabPictureInput in;
  in.Left = left, in.Top = top, in.Right = right, in.Bottom = bottom;
  in.Reg = &m_Reg;
  in.Table = m_calc->m_Table.get();
  for (int g = 0; g < 4; ++g) in.Groups[g] = m_draw[g];
  return SlabPicturePrimitives(in);
}

// Reads all the fields, not the floor alone, because ShowRegistration then rewrites every control
// and would otherwise lose what was typed in the others.
void CDlgSlabRegister::OnFloorLeft() {
  if (!StoreFields()) return;
  rbui::Ui().Beep();
  ShowRegistration();
  Redraw();
}

void CDlgSlabRegister::OnSideLeft() {
  CStructSlabRecord r = m_Reg;
  if (!ReadFields(r)) return;
  const std::int32_t shortSide = r.ShortLength, longSide = r.LongLength;
  // The old sides go back into the copy, so that ApplySlabSides receives the record as it was
  // together with the two typed lengths.
  r.ShortLength = m_Reg.ShortLength;
  r.LongLength = m_Reg.LongLength;
  if (ApplySlabSides(r, shortSide, longSide)) {
    m_Reg = std::move(r);
    ShowRegistration();
  } else {
    // The other fields that were read are kept in this case too; only the rewriting of the
    // controls is left out.
    m_Reg = std::move(r);
  }
  Redraw();
  rbui::Ui().Beep();
}

void CDlgSlabRegister::OnMultipleLeft() {
  std::int32_t multiple = 0;
  if (ReadCheckedField(m_editMultiple, ESlabField::Multiple, multiple)) m_Reg.Multiple = multiple;
}

// The picture names the slab by the mark typed, not the one loaded.
void CDlgSlabRegister::OnMarkLeft() {
  m_Reg.Mark = m_editMark->text().toStdString();
  rbui::Ui().Beep();
  m_view->update();
}

// The dialog base filters the application's events, so every focus change passes here once.
// The field's rule runs once the focus has settled: a rejected value then takes the focus back
// without starting another leave of the same field.
bool CDlgSlabRegister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == m_editFloor || watched == m_editShort || watched == m_editLong ||
       watched == m_editMark || watched == m_editMultiple)) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving of the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if (moved && isVisible()) {
      // The dialog is the timer's context object, so the call is dropped if the dialog is
      // destroyed first. `watched` is only compared with the field pointers, never dereferenced.
      QTimer::singleShot(0, this, [this, watched] {
        if (watched == m_editFloor)
          OnFloorLeft();
        else if (watched == m_editMark)
          OnMarkLeft();
        else if (watched == m_editMultiple)
          OnMultipleLeft();
        else
          OnSideLeft();
      });
    }
  }
  // The event is passed on in every case; the field's own handling of the focus change is not held
  // back.
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- numbers ----

void CDlgSlabRegister::ClearLayout() { ClearSlabBarTable(m_calc->m_Table.get()); }

// Shows the stored row of `number`, or a fresh record under that number if there is none.
// `floorOfNew` applies only to a fresh one: after slab 5 is registered on floor 3, number 6 opens
// with floor 3 if it has no row, and with its own floor if it has one.
void CDlgSlabRegister::Load(std::int32_t number, std::optional<std::int32_t> floorOfNew) {
  rbui::CWaitCursor wait;
  CStructSlabRecord r;
  CCtrlDBStructSlab rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  // The folder and number are captured by value, so the function does not depend on this call's
  // locals. It serves the read below and is also handed to SameStored.
  const std::function<bool(CStructSlabRecord&)> load =
      [folder = m_app.m_strProjectFolder, number](CStructSlabRecord& row) {
        CCtrlDBStructSlab stored;
        stored.m_strFolder = folder;
        return stored.LoadRecord(number, &row);
      };
  bool found = false;
  m_unread.Clear();
  try {
    found = load(r);
  } catch (const CDBException& e) {
    m_unread.Tell(rbui::kUnreadRegistration, number, m_app.m_strProjectFolder, "[SingleSlab]", e);
  }
  // One that cannot be read is refused from 登録, as a stored one.
  m_shown.Show(m_app.m_strProjectFolder, found || m_unread.Unread(), rbui::SameStored(load, r));
  if (!found) {
    // Also reached when the read threw, so the record is reset first: a failed read may have
    // filled part of it.
    r = CStructSlabRecord{};
    rs.InitRecord(&r);
    if (floorOfNew) r.Floor = *floorOfNew;
  }
  r.RcdNo = number;
  m_Reg = r;
  ShowRegistration();
  Redraw();
}

// The bars of the slab being left are cleared before Load, whose redraw would otherwise show them
// in the next slab's outline.
void CDlgSlabRegister::GoTo(std::int32_t number) {
  ClearLayout();
  Load(number);
  m_editFloor->setFocus();
}

void CDlgSlabRegister::OnPrev() {
  // Numbers start at 1, so there is nothing before it.
  if (m_Reg.RcdNo < 2) return;
  rbui::Ui().Beep();
  GoTo(m_Reg.RcdNo - 1);
}

// There is no upper end: a number without a row opens as a new registration.
void CDlgSlabRegister::OnNext() {
  rbui::Ui().Beep();
  GoTo(m_Reg.RcdNo + 1);
}

// A record that could not be read is refused before anything is asked, and the fields are checked
// only after Yes. Nothing is written until all three have passed.
void CDlgSlabRegister::OnRegister() {
  if (m_unread.Refused() || !rbui::AskYesNo(kMsgSlabRegisterAsk)) return;
  if (!CheckedFields()) return;
  rbui::Ui().Beep();
  // Written first: the saved and previous flags follow only a row that was written.
  CStructSlabRecord record = m_Reg;
  // The number to write under is given by SaveRegistration and may differ from the one shown, so
  // the row is numbered inside the callback and the number returned is used from then on.
  const std::optional<std::int32_t> saved = rbui::SaveRegistration(
      m_app.ProgramName(), "[SingleSlab]", kMsgSlabSaveFailed,
      [&](std::int32_t number) {
        CCtrlDBStructSlab rs;
        rs.m_strFolder = m_app.m_strProjectFolder;
        CStructSlabRecord numbered = record;
        numbered.RcdNo = number;
        return rs.SaveRecord(number, &numbered);
      },
      {m_app.m_strProjectFolder,
       [this](const std::shared_ptr<CDbConnection>& db) { return SlabLinesKeys(*db, *m_calc); },
       record.RcdNo, SlabLinesKey(record, *m_calc), m_shown.Tag(), m_shown.StillShown()});
  // Without a saved number the dialog stays as it is, with the typed values in place for another
  // try.
  if (!saved) return;
  m_shown.Registered();
  record.RcdNo = *saved;
  m_Previous = record;
  m_bHasPrevious = true;
  m_bSaved = true;
  ClearLayout();
  Load(record.RcdNo + 1, record.Floor);
  m_editFloor->setFocus();
  rbui::Ui().Beep();
}

void CDlgSlabRegister::reject() {
  rbui::Ui().Beep();
  if (rbui::AskYesNo(kMsgSlabCancelAsk)) rbui::CSuiteDialog::reject();
}

void CDlgSlabRegister::OnLoadPrevious() {
  if (!m_bHasPrevious) {
    rbui::Ui().MessageBox(kMsgSlabNoPrevious, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (!rbui::AskYesNo(kMsgSlabLoadPreviousAsk)) return;
  // Everything but the number comes from the slab registered last in this dialog. The row in the
  // database changes only when the slab is registered.
  const std::int32_t number = m_Reg.RcdNo;
  m_Reg = m_Previous;
  m_Reg.RcdNo = number;
  ClearLayout();
  ShowRegistration();
  Redraw();
  rbui::Ui().Beep();
  m_editFloor->setFocus();
}

// ---- the small dialogs ----

void CDlgSlabRegister::OnShapeChange() {
  rbui::Ui().Beep();
  CDlgSlabOutline outline(m_Reg, this);
  if (m_runModal(outline) != QDialog::Accepted) return;
  // The 16 values are the x and y of up to 8 points. Only the points and their count are taken
  // from the outline dialog; Redraw then moves a base edge that the new outline no longer has.
  std::copy(outline.Record().Points, outline.Record().Points + 16, m_Reg.Points);
  m_Reg.EnableNumber = outline.Record().EnableNumber;
  Redraw();
}

void CDlgSlabRegister::OnAnchorage() {
  // The fields are stored first because the anchorage dialog is given the record's floor, which
  // may have just been typed.
  if (!StoreFields()) return;
  rbui::Ui().Beep();
  CDlgSlabAnchor anchor(m_Reg.Floor, m_Reg.EnableNumber, m_Reg.EstData, m_girderWidth, this);
  if (m_runModal(anchor) != QDialog::Accepted) return;
  for (int k = 0; k < kSlabEdges; ++k) m_Reg.EstData[k] = anchor.Edge(k);
}

void CDlgSlabRegister::OnDrawMode() {
  rbui::Ui().Beep();
  CDlgSlabDrawMode mode(m_draw, this);
  if (m_runModal(mode) != QDialog::Accepted) return;
  for (int g = 0; g < 4; ++g) m_draw[g] = mode.Flag(g);
  // The result is not needed: the chosen groups stay set even if the layout fails, and the picture
  // is redrawn either way.
  ComputeLayout();
  Redraw();
}

void CDlgSlabRegister::OnBaseEdge() {
  rbui::Ui().Beep();
  // The clicked edge reaches m_Reg through CheckedFields, which reads the checked radio, before
  // the bars are laid along it.
  ComputeLayout();
  Redraw();
}

// ---- calculation ----

bool CDlgSlabRegister::CheckedFields() {
  if (!StoreFields()) return false;
  // StoreFields judges each field alone; this judges the whole record, including the outline, the
  // base edge and the anchorage that the sub-dialogs set.
  const CSlabInputError e = CheckSlabInput(m_Reg);
  if (e.Message.empty()) return true;
  rbui::Ui().MessageBox(e.Message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                        rbui::Icon::Warning);
  // A FocusId of 0 means that no control of this dialog belongs to the error, and the focus stays
  // where it is.
  if (QWidget* field = e.FocusId ? Control(e.FocusId) : nullptr) field->setFocus();
  return false;
}

// Lays the bars for the picture only and makes no lines; OnCalc does both. False means that a
// field was refused or that the layout was not calculated.
bool CDlgSlabRegister::ComputeLayout() {
  return CheckedFields() && m_calc->ComputeLayout(m_Reg, nullptr) == ESlabCalc::Calculated;
}

void CDlgSlabRegister::OnCalc() {
  rbui::Ui().Beep();
  if (!CheckedFields() || !m_app.SettingsRead()) return;
  // The layout and its lines; a missing section, a value out of range, a bar that cannot be
  // split or has no size row and settings without a row are told by the calculation.
  const ESlabCalc result = m_calc->Calculate(m_Reg, nullptr, m_app.m_FabLines);
  // Redrawn before the result is looked at, so the picture matches the table after a failed
  // calculation too.
  Redraw();
  if (result != ESlabCalc::Calculated) return;
  rbui::CDlgProcDataCheck check(ProcDataMastersOf(m_app, &m_app.m_Catalogue), m_app.m_FabLines,
                                m_app.m_strProjectFolder, this);
  check.SetForm(SlabProcDataForm());
  // The finder compares the keys of the stored lines with the key of this record, so it has to be
  // built from m_Reg as it was just calculated.
  check.m_findStoredLines = StoredLinesFinder(
      [this](const std::shared_ptr<CDbConnection>& db) { return SlabLinesKeys(*db, *m_calc); },
      m_Reg.RcdNo, SlabLinesKey(m_Reg, *m_calc), m_shown.CheckListTag());
  m_runModal(check);
}

// Returns Saved() and not the result of exec(): registering leaves the dialog open and it is
// closed through reject(), so the exec() code cannot tell whether a row was written.
bool RunSlabRegister(CSlabApp& app, std::int32_t number, QWidget* parent) {
  CDlgSlabRegister dialog(app, number, parent);
  dialog.exec();
  return dialog.Saved();
}
