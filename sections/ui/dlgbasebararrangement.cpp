#include "sections/ui/dlgbasebararrangement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/rebar/membercheck.h"

namespace {

// The controls of one setting: read-only range change, start, end, diameter, count, pitch.
struct CSettingIds {
  int range, start, end, size, piece, pitch;
};
constexpr CSettingIds kSettings[2] = {{2515, 2516, 2517, 1001, 2314, 2524},
                                      {2520, 2521, 2522, 1002, 2315, 2502}};

}  // namespace

CDlgBaseBarArrangement::CDlgBaseBarArrangement(const CPartBaseDetailEntry& entry, int group,
                                               int side, QWidget* parent)
    : CDlgBaseSubDialog(ECancelBeep::BeforeAsking, EOkBeep::AfterYes, parent),
      m_group(group),
      m_side(side),
      m_entry(entry) {
  setWindowTitle(QStringLiteral("配 筋 設 定"));
  auto* layout = new QVBoxLayout(this);
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

  auto* head = new QGroupBox(QStringLiteral("配筋基準"), this);
  auto* headGrid = new QGridLayout(head);
  headGrid->addWidget(label("種別"), 0, 0);
  headGrid->addWidget(MakeEdit(2518, 120, EEdit::Shown), 0, 1);
  headGrid->addWidget(label("個所"), 0, 2);
  headGrid->addWidget(MakeEdit(2519, 120, EEdit::Shown), 0, 3);
  layout->addWidget(head);
  Edit(2518)->setText(QString::fromUtf8(group < 2 ? kBaseBarKind : kSkirtBarKind));
  Edit(2519)->setText(QString::fromStdString(BaseSideText(group, side)));

  static const char* const kTitles[2][2] = {{"範囲調整その１", "配筋設定その１"},
                                            {"範囲調整その２", "配筋設定その２"}};
  const std::int32_t start[2] = {entry.StartPos0, entry.StartPos1};
  const std::int32_t end[2] = {entry.EndPos0, entry.EndPos1};
  const std::int32_t size[2] = {entry.Size0, entry.Size1};
  const std::int32_t piece[2] = {entry.Piece0, entry.Piece1};
  const std::int32_t pitch[2] = {entry.Pitch0, entry.Pitch1};
  for (int k = 0; k < 2; ++k) {
    const CSettingIds& id = kSettings[k];
    auto* range = new QGroupBox(QString::fromUtf8(kTitles[k][0]), this);
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(label("範囲増減"), 0, 0);
    rangeGrid->addWidget(MakeEdit(id.range, kFieldWidth, EEdit::Shown), 0, 1);
    rangeGrid->addWidget(label("mm"), 0, 2);
    rangeGrid->addWidget(label("開始位置"), 1, 0);
    rangeGrid->addWidget(MakeEdit(id.start, kFieldWidth), 1, 1);
    rangeGrid->addWidget(label("終了位置"), 1, 2);
    rangeGrid->addWidget(MakeEdit(id.end, kFieldWidth), 1, 3);
    layout->addWidget(range);

    auto* bars = new QGroupBox(QString::fromUtf8(kTitles[k][1]), this);
    auto* barGrid = new QGridLayout(bars);
    barGrid->addWidget(label("Ｄ"), 0, 0);
    barGrid->addWidget(MakeEdit(id.size, 50), 0, 1);
    barGrid->addWidget(MakeEdit(id.piece, kFieldWidth), 0, 2);
    barGrid->addWidget(label("本 又は ＠"), 0, 3);
    barGrid->addWidget(MakeEdit(id.pitch, kFieldWidth), 0, 4);
    layout->addWidget(bars);

    // The range change is neither filled nor stored: it always shows 0.
    Edit(id.range)->setText(QStringLiteral("0"));
    Edit(id.start)->setText(QString::number(start[k]));
    Edit(id.end)->setText(QString::number(end[k]));
    Edit(id.size)->setText(QString::number(size[k]));
    Edit(id.piece)->setText(QString::number(piece[k]));
    Edit(id.pitch)->setText(QString::number(pitch[k]));
    // Named as the section check names them: "ベース筋 Ｂ部 ＠(2)".
    const std::string second = k == 1 ? "(2)" : "";
    const std::pair<int, const char*> signs[] = {
        {id.start, "開始位置"}, {id.end, "終了位置"}, {id.size, "Ｄ"}, {id.piece, "本"}, {id.pitch, "＠"}};
    for (const auto& [field, sign] : signs)
      SetFieldLabel(Edit(field),
                    QString::fromStdString(FootingDetailLabel(group, side, sign + second)));
  }
  layout->addWidget(label("通常は配筋設定その１のみの設定で十分です。"));
  layout->addLayout(MakeOkCancelRow());
}

bool CDlgBaseBarArrangement::StoreFields() {
  CBaseBarFields f;
  std::int32_t* numbers[2][3] = {{&f.Size0, &f.Piece0, &f.Pitch0},
                                 {&f.Size1, &f.Piece1, &f.Pitch1}};
  std::string* positions[2][2] = {{&f.StartPos0, &f.EndPos0}, {&f.StartPos1, &f.EndPos1}};
  for (int k = 0; k < 2; ++k) {
    const CSettingIds& id = kSettings[k];
    *positions[k][0] = Edit(id.start)->text().toStdString();
    *positions[k][1] = Edit(id.end)->text().toStdString();
    if (!ExchangeInt(Edit(id.size), *numbers[k][0], 0, kBaseBarMaxSize) ||
        !ExchangeInt(Edit(id.piece), *numbers[k][1], 0, kBaseBarMaxCount) ||
        !ExchangeInt(Edit(id.pitch), *numbers[k][2], 0, kBaseBarMaxCount))
      return false;
  }
  m_fields = f;
  return true;
}

bool CDlgBaseBarArrangement::CheckFields() {
  // The entry as the editor's 登録 checks it, in a section of its own: the check looks only at
  // this dialog's fields.
  CPartBaseRecord section;
  section.Details[m_group][m_side] = DialogToEntry(m_fields);
  // The dialog opens only on a side the section lays (skirt sides only with skirt bars set per
  // side): a shape of eight sides, skirt bars per side, lays every side as the check sees it.
  section.TypeIndex = 6;
  section.SkirtType = 1;
  return RefuseCheckedField(CheckSectionFields(section, InputFieldLabels()));
}

void CDlgBaseBarArrangement::Commit() { m_entry = DialogToEntry(m_fields); }

bool EditBaseSideEntry(CPartBaseDetailEntry& entry, int group, int side,
                       const BaseModalRunner& run, QWidget* parent) {
  CDlgBaseBarArrangement dialog(entry, group, side, parent);
  if (RunBaseModal(run, dialog) != QDialog::Accepted) return false;
  entry = dialog.Entry();
  return true;
}
