#pragma once
// "配 筋 設 定" (IDD 290): the bar setting of one side of a footing section for one bar kind
// (base bars from the editor, skirt bars from the skirt dialog): two settings of a diameter, a
// count or pitch and a start and end position. The entry's used flag follows DialogToEntry.
// 登録 refuses what the editor's 登録 would refuse of the entry (CheckFootingSection: a pitch
// below its bars' diameter, a count or position out of range), with the same message, the
// field named as the check names it ("ベース筋 Ｂ部 ＠") and given the focus; what was typed
// stays in the fields.

#include "common/db/footingtables.h"
#include "sections/basebarentry.h"
#include "sections/ui/dlgbasesubdialog.h"

class CDlgBaseBarArrangement : public CDlgBaseSubDialog {
  Q_OBJECT

 public:
  // The entry of side `side` (0..7) of detail group `group` (0, 1 base bars along and across
  // the side, 2, 3 skirt bars): the kind ("ベース筋", "袴筋") and the side ("Ａ部" .. "Ｈ部直交")
  // are shown.
  CDlgBaseBarArrangement(const CPartBaseDetailEntry& entry, int group, int side,
                         QWidget* parent = nullptr);

  // The entry as handed in, or as the fields made it after OK.
  const CPartBaseDetailEntry& Entry() const { return m_entry; }

 protected:
  bool StoreFields() override;
  bool CheckFields() override;
  void Commit() override;

 private:
  int m_group;
  int m_side;
  CPartBaseDetailEntry m_entry;
  CBaseBarFields m_fields;
};

// Behind a side button of the editor (groups 0 and 1) or of the skirt dialog (groups 2 and 3):
// the bar arrangement on `entry` with the group's kind and the side's name; `entry` is replaced
// on OK. True on OK. The button then shows the entry's used flag, also after a cancel.
bool EditBaseSideEntry(CPartBaseDetailEntry& entry, int group, int side,
                       const BaseModalRunner& run, QWidget* parent);
