#pragma once
// " 床 版 構 造 登 録 一 覧" of DeckLayout: the member programs' registration list on
// "[SingleSlab]" in its slab form. Its copy asks the copy target and changes only the floor of
// the copies (CopySlabRegistrations); its extension dialog is "拡張" (COption) on the program's
// extension settings, which also hold the batch's calculation range.
#include "common/ui/dlgprocdataedit.h"
#include "members/common/ui/dlgmemberreglist.h"
#include "members/slab/slabapp.h"

class CDlgSlabRegList : public CDlgMemberRegList {
  Q_OBJECT

 public:
  // `hooks.MakeExtension` and `hooks.CopyToFloors` are filled here.
  CDlgSlabRegList(CSlabApp& app, CMemberListHooks hooks, QWidget* parent = nullptr);
};

// The form of DeckLayout's fabrication-line dialogs: the member form, whose line editor also
// closes as cancelled on Ctrl+Shift+F4.
rbui::CProcDataForm SlabProcDataForm();
