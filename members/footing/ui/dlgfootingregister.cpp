/*
 * Runs the registration dialog for one footing at a time: it loads a numbered record with its
 * section, takes edits, draws the plan, calculates the bars and saves. Load fills the fields from
 * the database, and StoreFields brings them back into m_Reg, which the drawing, the calculation
 * and saving read. The section and the bar layout live in m_calc, so a change of mark, range or
 * number has to update them before the view is repainted. The handlers that use the entered values
 * call StoreFields first and stop when it rejects a field.
 */
#include "members/footing/ui/dlgfootingregister.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>
#include <utility>

#include "common/db/batchreport.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/qtext.h"
#include "common/ui/registrationsave.h"
#include "members/footing/bargeometry.h"
#include "members/footing/footingbatch.h"
#include "members/footing/footingregister.h"
#include "members/footing/ui/dlgfootingdrawcheck.h"

namespace {

using rbui::NumberText;
// QString converts to UTF-8 here, and SetRegistration converts back from UTF-8 with fromStdString.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// The ids of the eccentric boxes of sides a..h.
constexpr int kEccentricId0 = 2471;

}  // namespace

// ---- the dialog ----

CDlgFootingRegister::CDlgFootingRegister(CFootingApp& app, std::int32_t number, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("単 独 基 礎 登 録"));
  // The check list and the drawing choice are opened through this callable rather than by calling
  // exec directly, so another way of running them can be put in its place.
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  m_calc = std::make_unique<CFootingCalc>(m_app, m_app.m_BaseMethod, m_app.m_CalcTarget,
                                          m_app.m_strProjectFolder);
  m_calc->m_bMethodMissing = !m_app.m_bBaseMethodFound;
  m_Reg.Multiple = 1;
  // Has to come before the key mapping, the mark field setup and Load, which all use the controls
  // made here.
  BuildControls();

  const std::pair<int, int> keys[] = {{Qt::Key_F3, 2320}, {Qt::Key_F5, 2318}, {Qt::Key_F6, 2319},
                                      {Qt::Key_F7, 2317}, {Qt::Key_F12, 1}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  ConsumeKeys({Qt::Key_F9});
  SetEnterMovesFocus(true);
  SetMarkField(m_editMark, kFootingMarkKind);
  StampKeyTime();

  // Comes last because loading writes to the fields, the boxes and the view.
  Load(number);
}

CDlgFootingRegister::~CDlgFootingRegister() = default;

