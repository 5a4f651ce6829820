/*
 * Three modal editors each change their own copy of one record and share a frame that supplies the
 * buttons, the F12 and Escape keys and the closing questions. A constructor copies the entry into
 * a member and fills the fields from it. accept() calls the editor's StoreFields(), which reads
 * the fields into a temporary and assigns that to the member once the numbers have been taken. The
 * caller reads the member back after the dialog returned Accepted. The girder editor also finds a
 * mark's size when its field is left, and StoreFields() runs that look-up itself when it is still
 * outstanding.
 */
#include "members/column/ui/dlgcolumneditors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iostream>

#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/db/sectiontables.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/rounding.h"

namespace {

QString Number(std::int32_t v) { return QString::number(v); }


}  // namespace

// ---- shared frame ----

CColumnEditorBase::CColumnEditorBase(QWidget* parent) : rbui::CSuiteDialog(parent) {
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  // Both keys end in the virtual accept() and reject(), so they ask the same questions as the two
  // buttons.
  MapKey(Qt::Key_F12, [this] { accept(); });
  MapKey(Qt::Key_Escape, [this] { reject(); });
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// The button row is placed only in a QBoxLayout; the three editors pass their outer QVBoxLayout.
// The ids matter beyond the look: the girder editor's eventFilter() finds 登録 again as Button(1).
void CColumnEditorBase::AddButtons(QLayout* layout) {
  auto* row = new QHBoxLayout;
  QPushButton* ok = MakeButton(1, "登録 (F12)");
  QPushButton* cancel = MakeButton(2, "中断 (ESC)");
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &CColumnEditorBase::accept);
  connect(cancel, &QPushButton::clicked, this, &CColumnEditorBase::reject);
  if (auto* box = qobject_cast<QBoxLayout*>(layout)) box->addLayout(row);
}

// The fields are read before the question, so a refused field keeps the dialog open without
// asking. After a No the edited copy already holds the new values while the dialog stays open; the
// caller does not see them unless a later 登録 is confirmed.
void CColumnEditorBase::accept() {
  if (!StoreFields()) return;
  if (!rbui::AskYesNo(kMsgColumnRegisterAsk)) return;
  rbui::Ui().Beep();
  // The qualified call closes the dialog; a plain accept() would be dispatched back to this
  // override and ask again.
  rbui::CSuiteDialog::accept();
}

