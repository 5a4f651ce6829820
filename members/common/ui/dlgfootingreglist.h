#pragma once
// " 基 礎 構 造 登 録 一 覧" of FootingLayout: the member programs' registration list on
// "[SingleBase]", whose extension dialog is "拡張" in its footing form.
#include "members/common/calctargetsettings.h"
#include "members/common/ui/dlgmemberreglist.h"

class CDlgFootingRegList : public CDlgMemberRegList {
  Q_OBJECT

 public:
  // `settings` are the program's extension settings; `hooks.MakeExtension` is filled here.
  CDlgFootingRegList(CMemberApp& app, CCalcTargetSettings& settings, CMemberListHooks hooks,
                     QWidget* parent = nullptr);
};
