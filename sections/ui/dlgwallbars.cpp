/*
 * Provides two small dialogs for the bars of a wall section, one for the top bars and one for the
 * additional opening bars, on a shared base. Each works on its own copy of the wall record: the
 * constructor fills the fields from it, and Collect reads them back and checks them. The base's
 * OnRegister closes the dialog as accepted only when Collect succeeds. The caller then uses
 * GetValues to take over just the bars that dialog edits.
 */
#include "sections/ui/dlgwallbars.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/singlelayer.h"
#include "sections/wallsection.h"

namespace {

// The top-bar groups in the order the dialog shows them: the record's group and the control
// numbers of diameter, pitch, range and fixed length.
struct CTopRow {
  // The group counts from 0 to 3 separately for vertical and horizontal bars, so the flag and the
  // group together pick the record entry.
  const char* face;
  const char* place;
  bool vertical;
  int group;
  int ids[4];
};
// For example, the row with 1041 is horizontal, group 2: its diameter, pitch, range and fixed
// length are TopHorizon[2][0] to [3], and the pitch is typed in 1043.
const CTopRow kTopRows[] = {
    {"外", "トップ（下）", true, 0, {1017, 1019, 1055, 1069}},
    {"外", "トップ（上）", true, 1, {1020, 1022, 1092, 1071}},
    {"内", "トップ（下）", true, 2, {1023, 1031, 1056, 1070}},
    {"内", "トップ（上）", true, 3, {1032, 1034, 1058, 1072}},
    {"外", "トップ（端）", false, 0, {1035, 1037, 1062, 1073}},
    {"外", "トップ（中）", false, 1, {1038, 1040, 1064, 1075}},
    {"内", "トップ（端）", false, 2, {1041, 1043, 1063, 1074}},
    {"内", "トップ（中）", false, 3, {1044, 1046, 1065, 1076}},
};

// The opening-bar rows: kind and the control numbers of diameter and count, "未満" then "以上".
struct CForceRow {
  const char* label;
  int kind;
  int ids[2][2];
};
// Some numbers, such as 1046, also occur in the top-bar table. They do not clash because each
// table serves a dialog of its own.
const CForceRow kForceRows[] = {
    {"縦補強", 0, {{1046, 1049}, {1054, 1077}}},
    {"横補強", 1, {{1047, 1050}, {1067, 1078}}},
    {"斜補強", 2, {{1048, 1051}, {1068, 1079}}},
};

constexpr int kFieldWidth = 70;  // pixels

QLabel* Label(QWidget* parent, const char* text) {
  return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

// Holds the key setup both dialogs share. F12 is not mapped here; each derived constructor maps it
// after creating its buttons.
CWallBarsDialog::CWallBarsDialog(QWidget* parent) : rbui::CSuiteDialog(parent) {
  SetEnterMovesFocus(true);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_Escape, [this] { reject(); });
}

// Collect belongs to the derived dialog and has to leave its record unchanged when it returns
// false; the dialog then stays open without a beep.
void CWallBarsDialog::OnRegister() {
  if (!Collect()) return;
  rbui::Ui().Beep();
  QDialog::accept();
}

void CWallBarsDialog::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- top bars ----

CDlgWallTopRebars::CDlgWallTopRebars(const CPartWallRecord& record, QWidget* parent)
    : CWallBarsDialog(parent), m_record(record) {
  setWindowTitle(QStringLiteral("トップ筋設定"));
  // A single wall lays no inner top bars: their rows show 0, closed, and give 0 back.
  ClearSingleWallFields(m_record);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  int column = 2;
  for (const char* title : {"径", "ピッチ", "範囲", "固定(mm)"})
    grid->addWidget(Label(this, title), 0, column++, Qt::AlignCenter);
  int row = 1;
  for (const CTopRow& r : kTopRows) {
    // Group 0 is the first row of each direction, so the heading appears once above its four rows.
    if (r.group == 0) grid->addWidget(Label(this, r.vertical ? "縦筋" : "横筋"), row, 0);
    grid->addWidget(Label(this, (std::string(r.face) + " " + r.place).c_str()), row, 1);
    // Points at the four values of one group: 0 diameter, 1 pitch, 2 range, 3 fixed length. The
    // single-wall clearing above must come first, as the fields are filled from here.
    const std::int32_t* values = r.vertical ? m_record.TopVertical[r.group]
                                            : m_record.TopHorizon[r.group];
    grid->addWidget(MakeEdit(r.ids[0], kFieldWidth), row, 2);
    grid->addWidget(MakeEdit(r.ids[1], kFieldWidth), row, 3);
    auto* range = new QComboBox(this);
    range->setObjectName(QStringLiteral("combo%1").arg(r.ids[2]));
    for (int i = 0; i < kWallAnchorCount; ++i)
      range->addItem(QString::fromStdString(WallAnchorWord(i)));
    // Registered by number so that Range() can find the list again in Collect. The position of an
    // entry is the stored range value.
    RegisterControl(r.ids[2], range);
    grid->addWidget(range, row, 4);
    grid->addWidget(MakeEdit(r.ids[3], kFieldWidth), row, 5);
    Edit(r.ids[0])->setText(QString::number(values[0]));
    Edit(r.ids[1])->setText(QString::number(values[1]));
    // A stored range outside the list shows no selection and is kept.
    range->setCurrentIndex(values[2] >= 0 && values[2] < kWallAnchorCount ? values[2] : -1);
    Edit(r.ids[3])->setText(QString::number(values[3]));
    // Closes the inner rows, groups 2 and 3, of a wall without a second layer. The range gets no
    // selection, so Collect leaves its value as the clearing at the start set it.
    if (IsInnerWallTopGroup(r.group) && !LaysSecondLayer(m_record.SW)) {
      for (int k : {0, 1, 3}) Edit(r.ids[k])->setEnabled(false);
      range->setCurrentIndex(-1);
      range->setEnabled(false);
    }
    // Named as the section check names them: "トップ筋 縦筋 外 トップ（下） ピッチ".
    for (const auto& [k, value] : {std::pair{0, "径"}, std::pair{1, "ピッチ"}, std::pair{3, "固定"}})
      SetFieldLabel(Edit(r.ids[k]),
                    QString::fromStdString(WallTopBarLabel(r.vertical, r.group, value)));
    ++row;
  }
  layout->addWidget(Label(this, "※トップ筋の配筋は縦横筋とは独立してピッチを指定してください。"));
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  buttons->addWidget(MakeButton(1057, "登録"));
  buttons->addWidget(MakeButton(2, "中断"));
  connect(Button(1057), &QPushButton::clicked, this, &CDlgWallTopRebars::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgWallTopRebars::reject);
  MapKey(Qt::Key_F12, [this] { OnRegister(); });
  Edit(kTopRows[0].ids[0])->setFocus();
}

QComboBox* CDlgWallTopRebars::Range(int id) const {
  return qobject_cast<QComboBox*>(Control(id));
}

// Reads into a copy, so a refused field leaves m_record as it was. The check runs on the whole
// wall record as it was handed to the dialog, with the new top bars in it.
bool CDlgWallTopRebars::Collect() {
  CPartWallRecord r = m_record;
  for (const CTopRow& row : kTopRows) {
    std::int32_t* values = row.vertical ? r.TopVertical[row.group] : r.TopHorizon[row.group];
    if (!ExchangeInt(Edit(row.ids[0]), values[0]) || !ExchangeInt(Edit(row.ids[1]), values[1]) ||
        !ExchangeInt(Edit(row.ids[3]), values[3]))
      return false;
    // An index of -1 means no selection, and the value already in the record stays. A range of 9
    // in a list of four, for instance, would come back as 9.
    if (Range(row.ids[2])->currentIndex() >= 0) values[2] = Range(row.ids[2])->currentIndex();
  }
  // What the editor's 登録 would refuse of the top bars is refused here.
  if (!RefuseCheckedField(CheckSectionFields(r, InputFieldLabels()))) return false;
  m_record = r;
  return true;
}

// Copies the four groups of both directions and nothing else, so other values the caller's record
// holds are not overwritten.
void CDlgWallTopRebars::GetValues(CPartWallRecord& record) const {
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) {
      record.TopHorizon[i][k] = m_record.TopHorizon[i][k];
      record.TopVertical[i][k] = m_record.TopVertical[i][k];
    }
}