// No keeps the dialog open with the typed texts untouched. The fields are not read here, so a
// field with a bad number does not stop 中断.
void CColumnEditorBase::reject() {
  if (!rbui::AskYesNo(kMsgColumnCancelAsk)) return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

// ---- IDD 132 ----

CDlgColumnExtraEdit::CDlgColumnExtraEdit(const CChainAddEntry (&groups)[4], QWidget* parent)
    : CColumnEditorBase(parent) {
  setWindowTitle(QStringLiteral(" 増 打 設 定"));
  // Copied one by one because a C array cannot be assigned as a whole. From here on the dialog
  // works on m_groups and leaves the caller's array alone.
  for (int g = 0; g < 4; ++g) m_groups[g] = groups[g];
  auto* layout = new QVBoxLayout(this);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(new QLabel(QStringLiteral("X方向"), this));
  sizes->addWidget(MakeEdit(1015, kFieldWidth, EEdit::Shown));
  sizes->addWidget(new QLabel(QStringLiteral("Y方向"), this));
  sizes->addWidget(MakeEdit(1016, kFieldWidth, EEdit::Shown));
  layout->addLayout(sizes);
  Edit(1015)->setText(QStringLiteral("0"));
  Edit(1016)->setText(QStringLiteral("0"));
  // The row order is the index g used for m_groups, m_checks and m_edits. The ids do not follow
  // that order (the third group has 1023 to 1025, the fourth 1020 to 1022), so they are listed and
  // not computed.
  static const struct {
    const char* title;
    int check, width, range, height;
  } kGroups[4] = {{"X部その１", 1017, 1018, 1019, 1029},
                  {"X部その２", 1026, 1027, 1028, 1031},
                  {"Y部その１", 1023, 1024, 1025, 1032},
                  {"Y部その２", 1020, 1021, 1022, 1033}};
  for (int g = 0; g < 4; ++g) {
    auto* box = new QGroupBox(QString::fromUtf8(kGroups[g].title), this);
    auto* grid = new QGridLayout(box);
    m_checks[g] = new QCheckBox(box);
    m_checks[g]->setObjectName(QStringLiteral("check%1").arg(kGroups[g].check));
    RegisterControl(kGroups[g].check, m_checks[g]);
    grid->addWidget(m_checks[g], 0, 0);
    const int ids[3] = {kGroups[g].width, kGroups[g].range, kGroups[g].height};
    static const char* const kLabels[3] = {"出幅", "範囲", "高さ"};
    // Column 0 holds the check box and each length takes the next three columns for label, field
    // and unit. For 高さ, k = 2, these are columns 7, 8 and 9.
    for (int k = 0; k < 3; ++k) {
      m_edits[g][k] = MakeEdit(ids[k], kFieldWidth);
      grid->addWidget(new QLabel(QString::fromUtf8(kLabels[k]), box), 0, 1 + 3 * k);
      grid->addWidget(m_edits[g][k], 0, 2 + 3 * k);
      grid->addWidget(new QLabel(QStringLiteral("mm"), box), 0, 3 + 3 * k);
    }
    // Any non-zero Status ticks the box, but StoreFields() writes back 0 or 1, so a Status of 2 on
    // a ticked group comes back as 1.
    m_checks[g]->setChecked(m_groups[g].Status != 0);
    // The member names differ from the labels: Level is shown as 出幅 and Width as 範囲. StoreFields()
    // reads the fields in this same order, so the two places must change together.
    m_edits[g][0]->setText(Number(m_groups[g].Level));
    m_edits[g][1]->setText(Number(m_groups[g].Width));
    m_edits[g][2]->setText(Number(m_groups[g].Height));
    // clicked() comes from the user's action and not from setChecked(), so the states set above
    // need a separate UpdateStates() call. That call comes after the loop because it goes through
    // all four groups, whose pointers have no value before.
    connect(m_checks[g], &QCheckBox::clicked, this, [this] { UpdateStates(); });
    layout->addWidget(box);
  }
  auto* bars = new QPushButton(QStringLiteral("配筋設定"), this);
  bars->setObjectName(QStringLiteral("button1011"));
  bars->setEnabled(false);
  connect(bars, &QPushButton::clicked, this, [] { rbui::Ui().Beep(); });
  RegisterControl(1011, bars);
  layout->addWidget(bars);
  AddButtons(layout);
  UpdateStates();
}

// An unticked group's fields are disabled but keep their text, so ticking the box again brings the
// same numbers back. StoreFields() still passes them to ExchangeInt(), whatever the box says.
void CDlgColumnExtraEdit::UpdateStates() {
  for (int g = 0; g < 4; ++g)
    for (QLineEdit* e : m_edits[g]) e->setEnabled(m_checks[g]->isChecked());
}

// Collects into a local array first: when the third group is refused, the first two have not yet
// changed m_groups. Each length is limited to 0 to 999999, and the first refused field ends the
// reading.
bool CDlgColumnExtraEdit::StoreFields() {
  CChainAddEntry groups[4];
  for (int g = 0; g < 4; ++g) {
    groups[g].Status = m_checks[g]->isChecked() ? 1 : 0;
    if (!ExchangeInt(m_edits[g][0], groups[g].Level, 0, 999999) ||
        !ExchangeInt(m_edits[g][1], groups[g].Width, 0, 999999) ||
        !ExchangeInt(m_edits[g][2], groups[g].Height, 0, 999999))
      return false;
  }
  for (int g = 0; g < 4; ++g) m_groups[g] = groups[g];
  return true;
}

// ---- IDD 130 ----

CDlgColumnEntryEdit::CDlgColumnEntryEdit(const CSingleChainChainEntry& entry, int row,
                                         const std::string& floorName, QWidget* parent)
    : CColumnEditorBase(parent), m_entry(entry) {
  setWindowTitle(QStringLiteral(" 柱 登 録 編 集"));
  // Default runner for the extra-thickness editor; OnFloorRow() of the registration dialog
  // replaces it with its own.
  m_runModal = [](QDialog& d) { return d.exec(); };
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto addRow = [&](int r, const char* text, QWidget* w, const char* unit = "") {
    grid->addWidget(new QLabel(QString::fromUtf8(text), this), r, 0);
    grid->addWidget(w, r, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(unit), this), r, 2);
  };
  addRow(0, "番号", MakeEdit(1011, kFieldWidth, EEdit::Shown));
  addRow(1, "階層名称", MakeEdit(2530, kFieldWidth, EEdit::Shown));
  addRow(2, "階高", MakeEdit(1013, kFieldWidth), "mm");
  addRow(3, "柱符号", MakeEdit(2531, kFieldWidth));
  Edit(1011)->setText(Number(row));
  Edit(2530)->setText(QString::fromStdString(floorName));
  Edit(1013)->setText(Number(m_entry.ChainHeight));
  Edit(2531)->setText(QString::fromStdString(m_entry.ChainMark));
  SetMarkField(Edit(2531), kColumnMarkKind);

  // Builds one axis and returns its button group. The group ids 0, 1 and 2 are the very numbers
  // kept in ChainStdPos0 and ChainStdPos1, so the order of the texts is part of the stored
  // meaning: 0 is 中央, and 1 and 2 are the two sides, whose lengths go in lengthA and lengthB.
  auto radios = [&](const int (&ids)[3], const char* const (&texts)[3], int lengthA, int lengthB,
                    int value, std::int32_t a, std::int32_t b) {
    auto* box = new QGroupBox(QStringLiteral("振分基準"), this);
    auto* h = new QHBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
      radio->setObjectName(QStringLiteral("radio%1").arg(ids[i]));
      group->addButton(radio, i);
      h->addWidget(radio);
      RegisterControl(ids[i], radio);
    }
    // button() gives null for a stored value outside 0 to 2. No radio is then chosen, checkedId()
    // stays -1 and StoreFields() keeps the stored value.
    if (QAbstractButton* chosen = group->button(value)) chosen->setChecked(true);
    h->addWidget(MakeEdit(lengthA, kFieldWidth));
    h->addWidget(MakeEdit(lengthB, kFieldWidth));
    Edit(lengthA)->setText(Number(a));
    Edit(lengthB)->setText(Number(b));
    connect(group, &QButtonGroup::idClicked, this, [this] { UpdateStates(); });
    layout->addWidget(box);
    return group;
  };
  static const char* const kX[3] = {"中央", "左(X)", "右(X)"};
  static const char* const kY[3] = {"中央", "上(Y)", "下(Y)"};
  m_groupX = radios({1014, 1049, 1050}, kX, 1010, 1047, m_entry.ChainStdPos0, m_entry.ChainPosXY00,
                    m_entry.ChainPosXY01);
  m_groupY = radios({1015, 1051, 1052}, kY, 1016, 1048, m_entry.ChainStdPos1, m_entry.ChainPosXY10,
                    m_entry.ChainPosXY11);
  auto* shown = new QHBoxLayout;
  shown->addWidget(MakeEdit(1031, kFieldWidth, EEdit::Shown));
  shown->addWidget(MakeEdit(1032, kFieldWidth, EEdit::Shown));
  shown->addWidget(new QLabel(QStringLiteral("mm"), this));
  Edit(1031)->setText(QStringLiteral("0"));
  Edit(1032)->setText(QStringLiteral("0"));
  layout->addLayout(shown);
  auto* extra = new QPushButton(QStringLiteral("増打設定"), this);
  extra->setObjectName(QStringLiteral("button1012"));
  extra->setEnabled(false);
  RegisterControl(1012, extra);
  connect(extra, &QPushButton::clicked, this, &CDlgColumnEntryEdit::OnExtra);
  auto* centre = new QPushButton(QStringLiteral("振芯確認"), this);
  centre->setObjectName(QStringLiteral("button1017"));
  centre->setEnabled(false);
  RegisterControl(1017, centre);
  auto* more = new QHBoxLayout;
  more->addWidget(extra);
  more->addWidget(centre);
  layout->addLayout(more);
  AddButtons(layout);
  // Must come after both groups are built, since UpdateStates() reads m_groupX and m_groupY
  // together.
  UpdateStates();
}