void CDlgFootingRegister::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* fields = new QVBoxLayout;
  body->addLayout(fields);

  auto* head = new QGridLayout;
  m_editNumber = MakeEdit(1000, 80, EEdit::Shown);
  m_editFloor = MakeEdit(1002, 50);
  m_editFloorName = MakeEdit(2530, 120, EEdit::Shown);
  m_editMark = MakeEdit(1001, 120);
  m_editMultiple = MakeEdit(1137, 60);
  m_editPos = MakeEdit(2525, 200);
  m_editShape = MakeEdit(2518, 120, EEdit::Shown);
  head->addWidget(label("番号"), 0, 0);
  head->addWidget(m_editNumber, 0, 1);
  head->addWidget(label("登録階層"), 1, 0);
  head->addWidget(m_editFloor, 1, 1);
  head->addWidget(m_editFloorName, 1, 2);
  head->addWidget(label("登録符号"), 2, 0);
  head->addWidget(m_editMark, 2, 1, 1, 2);
  head->addWidget(label("倍数"), 3, 0);
  head->addWidget(m_editMultiple, 3, 1);
  head->addWidget(label("基準位置"), 4, 0);
  head->addWidget(m_editPos, 4, 1, 1, 2);
  head->addWidget(label("登録形状"), 5, 0);
  head->addWidget(m_editShape, 5, 1, 1, 2);
  fields->addLayout(head);

  auto* eccentric = new QGroupBox(QStringLiteral("偏芯設定"), this);
  auto* eccentricGrid = new QGridLayout(eccentric);
  static const char* const kSides[8] = {"a部", "b部", "c部", "d部", "e部", "f部", "g部", "h部"};
  for (int k = 0; k < 8; ++k) {
    auto* box = new QCheckBox(QString::fromUtf8(kSides[k]), eccentric);
    box->setObjectName(QStringLiteral("check%1").arg(kEccentricId0 + k));
    // Two rows of four: side f has k = 5 and lands in row 1, column 1, with the id 2476.
    eccentricGrid->addWidget(box, k / 4, k % 4);
    m_boxEccentric[k] = box;
    RegisterControl(kEccentricId0 + k, box);
    // Uses clicked, which Qt does not emit for setChecked. SetRegistration can therefore set the
    // boxes one by one without StoreFields reading a half-filled row back into m_Reg.
    connect(box, &QCheckBox::clicked, this, [this] { OnEccentricClicked(); });
  }
  fields->addWidget(eccentric);

  auto* strip = new QGroupBox(QStringLiteral("布基礎の場合"), this);
  auto* stripRow = new QHBoxLayout(strip);
  m_editRange = MakeEdit(2533, 80);
  stripRow->addWidget(label("範囲登録"));
  stripRow->addWidget(m_editRange);
  stripRow->addWidget(label("mm"));
  stripRow->addStretch();
  fields->addWidget(strip);

  auto* aux = new QGroupBox(QStringLiteral("補助登録"), this);
  auto* auxGrid = new QGridLayout(aux);
  auxGrid->addWidget(MakeButton(2534, "柱位置登録", /*autoDefault=*/true), 0, 0);
  auxGrid->addWidget(label("袴形状に傾斜がある場合"), 0, 1);
  auxGrid->addWidget(MakeButton(2535, "梁位置登録", /*autoDefault=*/true), 1, 0);
  auxGrid->addWidget(label("取合補強の認識要の場合"), 1, 1);
  fields->addWidget(aux);
  fields->addStretch();

  // The drawing area (control 2427).
  m_view = new CPlanView(
      2427, QSize(320, 300), [this](int l, int t, int r, int b) { return Plan(l, t, r, b); },
      this);
  RegisterControl(2427, m_view);
  body->addWidget(m_view, 1);

  // Buttons with their keys beneath.
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // The third column is only the caption under the button. The working keys are mapped in the
  // constructor by the same ids, so a changed key has to be changed in both places.
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{3, "断面登録", ""},      {4, "仕様確認", ""},  {2320, "描画確認", "F3"},
                 {2318, "前へ", "F5"},     {2319, "後へ", "F6"}, {2317, "計算", "F7"},
                 {1, "登録", "F12"},       {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(MakeButton(b.id, b.text, /*autoDefault=*/true), 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  // The section register, the specifications and the auxiliary entries are not offered.
  for (int id : {3, 4, 2534, 2535}) Button(id)->setEnabled(false);
  connect(Button(1), &QPushButton::clicked, this, &CDlgFootingRegister::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgFootingRegister::reject);
  connect(Button(2317), &QPushButton::clicked, this, &CDlgFootingRegister::OnCalc);
  connect(Button(2318), &QPushButton::clicked, this, &CDlgFootingRegister::OnPrev);
  connect(Button(2319), &QPushButton::clicked, this, &CDlgFootingRegister::OnNext);
  connect(Button(2320), &QPushButton::clicked, this, &CDlgFootingRegister::OnDrawCheck);
}

// ---- fields ----

void CDlgFootingRegister::GetRegistration(CSingleBaseRecord& record) const { record = m_Reg; }

// Makes the record the current one and shows it. The section is left alone, so Load has to fetch
// the one that belongs to the record afterwards.
void CDlgFootingRegister::SetRegistration(const CSingleBaseRecord& record) {
  m_Reg = record;
  m_editNumber->setText(NumberText(m_Reg.RcdNo));
  m_editFloor->setText(NumberText(m_Reg.Floor));
  m_editMark->setText(QString::fromStdString(m_Reg.Mark));
  m_editMultiple->setText(NumberText(m_Reg.Multiple));
  m_editPos->setText(QString::fromStdString(m_Reg.BaseInfo));
  m_editRange->setText(NumberText(m_Reg.Length));
  for (int k = 0; k < 8; ++k) m_boxEccentric[k]->setChecked(m_Reg.Anchor[k] != 0);
  ShowFloorName();
}

// Reads the fields into a copy and replaces m_Reg only when every number was accepted, so a
// rejected field leaves the registration as it was. The range is limited to 0 to 99999.
bool CDlgFootingRegister::StoreFields() {
  CSingleBaseRecord r = m_Reg;
  if (!ExchangeInt(m_editFloor, r.Floor) || !ExchangeInt(m_editMultiple, r.Multiple) ||
      !ExchangeInt(m_editRange, r.Length, 0, 99999)) {
    return false;
  }
  r.Mark = Text(m_editMark);
  r.BaseInfo = Text(m_editPos);
  for (int k = 0; k < 8; ++k) r.Anchor[k] = m_boxEccentric[k]->isChecked() ? 1 : 0;
  m_Reg = std::move(r);
  // The calculation holds its own strip length, which has to follow the entered range or a strip
  // footing would be calculated with the old one.
  m_calc->m_StripLength = m_Reg.Length;
  return true;
}

// The name is looked up only for a floor from 0 to 50 that the name list reaches. With three
// names, floor 2 shows the third and floor 3 shows a blank.
void CDlgFootingRegister::ShowFloorName() {
  const bool named = m_Reg.Floor >= 0 && m_Reg.Floor <= 50 &&
                     m_Reg.Floor < static_cast<int>(m_app.m_FloorNames.size());
  m_editFloorName->setText(named ? QString::fromStdString(m_app.m_FloorNames[m_Reg.Floor])
                                 : QString());
}

void CDlgFootingRegister::TellSectionUnreadable(const CDBException& e) const {
  // The blank section shown in its place is no missing section: told with table, file and why.
  rbui::Ui().MessageBox(
      SettingUnreadableInProject(kFootingSectionName, m_app.m_strProjectFolder, e, "[PartBase]"),
      rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

// Has to run after each change of section or outline, since the shape name and the enabled inputs
// are derived from them: a 2400 x 1200 rectangle enables the boxes a to d and disables the range.
void CDlgFootingRegister::ShowSectionStates() {
  const CPartBaseRecord& s = m_calc->m_Section;
  m_editShape->setText(QString::fromStdString(FootingShapeName(s.TypeIndex)));
  const CFootingRegisterStates states = FootingRegisterStates(s);
  m_editRange->setEnabled(states.Range);
  for (int k = 0; k < 8; ++k) m_boxEccentric[k]->setEnabled(states.Eccentric[k]);
}

CFootingPlan CDlgFootingRegister::Plan(int left, int top, int right, int bottom) const {
  CFootingPlanInput in;
  in.Left = left, in.Top = top, in.Right = right, in.Bottom = bottom;
  in.Section = &m_calc->m_Section;
  // The eccentric sides come from the stored registration, not from the boxes, so a click shows in
  // the plan only after StoreFields has run.
  in.Eccentric = m_Reg.Anchor;
  in.Layout = m_calc->m_Layout.get();
  in.BaseBars = m_bDrawBase;
  in.SkirtBars = m_bDrawSkirt;
  return FootingPlanPrimitives(in);
}

void CDlgFootingRegister::OnMarkLeft() {
  if (!StoreFields()) return;
  if (!m_Reg.Mark.empty() && m_Reg.Mark != m_Loaded.Mark) {
    rbui::CWaitCursor wait;
    try {
      LookUpSectionForMark(m_app.m_strProjectFolder, m_Reg.Mark, m_Reg.Floor, m_Reg.Length,
                           m_calc->m_Section);
    } catch (const CDBException& e) {
      // After a failed read the section is blanked, so that the plan does not show the previous
      // mark's section under the new mark.
      CCtrlDBPartBase().InitRecord(&m_calc->m_Section);
      TellSectionUnreadable(e);
    }
    m_editMark->setText(QString::fromStdString(m_Reg.Mark));
  }
  // A strip's outline depends on the entered range, so it is rebuilt after the lookup and before
  // the input states are derived from its vertices. Other shapes keep their outline.
  RebuildStripOutline(m_calc->m_Section, m_Reg.Length);
  ShowSectionStates();
  if (m_Reg.Mark.empty())
    rbui::Ui().WarningSound();
  else
    rbui::Ui().Beep();
  m_view->update();
}

void CDlgFootingRegister::OnFloorLeft() {
  if (!StoreFields()) return;
  ShowFloorName();
  m_view->update();
}

void CDlgFootingRegister::OnRangeLeft() {
  if (!StoreFields()) return;
  // For a strip 600 wide, a range of 3000 gives a 600 x 3000 outline with four sides, and a range
  // of 0 leaves no vertex, which disables the eccentric boxes again.
  RebuildStripOutline(m_calc->m_Section, m_Reg.Length);
  ShowSectionStates();
  m_view->update();
}

// A tick changes neither the section nor the layout, so storing and repainting are enough.
void CDlgFootingRegister::OnEccentricClicked() {
  if (!StoreFields()) return;
  m_view->update();
}

// The dialog base filters the application's events, so every focus change passes here once.
// The field's rule runs once the focus has settled: a rejected value then takes the focus back
// without starting another leave of the same field.
bool CDlgFootingRegister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == m_editMark || watched == m_editFloor || watched == m_editRange)) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving of the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // Focus lost while the dialog is hidden, as when it closes, must not start a lookup or a
    // message.
    if (moved && isVisible()) {
      // With the dialog as context object, Qt drops the pending call if the dialog is destroyed
      // first. The watched pointer is only compared, never dereferenced.
      QTimer::singleShot(0, this, [this, watched] {
        if (watched == m_editMark)
          OnMarkLeft();
        else if (watched == m_editFloor)
          OnFloorLeft();
        else
          OnRangeLeft();
      });
    }
  }
  // The event is passed on in every case; the rules above only observe it.
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- numbers ----

