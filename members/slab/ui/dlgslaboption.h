#pragma once
// "拡張" of the slab list (COption): the calculation range, the top-bar joining, the
// classification and the upper/lower classification of the program's extension settings. The
// dialog edits its own copy and stores it only after "登録しますか？" is answered Yes on
// "登  録" (F12). "中  断" asks "中断しますか？" and, on Yes, closes storing nothing. Which inputs are in
// force and what a choice clears are the plain rules of slabextrules.h.
#include "common/rebar/masterstore.h"
#include "common/ui/optionsdialog.h"
#include "members/slab/slabextrules.h"

inline constexpr char kMsgSlabExtAsk[] = "登録しますか？";
inline constexpr char kMsgSlabExtCancelAsk[] = "中断しますか？";

class COption : public rbui::COptionsDialog {
  Q_OBJECT

 public:
  // `ext` is written on 登録; the combo lists the store's member kinds.
  COption(CSlabExtSettings& ext, const CMasterStore& masters, QWidget* parent = nullptr);

  void accept() override;  // "登  録", F12: asks first
  void reject() override;  // "中  断", ESC: asks first, stores nothing

  const CSlabExtSettings& Values() const { return m_values; }

 private:
  void WriteControls();
  void OnChoice();

  CSlabExtSettings& m_ext;
  CSlabExtSettings m_values;
};