// Id 1 opens the first length of its axis and id 2 the second; 中央 (0) and no choice (-1) leave
// both closed. With x = 2, field 1047 is open and 1010 is closed.
void CDlgColumnEntryEdit::UpdateStates() {
  const int x = m_groupX->checkedId(), y = m_groupY->checkedId();
  Edit(1010)->setEnabled(x == 1);
  Edit(1047)->setEnabled(x == 2);
  Edit(1016)->setEnabled(y == 1);
  Edit(1048)->setEnabled(y == 2);
}

// Accepted groups go straight into m_entry, but they reach the run only if this editor is accepted
// as well; 中断 here drops them too.
void CDlgColumnEntryEdit::OnExtra() {
  rbui::Ui().Beep();
  CDlgColumnExtraEdit extra(m_entry.Add, this);
  if (m_runModal(extra) != QDialog::Accepted) return;
  for (int g = 0; g < 4; ++g) m_entry.Add[g] = extra.Group(g);
}

bool CDlgColumnEntryEdit::StoreFields() {
  // Starting from m_entry carries along what has no field here, such as the Add groups. A refused
  // number leaves m_entry as it was.
  CSingleChainChainEntry e = m_entry;
  if (!ExchangeInt(Edit(1013), e.ChainHeight) || !ExchangeInt(Edit(1010), e.ChainPosXY00) ||
      !ExchangeInt(Edit(1047), e.ChainPosXY01) || !ExchangeInt(Edit(1016), e.ChainPosXY10) ||
      !ExchangeInt(Edit(1048), e.ChainPosXY11))
    return false;
  e.ChainMark = Edit(2531)->text().toStdString();
  // checkedId() is -1 while no radio is chosen, and that must not overwrite the stored position.
  if (m_groupX->checkedId() >= 0) e.ChainStdPos0 = m_groupX->checkedId();
  if (m_groupY->checkedId() >= 0) e.ChainStdPos1 = m_groupY->checkedId();
  m_entry = std::move(e);
  return true;
}