void CDlgFootingRegister::Load(std::int32_t number) {
  rbui::CWaitCursor wait;
  CSingleBaseRecord r;
  CCtrlDBSingleBase rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  // Reads the row afresh at each call. It serves the first read below and is also handed to
  // SameStored together with the record shown, so it captures folder and number by value and does
  // not depend on this call's variables.
  const std::function<bool(CSingleBaseRecord&)> load =
      [folder = m_app.m_strProjectFolder, number](CSingleBaseRecord& row) {
        CCtrlDBSingleBase stored;
        stored.m_strFolder = folder;
        return stored.LoadRecord(number, &row);
      };
  bool found = false;
  // Forgets a read failure of the number shown before, which would otherwise still count against
  // this one.
  m_unread.Clear();
  try {
    found = load(r);
  } catch (const CDBException& e) {
    m_unread.Tell(rbui::kUnreadRegistration, number, m_app.m_strProjectFolder, "[SingleBase]", e);
  }
  // One that cannot be read is refused from 登録, as a stored one.
  m_shown.Show(m_app.m_strProjectFolder, found || m_unread.Unread(), rbui::SameStored(load, r));
  // Taken both for a number without a row and after a failed read. InitRecord first removes
  // whatever the read left in r, so the number and the multiple of 1 have to be set after it.
  if (!found) {
    rs.InitRecord(&r);
    r.RcdNo = number;
    r.Multiple = 1;
  }
  SetRegistration(r);
  // The section always follows the registration: one without a mark shows none.
  try {
    LoadSectionForRegistration(m_app.m_strProjectFolder, m_Reg, m_calc->m_Section);
  } catch (const CDBException& e) {
    CCtrlDBPartBase().InitRecord(&m_calc->m_Section);
    TellSectionUnreadable(e);
  }
  // Load does not pass through StoreFields, so the calculation's strip length is set here as well.
  m_calc->m_StripLength = m_Reg.Length;
  ShowSectionStates();
  // Kept as the reference for OnMarkLeft, which looks up a section only for a mark that differs
  // from the loaded one.
  m_Loaded = m_Reg;
  m_view->update();
}

