#pragma once
// " ア ン カ ー 設 定" (IDD 132): the anchorage of a footing section: normal and eccentric
// anchorage and the skirt bars' extra length (each a multiple of d plus millimetres, without a
// range check) and the hook at the anchor end.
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

 private:
  void ShowValues();
  CBaseAnchorValues m_values;
  QComboBox* m_hook;
};

// Behind the editor's アンカー (1004, F7): the anchorage on the section's seven values, copied
// back on OK (true). The editor's fields are neither read nor changed.
bool EditBaseAnchor(CPartBaseRecord& section, const BaseModalRunner& run, QWidget* parent);