// ---- additional opening bars ----

CDlgWallExtraBars::CDlgWallExtraBars(const CPartWallRecord& record, const std::string& splitText,
                                     int split, QWidget* parent)
    : CWallBarsDialog(parent), m_record(record), m_split(split) {
  setWindowTitle(QStringLiteral("追加補強筋"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto* splitField = MakeEdit(1018, kFieldWidth);
  splitField->setText(QString::fromStdString(splitText));
  rbui::ShowReadOnly(splitField);
  grid->addWidget(splitField, 0, 0);
  grid->addWidget(Label(this, "未満"), 0, 1, 1, 2, Qt::AlignCenter);
  grid->addWidget(Label(this, "以上"), 0, 3, 1, 2, Qt::AlignCenter);
  int row = 1;
  for (const CForceRow& r : kForceRows) {
    grid->addWidget(Label(this, r.label), row, 0);
    for (int range = 0; range < 2; ++range) {
      const auto& item = m_record.Force[WallForceItem(1, r.kind, range)];
      for (int k = 0; k < 2; ++k) {
        QLineEdit* edit = MakeEdit(r.ids[range][k], kFieldWidth);
        edit->setText(QString::number(item[k]));
        // The "以上" column opens only when there is a split. With split 0 the "未満" fields alone can
        // be edited, while the closed ones still show their stored values.
        edit->setEnabled(range == 0 || split != 0);
        // Named as the section check names it: "追加補強筋 縦補強 未満 径".
        SetFieldLabel(edit, QString::fromStdString(
                                WallForceBarLabel(1, r.kind, range, k == 0 ? "径" : "本数")));
        // Each range takes two columns, diameter then count: "未満" uses 1 and 2, "以上" uses 3 and 4,
        // matching the headings.
        grid->addWidget(edit, row, 1 + range * 2 + k);
      }
    }
    ++row;
  }
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  buttons->addWidget(MakeButton(1, "登録"));
  buttons->addWidget(MakeButton(2, "中断"));
  connect(Button(1), &QPushButton::clicked, this, &CDlgWallExtraBars::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgWallExtraBars::reject);
  MapKey(Qt::Key_F12, [this] { OnRegister(); });
  Edit(kForceRows[0].ids[0][0])->setFocus();
}

bool CDlgWallExtraBars::Collect() {
  CPartWallRecord r = m_record;
  // Puts in the split the dialog was opened with, which may differ from the one in the record
  // passed along. It must be set before the check, so that the bars are judged with that split.
  // GetValues does not hand it back.
  r.ForceTypeIndex = m_split;
  for (const CForceRow& row : kForceRows)
    for (int range = 0; range < 2; ++range)
      for (int k = 0; k < 2; ++k)
        if (!ExchangeInt(Edit(row.ids[range][k]), r.Force[WallForceItem(1, row.kind, range)][k]))
          return false;
  // What the editor's 登録 would refuse of the additional bars is refused here.
  if (!RefuseCheckedField(CheckSectionFields(r, InputFieldLabels()))) return false;
  m_record = r;
  return true;
}

// Relies on WallForceItem numbering the additional bars without gaps from kind 0 "未満" to kind 2
// "以上". The opening bars outside that stretch are left alone in the caller's record.
void CDlgWallExtraBars::GetValues(CPartWallRecord& record) const {
  for (int i = WallForceItem(1, 0, 0); i <= WallForceItem(1, 2, 1); ++i)
    for (int k = 0; k < 2; ++k) record.Force[i][k] = m_record.Force[i][k];
}
