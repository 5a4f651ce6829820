#pragma once
// " 機 能 拡 張" of the wall list: the list's batch range, the hook added to dowels and the
// member kind given to the lines of a range of registrations (CWallExtForm). The dialog edits its
// own copy and stores it only after "登録しますか？" is answered Yes on "登　　録" (F12): the
// extension settings into the program, the range into the list's. "中断(ESC)" stores nothing.
// Which inputs are in force and what a choice clears are the plain rules of wallextrules.h.
#include "common/rebar/masterstore.h"
#include "common/ui/optionsdialog.h"
#include "members/wall/wallextrules.h"

inline constexpr char kMsgWallExtAsk[] = "登録しますか？";

class CDlgWallExtension : public rbui::COptionsDialog {
  Q_OBJECT

 public:
  // `ext` and `range` are written on 登録; the combo lists the store's member kinds.
  CDlgWallExtension(CWallExtSettings& ext, CWallBatchRange& range, const CMasterStore& masters,
                    QWidget* parent = nullptr);

  void accept() override;  // "登　　録", F12: asks first
  void reject() override;  // "中断(ESC)": beeps, stores nothing

  const CWallExtForm& Values() const { return m_values; }

 private:
  void WriteControls();
  void OnChoice();

  CWallExtSettings& m_ext;
  CWallBatchRange& m_range;
  CWallExtForm m_values;
};