void CDlgFootingRegister::GoTo(std::int32_t number) {
  // The drawing flags survive a change of number, so without clearing the layout the bars of the
  // last footing would be drawn over the next section.
  CBarGeometry::ClearLayout(m_calc->m_Layout.get());
  Load(number);
  m_editFloor->setFocus();
}

// Stops at number 1. Load replaces the fields, so entries that were not registered are not carried
// over.
void CDlgFootingRegister::OnPrev() {
  if (m_Reg.RcdNo <= 1) return;
  rbui::Ui().Beep();
  GoTo(m_Reg.RcdNo - 1);
  rbui::Ui().Beep();
}

// Going past the last stored number shows a blank registration with a multiple of 1, ready to be
// entered as a new one.
void CDlgFootingRegister::OnNext() {
  rbui::Ui().Beep();
  GoTo(m_Reg.RcdNo + 1);
  rbui::Ui().Beep();
}

void CDlgFootingRegister::OnRegister() {
  // A registration that could not be read is refused before anything else, so the blank fields
  // shown in its place do not overwrite the stored row.
  if (m_unread.Refused() || !StoreFields()) return;
  {
    CSingleBaseRecord fields;
    GetRegistration(fields);
    // Checked before the question is asked, so the user is not asked to confirm values that would
    // then be refused.
    if (const std::string why = CheckFootingRegistration(fields, EFieldNames::Labels); !why.empty()) {
      rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
      return;
    }
  }
  if (rbui::Ui().MessageBox(kMsgFootingRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  CSingleBaseRecord record;
  GetRegistration(record);
  const std::optional<std::int32_t> saved = rbui::SaveRegistration(
      m_app.ProgramName(), "[SingleBase]", kMsgFootingSaveFailed,
      [&](std::int32_t number) {
        CCtrlDBSingleBase rs;
        rs.m_strFolder = m_app.m_strProjectFolder;
        // The number to write under is passed in and may differ from the one on screen, so it is
        // set on a copy and the row always carries the number it is saved under.
        CSingleBaseRecord numbered = record;
        numbered.RcdNo = number;
        return rs.SaveRecord(number, &numbered);
      },
      {m_app.m_strProjectFolder,
       [this](const std::shared_ptr<CDbConnection>& db) { return FootingLinesKeys(*db, *m_calc); },
       record.RcdNo, FootingLinesKey(record, *m_calc), m_shown.Tag(), m_shown.StillShown()});
  // Without a number nothing was saved; the dialog stays on this registration with its entries
  // intact.
  if (!saved) return;
  m_shown.Registered();
  record.RcdNo = *saved;
  m_Loaded = record;
  m_bSaved = true;
  // Registering does not close the dialog: after saving number 5 it shows number 6. The step uses
  // the number actually saved.
  GoTo(record.RcdNo + 1);
}

// ---- calculation ----

EFootingCalc CDlgFootingRegister::Calculate(CSingleBaseRecord reg) {
  // Emptied first, so that a calculation that fails cannot leave an earlier footing's lines to be
  // taken for its own.
  m_app.m_FabLines.clear();
  EFootingCalc result;
  {
    // The inner block ends the wait cursor before one of the message boxes below opens.
    rbui::CWaitCursor wait;
    result = m_calc->CalculateFooting(reg, m_app.m_FabLines);
  }
  if (result == EFootingCalc::DatabaseError)
    rbui::Ui().MessageBox(kMsgFootingCalcError, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  if (result == EFootingCalc::NoMethod)
    rbui::Ui().MessageBox(kMsgFootingNoMethod, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  if (result == EFootingCalc::TooManyBars)
    rbui::Ui().MessageBox(kMsgFootingTooManyBars, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  return result;
}

void CDlgFootingRegister::OnCalc() {
  if (!StoreFields()) return;
  rbui::Ui().Beep();
  if (!m_app.SettingsRead()) return;
  const EFootingCalc result = Calculate(m_Reg);
  // Refreshed before the result is judged, so the fields and the plan match the calculation's
  // section and layout after a failure too.
  ShowSectionStates();
  m_view->update();
  // Calculate has already told both of these, so no second message is shown and no check list
  // opens.
  if (result == EFootingCalc::NoMethod || result == EFootingCalc::DatabaseError) return;
  if (result == EFootingCalc::NoSection) {
    // A missing section is told, not shown as an empty check list.
    rbui::Ui().MessageBox(kMsgCalcNoSection, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  rbui::CDlgProcDataCheck check(ProcDataMastersOf(m_app, &m_app.m_Catalogue), m_app.m_FabLines,
                                m_app.m_strProjectFolder, this);
  check.SetForm({true, "属性情報"});
  // The key of this registration's lines is built with the same two functions that OnRegister
  // passes when saving, so the check list and saving identify stored lines alike.
  check.m_findStoredLines = StoredLinesFinder(
      [this](const std::shared_ptr<CDbConnection>& db) { return FootingLinesKeys(*db, *m_calc); },
      m_Reg.RcdNo, FootingLinesKey(m_Reg, *m_calc), m_shown.CheckListTag());
  m_runModal(check);
}

void CDlgFootingRegister::OnDrawCheck() {
  if (!StoreFields()) return;
  rbui::Ui().Beep();
  CDlgFootingDrawCheck flags(this);
  flags.SetFlags(m_bDrawBase, m_bDrawSkirt);
  // A cancelled choice leaves the flags, the layout and the drawing untouched.
  if (m_runModal(flags) != QDialog::Accepted) return;
  m_bDrawBase = flags.BaseBars();
  m_bDrawSkirt = flags.SkirtBars();
  // Calculated only for the drawing: the lines are not kept.
  Calculate(m_Reg);
  m_app.m_FabLines.clear();
  ShowSectionStates();
  m_view->update();
}

// The result comes from Saved() and not from exec(), because the dialog stays open after
// registering and is left by cancelling even when registrations were saved.
bool RunFootingRegister(CFootingApp& app, std::int32_t number, QWidget* parent) {
  CDlgFootingRegister dialog(app, number, parent);
  dialog.exec();
  return dialog.Saved();
}
