#include "sections/ui/dlgbaseanchor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/rebar/membercheck.h"

namespace {

// The three "… d+ … mm" groups: title, the ids of the multiple and the millimetres.
struct CAnchorGroup {
  const char* title;
  int factor, extra;
};
constexpr CAnchorGroup kGroups[3] = {
    {"通常アンカー", 1006, 1007}, {"偏芯アンカー", 1009, 1010}, {"袴筋余長", 1012, 1013}};

}  // namespace

CDlgBaseAnchor::CDlgBaseAnchor(QWidget* parent)
    : CDlgBaseSubDialog(ECancelBeep::AfterYes, EOkBeep::AfterYes, parent) {
  setWindowTitle(QStringLiteral(" ア ン カ ー 設 定"));
  auto* layout = new QVBoxLayout(this);
  for (int k = 0; k < 3; ++k) {
    const CAnchorGroup& g = kGroups[k];
    auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(MakeEdit(g.factor, kFieldWidth));
    row->addWidget(new QLabel(QStringLiteral("d+"), box));
    row->addWidget(MakeEdit(g.extra, kFieldWidth));
    row->addWidget(new QLabel(QStringLiteral("mm"), box));
    row->addStretch();
    layout->addWidget(box);
    // Named as the section check names them: "定着 部分 倍数", "袴筋 端部 長さ".
    SetFieldLabel(Edit(g.factor), QString::fromStdString(FootingAnchorLabel(k, false)));
    SetFieldLabel(Edit(g.extra), QString::fromStdString(FootingAnchorLabel(k, true)));
  }
  auto* hookBox = new QGroupBox(QStringLiteral("アンカーの端部フック"), this);
  auto* hookRow = new QHBoxLayout(hookBox);
  m_hook = new QComboBox(hookBox);
  m_hook->setObjectName(QStringLiteral("combo1008"));
  for (const char* item : kAnchorHookItems) m_hook->addItem(QString::fromUtf8(item));
  RegisterControl(1008, m_hook);
  hookRow->addWidget(m_hook);
  hookRow->addStretch();
  layout->addWidget(hookBox);
  layout->addLayout(MakeOkCancelRow());
  ShowValues();
}

void CDlgBaseAnchor::SetValues(const CBaseAnchorValues& values) {
  m_values = values;
  ShowValues();
}

void CDlgBaseAnchor::ShowValues() {
  const std::int32_t values[3][2] = {{m_values.StdType0, m_values.StdType1},
                                     {m_values.PartialType0, m_values.PartialType1},
                                     {m_values.EdgeLength0, m_values.EdgeLength1}};
  for (int k = 0; k < 3; ++k) {
    Edit(kGroups[k].factor)->setText(QString::number(values[k][0]));
    Edit(kGroups[k].extra)->setText(QString::number(values[k][1]));
  }
  // A stored hook outside the list shows no item.
  const int hooks = static_cast<int>(std::size(kAnchorHookItems));
  m_hook->setCurrentIndex(m_values.HookIndex >= 0 && m_values.HookIndex < hooks
                              ? m_values.HookIndex
                              : -1);
}

bool CDlgBaseAnchor::StoreFields() {
  CBaseAnchorValues v = m_values;
  std::int32_t* values[3][2] = {{&v.StdType0, &v.StdType1},
                                {&v.PartialType0, &v.PartialType1},
                                {&v.EdgeLength0, &v.EdgeLength1}};
  for (int k = 0; k < 3; ++k)
    if (!ExchangeInt(Edit(kGroups[k].factor), *values[k][0]) ||
        !ExchangeInt(Edit(kGroups[k].extra), *values[k][1]))
      return false;
  // Without a chosen item the stored hook is kept.
  if (m_hook->currentIndex() >= 0) v.HookIndex = m_hook->currentIndex();
  m_typed = v;
  return true;
}

bool CDlgBaseAnchor::CheckFields() {
  // The values as the editor's 登録 checks them, in a section of their own.
  CPartBaseRecord section;
  m_typed.ToRecord(&section);
  return RefuseCheckedField(CheckSectionFields(section, InputFieldLabels()));
}

void CDlgBaseAnchor::Commit() { m_values = m_typed; }

bool EditBaseAnchor(CPartBaseRecord& section, const BaseModalRunner& run, QWidget* parent) {
  CDlgBaseAnchor dialog(parent);
  dialog.SetValues(CBaseAnchorValues::FromRecord(section));
  if (RunBaseModal(run, dialog) != QDialog::Accepted) return false;
  dialog.Values().ToRecord(&section);
  return true;
}
