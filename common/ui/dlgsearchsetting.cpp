/*
 * Moves one CSearchCondition between m_condition and the dialog's controls. The constructor builds
 * the controls, fills m_condition according to EStart and ends with ShowCondition, which writes
 * the condition out to them. 登録 goes the other way: ReadControls reads the controls into a copy,
 * the copy is saved, and only a successful save puts it into m_condition and closes the dialog.
 * Combo positions serve as indexes into the floor table and m_parts, and m_unlisted runs beside
 * the kind combos for codes that have no item. ShowCondition and ReadControls must therefore treat
 * positions, blanks and m_unlisted in the same way.
 */
#include "common/ui/dlgsearchsetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/text.h"
#include "common/platform/timeofday.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "common/ui/qtext.h"
#include "common/ui/searchnumbers.h"

namespace rbtakeoff {
namespace {

using rbui::Q;

// A field `chars` characters wide. It takes whatever is typed, however long: a longer text is
// read whole at 登録 and taken or refused with its range, never cut to the width without a word
// ("000001000001" is 1000001, not 100000).
QLineEdit* SmallEdit(QWidget* parent, int chars, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  // Two spare digit widths and 8 pixels leave room for the frame: a field for 3 characters is five
  // digits and 8 pixels wide.
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 2) + 8);
  return e;
}

