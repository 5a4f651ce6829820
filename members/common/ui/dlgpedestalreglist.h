#pragma once
// "基礎柱構造登録一覧" of PierLayout: the member programs' registration list on
// "[SingleBaseChain]", whose extension dialog is "拡張機能" in its footing-column form.
#include "members/common/calctargetsettings.h"
#include "members/common/ui/dlgmemberreglist.h"

class CDlgPedestalRegList : public CDlgMemberRegList {
  Q_OBJECT

 public:
  // `settings` are the program's extension settings; `hooks.MakeExtension` is filled here.
  CDlgPedestalRegList(CMemberApp& app, CCalcTargetSettings& settings, CMemberListHooks hooks,
                      QWidget* parent = nullptr);
};