// ---- IDD 131 ----

CDlgColumnGirderEdit::CDlgColumnGirderEdit(const CSingleChainGirderEntry& entry, int row, int floor,
                                           std::string projectFolder, QWidget* parent)
    : CColumnEditorBase(parent), m_entry(entry), m_floor(floor), m_projectFolder(std::move(projectFolder)) {
  setWindowTitle(QStringLiteral(" 梁 相 関 位 置 登 録"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto addRow = [&](int r, const char* text, QWidget* w, const char* unit = "") {
    grid->addWidget(new QLabel(QString::fromUtf8(text), this), r, 0);
    grid->addWidget(w, r, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(unit), this), r, 2);
  };
  addRow(0, "基準", MakeEdit(1013, kFieldWidth, EEdit::Shown));
  addRow(1, "仕口部(梁)", MakeEdit(1014, kFieldWidth));
  // The note's line is kept whether it holds a note or not: the dialog does not change its size
  // when a mark is refused or mended.
  m_markNote = new rbui::CNoteLabel({}, this);
  m_markNote->setObjectName(QStringLiteral("note1014"));
  m_markNote->setStyleSheet(QStringLiteral("QLabel { color: rgb(192, 0, 0); }"));
  grid->addWidget(m_markNote, 2, 0, 1, 3);
  // 寸法 only shows the size: Tab passes it by, and after a click on it the keys typed there
  // beep (CSuiteDialog). The line under it says where it comes from.
  addRow(3, "寸法", MakeEdit(1016, kFieldWidth, EEdit::Shown), "mm");
  auto* sizeNote = new rbui::CNoteLabel(QString::fromUtf8(kMsgColumnGirderSizeSource), this);
  sizeNote->setObjectName(QStringLiteral("note1016"));
  grid->addWidget(sizeNote, 4, 0, 1, 3);
  addRow(5, "ﾚﾍﾞﾙ", MakeEdit(1015, kFieldWidth), "mm");
  // Two digits as in the girder list, so row 3 shows as 03. Girder rows count from 0, while the
  // floor editor is given numbers from 1.
  Edit(1013)->setText(QString::asprintf("%02d", row));
  Edit(1014)->setText(QString::fromStdString(m_entry.GirderMark));
  Edit(1016)->setText(Number(m_entry.GirderHeight));
  Edit(1015)->setText(Number(m_entry.GirderLevel));
  // The mark present at opening counts as looked up. Opening the editor and changing only the
  // level therefore reads no section and keeps the stored size.
  m_lookedUp = Edit(1014)->text();
  SetMarkField(Edit(1014), kGirderMarkKind);
  // The note names the mark as it was left; mending the mark takes it away.
  connect(Edit(1014), &QLineEdit::textEdited, m_markNote, [this] { m_markNote->SetNote({}); });
  AddButtons(layout);
}

// The look-up has to come first because it writes the mark and the size into m_entry. A mark
// refused before is looked up again here even when its text has not changed, since m_markKnown is
// still false.
bool CDlgColumnGirderEdit::StoreFields() {
  // A mark typed and not yet left (登録 by F12 from the field, or by a click on 登録) is looked
  // up as leaving it would; a mark no section has stops 登録 in the field, kept for correction.
  if ((Edit(1014)->text() != m_lookedUp || !m_markKnown) && !OnMarkLeft()) {
    Edit(1014)->setFocus();
    // With the whole mark selected, the next key typed replaces it.
    Edit(1014)->selectAll();
    return false;
  }
  // Copied after the look-up, so that it carries the size just found. If the level is then
  // refused, the dialog stays open.
  CSingleChainGirderEntry e = m_entry;
  if (!ExchangeInt(Edit(1015), e.GirderLevel)) return false;
  e.GirderMark = Edit(1014)->text().toStdString();
  m_entry = std::move(e);
  return true;
}

// Works on m_entry directly and not on a temporary, so StoreFields() finds mark and size in place.
// A mark "600" gives GirderHeight 600 without opening the database; a mark that is not a plain
// number takes SizeY[0] of its section.
bool CDlgColumnGirderEdit::OnMarkLeft() {
  // The level is taken by 登録; leaving the mark only finds the size.
  const QString typed = Edit(1014)->text();
  m_entry.GirderMark = typed.toStdString();
  const std::string mark = m_entry.GirderMark;
  // Starts as true because an empty mark and a mark of digits need no section to be accepted.
  bool found = true;
  std::string unreadable;
  if (mark.empty()) {
    m_entry.GirderHeight = 0;
  } else if (IsDigitString(mark)) {
    // toInt() gives 0 when the digits do not fit an int.
    m_entry.GirderHeight = Edit(1014)->text().toInt();
  } else {
    rbui::CWaitCursor wait;
    CCtrlDBPartGirder rs;
    rs.m_strFolder = m_projectFolder;
    CPartGirderRecord section;
    // Set before the read, so that an exception leaves the mark refused just as a missing section
    // does.
    found = false;
    try {
      found = rs.LoadSectionForSpan(mark, m_floor, section);
    } catch (const CDBException& e) {
      // Sections that cannot be read are named in the note as such, not as a missing section.
      unreadable =
          SettingUnreadableInProject(kColumnGirderSectionName, m_projectFolder, e, "[PartGirder]");
    }
    if (found) {
      m_entry.GirderHeight = section.SizeY[0];
    } else {
      m_entry.GirderHeight = 0;
      m_entry.GirderMark.clear();
    }
  }
  // The mark stays in its field as typed: a refused one to be mended (the entry holds no mark
  // for it), named in the note.
  if (found)
    m_markNote->SetNote({});
  else
    m_markNote->SetNote(QString::fromStdString(
        unreadable.empty() ? rbtext::Format(kMsgColumnGirderNoSection, mark.c_str())
                           : unreadable));
  Edit(1016)->setText(Number(m_entry.GirderHeight));
  // Noted for a refused mark as well: leaving the field again without a change then does not
  // repeat the look-up, while m_markKnown still makes 登録 stop on it.
  m_lookedUp = typed;
  m_markKnown = found;
  return found;
}

QString CDlgColumnGirderEdit::MarkNote() const { return m_markNote->Note(); }

bool CDlgColumnGirderEdit::eventFilter(QObject* watched, QEvent* event) {
  // The dialog watches the whole application (see CSuiteDialog), so the field's events come
  // here.
  if (event->type() == QEvent::FocusOut && watched == Edit(1014)) {
    // Switching to another window or opening a popup also takes the focus away, but the user has
    // not finished with the mark then.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // A click on 登録 leaves the look-up to 登録 itself, which stops on a refused mark.
    const bool toRegister = QApplication::focusWidget() == Button(1);
    // A mark is looked up once for what was typed: leaving it again changes nothing.
    const bool typed = Edit(1014)->text() != m_lookedUp;
    // m_bInLeave keeps a further focus change during the look-up from starting a second one, and
    // isVisible() skips the focus loss of a dialog that is not on screen. The event is passed on
    // to the base class in either case.
    if (moved && typed && !toRegister && !m_bInLeave && isVisible()) {
      m_bInLeave = true;
      OnMarkLeft();
      m_bInLeave = false;
    }
  }
  return CColumnEditorBase::eventFilter(watched, event);
}
