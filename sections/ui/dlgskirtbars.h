#pragma once
// "袴 筋 個 別 設 定" (IDD 291): the skirt bars per side (groups 2 and 3 of a footing section),
// used when the section's skirt mode is 個別. A push-like button per side and direction shows
// whether the side has a setting and opens the bar arrangement on it; only the sides of the
// plan shape are offered. The changes reach the section only when this dialog ends with OK.
// 登録 refuses what the editor's 登録 would refuse of an offered side's setting (a pitch below
// its bars' diameter, a count or position out of range), also of one stored so and not opened
// here, with the editor's message naming the side's field ("袴筋 Ｂ部直交 ＠") and the side's
// button given the focus.
#include "common/db/footingtables.h"
#include "sections/ui/dlgbasesubdialog.h"

class CDlgSkirtBars : public CDlgBaseSubDialog {
  Q_OBJECT

 public:
  // `entries[0]` along sides a..h (group 2), `entries[1]` across them (group 3).
  CDlgSkirtBars(int typeIndex, const CPartBaseDetailEntry (&entries)[2][8],
                QWidget* parent = nullptr);

  // 2471 + side (group 2) and 2480 + side (group 3): the bar arrangement of that entry.
  void OnSideButton(int group, int side);

  const CPartBaseDetailEntry (&Entries() const)[2][8] { return m_entries; }
  // The side button of group 2 or 3.
  QPushButton* SideButton(int group, int side) const;

  // The bar arrangement dialogs are run through this; tests answer them.
  void SetModalRunner(BaseModalRunner run) { m_runModal = std::move(run); }

 protected:
  bool CheckFields() override;

 private:
  int m_typeIndex;  // the plan shape, whose sides are offered
  CPartBaseDetailEntry m_entries[2][8];
  BaseModalRunner m_runModal;
};

// Behind the editor's 個別配筋設定 (2502): the skirt dialog on the section's groups 2 and 3 for
// plan shape `typeIndex` (as last read from the editor's fields); all 16 entries are copied back
// on OK. `run` runs the skirt dialog and, inside it, its bar arrangements. True on OK.
bool EditSkirtBars(CPartBaseRecord& section, int typeIndex, const BaseModalRunner& run,
                   QWidget* parent);