QLabel* KeyLabel(const char* text, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

// Only the number of floors is kept, for later resets, but the kinds are copied whole because
// ReadControls looks the chosen code up in m_parts.
CDlgSearchSetting::CDlgSearchSetting(const std::string& projectFolder, const CFloorTable& floors,
                                     const std::vector<CPartInfoEntry>& parts, EStart start,
                                     QWidget* parent)
    : CSuiteDialog(parent),
      m_projectFolder(projectFolder),
      m_floorCount(floors.Count),
      m_parts(parts) {
  setWindowTitle(QStringLiteral(" 検 索 設 定"));
  auto* layout = new QVBoxLayout(this);

  // Floors.
  auto* floorBox = new QGroupBox(QStringLiteral("階層の指定"), this);
  auto* floorRow = new QHBoxLayout(floorBox);
  m_floorStart = new QComboBox(floorBox);
  m_floorEnd = new QComboBox(floorBox);
  m_floorStart->setObjectName("floorStart");
  m_floorEnd->setObjectName("floorEnd");
  // Each floor gets an item, in table order, because the combo's position itself is stored as the
  // floor index: the item "02:..." is position 2 and gives index 2. Skipping or sorting items here
  // would select other floors.
  for (int i = 0; i < floors.Count; ++i) {
    const QString item = Q(rbtext::Format("%02d:%s", i, floors.FloorName[i].c_str()));
    m_floorStart->addItem(item);
    m_floorEnd->addItem(item);
  }
  m_floorEx = new QCheckBox(QStringLiteral("排他"), floorBox);
  m_floorEx->setObjectName("floorEx");
  floorRow->addWidget(m_floorStart);
  floorRow->addWidget(new QLabel(QStringLiteral("階～"), floorBox));
  floorRow->addWidget(m_floorEnd);
  floorRow->addWidget(new QLabel(QStringLiteral("階まで"), floorBox));
  floorRow->addWidget(m_floorEx);
  layout->addWidget(floorBox);

  // Member kinds.
  auto* partBox = new QGroupBox(QStringLiteral("部位の指定"), this);
  auto* partGrid = new QGridLayout(partBox);
  for (int n = 0; n < kSearchPartSlots; ++n) {
    m_part[n] = new QComboBox(partBox);
    m_part[n]->setObjectName(QStringLiteral("part%1").arg(n));
    // Same order as m_parts, so that a position in the combo is also the position of its code
    // there.
    for (const auto& p : parts) m_part[n]->addItem(Q(p.PartName));
    m_partClear[n] = new QPushButton(QStringLiteral("解除"), partBox);
    m_partClear[n]->setObjectName(QStringLiteral("partClear%1").arg(n));
    m_partEx[n] = new QCheckBox(QStringLiteral("排他"), partBox);
    m_partEx[n]->setObjectName(QStringLiteral("partEx%1").arg(n));
    partGrid->addWidget(m_part[n], n, 0);
    partGrid->addWidget(m_partClear[n], n, 1);
    partGrid->addWidget(m_partEx[n], n, 2);
    // Blanking the combo is not enough: with no item selected ReadControls falls back on
    // m_unlisted, and a code the master lacks would come back at 登録. Both are reset, and n is
    // captured by value because the loop variable is gone when the button is pressed.
    connect(m_partClear[n], &QPushButton::clicked, this, [this, n] {
      rbui::Ui().Beep();
      m_part[n]->setCurrentIndex(-1);
      m_unlisted[n] = -1;
    });
  }
  // Only this start creates m_sort. In the others it stays null, which SortOption and
  // SetSortOption test for.
  if (start == EStart::FabBook) {
    auto* partRow = new QHBoxLayout;
    partRow->addWidget(partBox, 1);
    m_sort = new QCheckBox(QStringLiteral("部位・階層順に\nソートする"), this);
    m_sort->setObjectName("check1078");
    partRow->addWidget(m_sort, 0, Qt::AlignTop);
    layout->addLayout(partRow);
  } else {
    layout->addWidget(partBox);
  }

  // Arbitrary codes, record numbers.
  auto* codeBox = new QGroupBox(QStringLiteral("任意コード"), this);
  auto* codeRow = new QHBoxLayout(codeBox);
  m_codeStart = SmallEdit(codeBox, 3, "codeStart");
  m_codeEnd = SmallEdit(codeBox, 3, "codeEnd");
  m_codeEx = new QCheckBox(QStringLiteral("排他"), codeBox);
  m_codeEx->setObjectName("codeEx");
  codeRow->addWidget(m_codeStart);
  codeRow->addWidget(new QLabel(QStringLiteral("～"), codeBox));
  codeRow->addWidget(m_codeEnd);
  codeRow->addWidget(m_codeEx);
  // The codes and the numbers side by side: stacked, they would make the dialog taller than a
  // small screen.
  auto* codeAndNumbers = new QHBoxLayout;
  codeAndNumbers->addWidget(codeBox);
  layout->addLayout(codeAndNumbers);

  auto* rcdBox = new QGroupBox(QStringLiteral("番号指定"), this);
  auto* rcdRow = new QHBoxLayout(rcdBox);
  // Any number a line can hold: ten digits, and a sign.
  m_rcdStart = SmallEdit(rcdBox, 11, "rcdStart");
  m_rcdEnd = SmallEdit(rcdBox, 11, "rcdEnd");
  rcdRow->addWidget(new QLabel(QStringLiteral("開始番号"), rcdBox));
  rcdRow->addWidget(m_rcdStart);
  rcdRow->addWidget(new QLabel(QStringLiteral("終了番号"), rcdBox));
  rcdRow->addWidget(m_rcdEnd);
  codeAndNumbers->addWidget(rcdBox);
  layout->addWidget(new QLabel(QStringLiteral("空白の設定は指定なしを意味します。"), this));

  // Date window.
  auto* dateBox = new QGroupBox(QStringLiteral("日付指定"), this);
  auto* dateGrid = new QGridLayout(dateBox);
  const char* startUnits[4] = {"年", "月", "日", "時～"};
  const char* endUnits[4] = {"年", "月", "日", "時迄"};
  const char* startNames[4] = {"yyStart", "mmStart", "ddStart", "hhStart"};
  const char* endNames[4] = {"yyEnd", "mmEnd", "ddEnd", "hhEnd"};
  // Field i takes grid column 2*i and its unit the column after it, so the hour (i = 3) lies in
  // columns 6 and 7. The start is row 0 and the end row 1.
  for (int i = 0; i < 4; ++i) {
    m_dateStart[i] = SmallEdit(dateBox, 2, startNames[i]);
    m_dateEnd[i] = SmallEdit(dateBox, 2, endNames[i]);
    dateGrid->addWidget(m_dateStart[i], 0, 2 * i);
    dateGrid->addWidget(new QLabel(QString::fromUtf8(startUnits[i]), dateBox), 0, 2 * i + 1);
    dateGrid->addWidget(m_dateEnd[i], 1, 2 * i);
    dateGrid->addWidget(new QLabel(QString::fromUtf8(endUnits[i]), dateBox), 1, 2 * i + 1);
  }
  layout->addWidget(dateBox);

  // Keys and buttons; "F 6" has no button.
  auto* keys = new QGroupBox(this);
  auto* keyGrid = new QGridLayout(keys);
  m_clearAll = new QPushButton(QStringLiteral("全解除"), keys);
  m_register = new QPushButton(QStringLiteral("登録"), keys);
  m_cancel = new QPushButton(QStringLiteral("中断"), keys);
  m_clearAll->setObjectName("clearAll");
  m_register->setObjectName("register");
  m_cancel->setObjectName("cancel");
  const char* labels[4] = {"F 5", "F 6", "F12", "ESC"};
  for (int i = 0; i < 4; ++i) keyGrid->addWidget(KeyLabel(labels[i], keys), 0, i);
  keyGrid->addWidget(m_clearAll, 1, 0);
  // Column 1 is left empty so that each button stands under the label of its own key.
  keyGrid->addWidget(m_register, 1, 2);
  keyGrid->addWidget(m_cancel, 1, 3);
  layout->addWidget(keys);

  connect(m_clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
  connect(m_register, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  MapKey(Qt::Key_F5, m_clearAll);
  MapKey(Qt::Key_F12, m_register);
  MapKey(Qt::Key_Escape, m_cancel);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);

  // The order matters: the defaults give a complete condition, today's date replaces part of it,
  // and what the load below writes wins over both.
  InitSearchCondition(&m_condition, m_floorCount);
  if (start != EStart::QuantityOutput) {
    const rbtime::LocalDateTime today = rbtime::LocalNow();
    // The year is held with two digits: 2031 is stored as 31. The start hour keeps its default.
    m_condition.DateYYStart = today.year % 100;
    m_condition.DateMMStart = today.month;
    m_condition.DateDDStart = today.day;
  }
  if (start != EStart::Takeoff && start != EStart::FabBook) {
    rbui::CWaitCursor wait;
    std::string fault;
    LoadProjectCondition(m_projectFolder, m_parts, &m_condition, &fault);
    KeepLoadFault(fault);  // told by the opener, and by 登録 again
  }
  ShowCondition();
  // Taller than a small screen: the dialog scrolls there.
  rbui::FitOnScreen(*this);
}

// Whatever was typed and not registered is overwritten, as ShowCondition sets every control of the
// condition, and m_unlisted with them.
void CDlgSearchSetting::SetCondition(const CSearchCondition& condition) {
  m_condition = condition;
  ShowCondition();
}

bool CDlgSearchSetting::SortOption() const { return m_sort != nullptr && m_sort->isChecked(); }

// Does nothing without the box, so OnClearAll can call it whatever the start was.
void CDlgSearchSetting::SetSortOption(bool sort) {
  if (m_sort) m_sort->setChecked(sort);
}

// Overwrites the controls from m_condition. The sort box is left alone because it is no part of
// the condition.
void CDlgSearchSetting::ShowCondition() {
  const CSearchCondition& c = m_condition;
  auto select = [](QComboBox* box, int index) {
    // An index outside the list shows blank instead of a wrong item: with 5 floors, index 7
    // becomes -1, and -1 is what ReadControls then reads.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
  };
  select(m_floorStart, c.FloorStartIdx);
  select(m_floorEnd, c.FloorEndIdx);
  m_floorEx->setChecked(c.FloorEx != 0);
  for (int n = 0; n < kSearchPartSlots; ++n) {
    int position = -1;
    // Stops at the first match, so if two entries had the same code the earlier one would be
    // selected.
    for (std::size_t i = 0; i < m_parts.size() && position < 0; ++i)
      if (m_parts[i].Code == c.PartCode[n]) position = static_cast<int>(i);
    select(m_part[n], position);
    // A kind the master lacks shows blank and stays chosen until the slot is cleared.
    m_unlisted[n] = position < 0 ? c.PartCode[n] : -1;
    m_partEx[n]->setChecked(c.PartIndexEx[n] != 0);
  }
  // The numbers are written as they are; the rule that -1 shows as blank applies only to the date
  // and code fields below.
  m_rcdStart->setText(QString::number(c.StartRcdNo));
  m_rcdEnd->setText(QString::number(c.EndRcdNo));
  auto two = [](QLineEdit* e, std::int32_t v) {
    // -1 means not given and shows as blank, which ReadOptional turns back into -1. A month 7
    // shows as "07".
    e->setText(v == -1 ? QString() : Q(rbtext::Format("%02d", v)));
  };
  // Both arrays must keep the order year, month, day, hour of m_dateStart and m_dateEnd.
  const std::int32_t start[4] = {c.DateYYStart, c.DateMMStart, c.DateDDStart, c.DateHHStart};
  const std::int32_t end[4] = {c.DateYYEnd, c.DateMMEnd, c.DateDDEnd, c.DateHHEnd};
  for (int i = 0; i < 4; ++i) {
    two(m_dateStart[i], start[i]);
    two(m_dateEnd[i], end[i]);
  }
  auto three = [](QLineEdit* e, std::int32_t v) {
    // Code 0 shows as "000" and is a given value, unlike the blank of -1.
    e->setText(v == -1 ? QString() : Q(rbtext::Format("%03d", v)));
  };
  three(m_codeStart, c.AnyCodeStart);
  three(m_codeEnd, c.AnyCodeEnd);
  m_codeEx->setChecked(c.AnyCodeEx != 0);
}

// Blanks alone count as an empty field. Anything else must pass ExchangeInt within
// minimum..maximum, and its refusal is handed on to the caller.
bool CDlgSearchSetting::ReadOptional(QLineEdit* field, std::int32_t minimum,
                                     std::int32_t maximum, std::int32_t& value) {
  if (field->text().trimmed().isEmpty()) {
    value = -1;  // blank: not given
    return true;
  }
  return ExchangeInt(field, value, minimum, maximum);
}

// Stops at the first refused field and leaves `c` partly filled, so the caller passes a copy and
// drops it on false.
bool CDlgSearchSetting::ReadControls(CSearchCondition& c) {
  c.FloorStartIdx = m_floorStart->currentIndex();
  c.FloorEndIdx = m_floorEnd->currentIndex();
  c.FloorEx = m_floorEx->isChecked() ? 1 : 0;
  for (int n = 0; n < kSearchPartSlots; ++n) {
    const int position = m_part[n]->currentIndex();
    // A selected item wins over m_unlisted. With none selected the remembered code is written
    // back: a stored kind 42 that the master lacks shows blank, yet is registered as 42 again
    // unless 解除 was pressed or another kind chosen.
    c.PartCode[n] = position >= 0 && position < static_cast<int>(m_parts.size())
                        ? m_parts[static_cast<std::size_t>(position)].Code
                        : m_unlisted[n];
    c.PartIndexEx[n] = m_partEx[n]->isChecked() ? 1 : 0;
  }
  // Date fields are held to real dates: a two-digit year, month 1..12, day 1..31, hour 0..23.
  std::int32_t* start[4] = {&c.DateYYStart, &c.DateMMStart, &c.DateDDStart, &c.DateHHStart};
  std::int32_t* end[4] = {&c.DateYYEnd, &c.DateMMEnd, &c.DateDDEnd, &c.DateHHEnd};
  for (int i = 0; i < 4; ++i) {
    const CDateFieldRange& r = kSearchDateRanges[i];
    if (!ReadOptional(m_dateStart[i], r.low, r.high, *start[i])) return false;
  }
  // A loop of its own, so that every start field is judged before the first end field.
  for (int i = 0; i < 4; ++i) {
    const CDateFieldRange& r = kSearchDateRanges[i];
    if (!ReadOptional(m_dateEnd[i], r.low, r.high, *end[i])) return false;
  }
  // The range fits the three digits shown: "000" gives 0, "999" is the highest taken, and a blank
  // gives -1.
  if (!ReadOptional(m_codeStart, 0, 999, c.AnyCodeStart)) return false;
  if (!ReadOptional(m_codeEnd, 0, 999, c.AnyCodeEnd)) return false;
  c.AnyCodeEx = m_codeEx->isChecked() ? 1 : 0;
  // The numbers as ReadSearchRcdFields reads them: the start is refused first.
  const CSearchRcdFields numbers =
      ReadSearchRcdFields(m_rcdStart->text().toStdString(), m_rcdEnd->text().toStdString());
  // When the start is refused the || skips the end, so only one field is reported. The numbers are
  // copied only after both have passed.
  if (!TakeFieldResult(m_rcdStart, numbers.StartResult) ||
      !TakeFieldResult(m_rcdEnd, numbers.EndResult))
    return false;
  c.StartRcdNo = numbers.Start;
  c.EndRcdNo = numbers.End;
  return true;
}

// Resets the dialog only; the stored row stays until 登録. Today's date is not put in again as it
// was on opening, and ShowCondition also renews m_unlisted from the fresh condition.
void CDlgSearchSetting::OnClearAll() {
  rbui::Ui().Beep();
  InitSearchCondition(&m_condition, m_floorCount);
  SetSortOption(false);
  ShowCondition();
}

void CDlgSearchSetting::OnRegister() {
  if (TellIfLoadFailed()) return;  // never over a row that could not be read
  // Working on a copy keeps m_condition, and so Condition(), unchanged when a field is refused,
  // the question is answered with no, or the save fails.
  CSearchCondition c = m_condition;
  if (!ReadControls(c)) return;
  // Asked after the fields have been read, so the user confirms only input that can be taken.
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  CCtrlDBSerachMode rs;
  rs.m_strFolder = m_projectFolder;
  bool saved = false;
  {
    // The block ends the wait cursor before the error message can appear.
    rbui::CWaitCursor wait;
    saved = rs.SaveCondition(&c, m_parts);
  }
  if (!saved) {
    // The condition was not stored: the dialog stays open so nothing typed is lost.
    rbui::Ui().MessageBox("検索条件を保存できませんでした！", rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // Set before accept(), so the opener finds the registered values in Condition() when the dialog
  // returns.
  m_condition = c;
  accept();
}

}  // namespace rbtakeoff
