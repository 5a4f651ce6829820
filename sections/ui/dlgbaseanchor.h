#pragma once
// " ア ン カ ー 設 定" (IDD 132): the anchorage of a footing section: normal and eccentric
// anchorage and the skirt bars' extra length (each a multiple of d plus millimetres) and the
// hook at the anchor end. 登録 refuses what the editor's 登録 would refuse of them (a factor or
// a length out of range, CheckFootingSection), with the same message, the field named as the
// check names it ("定着 部分 倍数") and given the focus; what was typed stays in the fields.
#include "common/db/footingtables.h"
#include "sections/basebarentry.h"
#include "sections/ui/dlgbasesubdialog.h"

class QComboBox;

class CDlgBaseAnchor : public CDlgBaseSubDialog {
  Q_OBJECT

 public:
  // Shows the constructed values (20, 0, 20, 0, 15, 0, 無し) until SetValues.
  explicit CDlgBaseAnchor(QWidget* parent = nullptr);

  void SetValues(const CBaseAnchorValues& values);
  // The values as handed in, or as read from the fields after OK.
  const CBaseAnchorValues& Values() const { return m_values; }
  QComboBox* Hook() const { return m_hook; }

 protected:
  bool StoreFields() override;
  bool CheckFields() override;
  void Commit() override;

 private:
  void ShowValues();
  CBaseAnchorValues m_values;
  CBaseAnchorValues m_typed;  // as read from the fields at 登録
  QComboBox* m_hook;
};

// Behind the editor's アンカー (1004, F7): the anchorage on the section's seven values, copied
// back on OK (true). The editor's fields are neither read nor changed.
bool EditBaseAnchor(CPartBaseRecord& section, const BaseModalRunner& run, QWidget* parent);
