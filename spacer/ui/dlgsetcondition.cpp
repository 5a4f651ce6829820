/*
 * Builds the condition form from one table and writes it back through the same table. The
 * constructor fills each edit from the application's conditions through the entry's member
 * pointer; OnOK reads the edits into a local copy and replaces the application's set in a single
 * assignment after the question. One index ties table entry, edit and stored member together, so
 * the table's order is also the order on screen.
 */
#include "spacer/ui/dlgsetcondition.h"

#include <cstdint>
#include <string_view>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"

namespace {

using C = CSpacerConditions;
// Entries of one group must stand next to each other, because the constructor opens a new box
// whenever the group text changes. The label carries a rule too: OnOK demands at least 1 where it
// contains "ピッチ". The array size is fixed by the header's count, so dropping an entry without
// lowering that count leaves a last element with null texts and a null member pointer.
constexpr CSpacerConditionField kFields[kSpacerConditionFieldCount] = {
    {"基礎ベース", "コンクリートブロック　ピッチ", &C::m_nBaseBlockPitch},
    {"基礎ベース", "かぶり", &C::m_nBaseCover},
    {"基礎ベース", "Ｈ２００mm以上馬　ピッチ", &C::m_nBaseChairPitch},
    {"基礎ベース", "袴筋用　ピッチ", &C::m_nBaseSkirtPitch},
    {"基礎ベース", "かぶり", &C::m_nBaseSkirtCover},
    {"柱", "ポリドーナツ　ピッチ(横)", &C::m_nColumnDonutPitch},
    {"柱", "かぶり", &C::m_nColumnCover},
    {"柱", "ポリドーナツ縦段数区分ピッチ", &C::m_nColumnLevelPitch},
    {"柱", "下限", &C::m_nColumnLevelLower},
    {"柱", "基礎仕口梁成区分長(２段)", &C::m_nColumnJointDepth},
    {"梁", "レール筋用ピッチ", &C::m_nGirderRailPitch},
    {"梁", "かぶり", &C::m_nGirderCover},
    {"梁", "ポリドーナツ　ピッチ(横)", &C::m_nGirderDonutPitch},
    {"梁", "下二段筋用W型クロ　ピッチ", &C::m_nGirderWChairPitch},
    {"梁", "サイズ", &C::m_nGirderWChairSize},
    {"床版", "下筋パテント　ピッチ", &C::m_nSlabLowerPatentPitch},
    {"床版", "かぶり", &C::m_nSlabCover},
    {"床版", "上筋パテント　ピッチ", &C::m_nSlabUpperPatentPitch},
    {"床版", "耐圧Ｈ２００mm以上馬　ピッチ", &C::m_nSlabMatChairPitch},
    {"床版", "かぶり", &C::m_nSlabMatCover},
    {"床版", "CS元端部受けバー　ピッチ", &C::m_nSlabCsBarPitch},
    {"壁", "ポリドーナツ　ピッチ(横)", &C::m_nWallDonutPitch},
    {"壁", "かぶり", &C::m_nWallCover},
    {"壁", "ポリドーナツ縦段数区分ピッチ", &C::m_nWallLevelPitch},
    {"壁", "下限", &C::m_nWallLevelLower},
};

}  // namespace

const CSpacerConditionField* SpacerConditionFields() {
  return kFields;
}

CDlgSetCondition::CDlgSetCondition(CSpacerApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle("条件設定");
  auto* groups = new QGridLayout;
  QGroupBox* box = nullptr;
  QGridLayout* grid = nullptr;
  int boxes = 0;
  for (int i = 0; i < kSpacerConditionFieldCount; ++i) {
    const CSpacerConditionField& field = kFields[i];
    if (!box || box->title() != QString::fromUtf8(field.Group)) {
      box = new QGroupBox(QString::fromUtf8(field.Group));
      grid = new QGridLayout(box);
      // Boxes fill a grid three wide: the first three groups go to row 0, the fourth (index 3: 3 /
      // 3 = 1, 3 % 3 = 0) starts row 1.
      groups->addWidget(box, boxes / 3, boxes % 3);
      ++boxes;
    }
    m_edit[i] = new QLineEdit(QString::number(app.m_Conditions.*field.Member));
    m_edit[i]->setAlignment(Qt::AlignRight);
    m_edit[i]->setMaximumWidth(80);
    rbui::FitNumberField(*m_edit[i], 5);
    // Read once before adding, since the first widget placed raises the count and would push the
    // others onto further rows.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8(field.Label)), row, 0);
    grid->addWidget(m_edit[i], row, 1);
    grid->addWidget(new QLabel("mm"), row, 2);
  }
  m_checkWithPlate = new QCheckBox("ＰＬ付");
  // Although hidden, the box carries the stored flag through to OnOK, which writes it back as 0 or
  // 1.
  m_checkWithPlate->setChecked(app.m_Conditions.m_bGirderWithPlate != 0);
  m_checkWithPlate->setVisible(false);

  m_btnOK = new QPushButton("登　　録");
  m_btnCancel = new QPushButton("中　　断");
  // An auto-default button would be pressed by Enter, which here has to move the focus.
  for (QPushButton* b : {m_btnOK, m_btnCancel}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnOK);
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(m_checkWithPlate);
  layout->addLayout(buttons);

  SetEnterMovesFocus(true);
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgSetCondition::OnOK() {
  StampKeyTime();
  // Starts from the current set, so a return below leaves the application untouched and a member
  // without a field keeps its value.
  CSpacerConditions entered = m_app.m_Conditions;
  for (int i = 0; i < kSpacerConditionFieldCount; ++i) {
    // A pitch of 0 or less places no spacer at all (or a negative count): refused like the
    // section editors' pitches, with the field's own message.
    const bool pitch = std::string_view(kFields[i].Label).find("ピッチ") != std::string_view::npos;
    // With the lower limit 1 a pitch of 0 is refused, while a cover of 0 goes through the call
    // without limits.
    const bool read = pitch ? ExchangeInt(m_edit[i], entered.*kFields[i].Member, 1, INT32_MAX)
                            : ExchangeInt(m_edit[i], entered.*kFields[i].Member);
    if (!read) return;
  }
  entered.m_bGirderWithPlate = m_checkWithPlate->isChecked() ? 1 : 0;
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  m_app.m_Conditions = entered;
  rbui::Ui().Beep();
  accept();
}

void CDlgSetCondition::OnCancel() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  // Calls the base version by name: the overridden reject() leads back here and would ask without
  // end.
  QDialog::reject();
}

// Qt sends Escape and the window's close button through reject(), so both get the same question as
// the button.
void CDlgSetCondition::reject() { OnCancel(); }
