#pragma once
// " 壁 構 造 登 録 一 覧" of PanelLayout: the member programs' registration list on
// "[SingleWall]" in its wall form. Its copy asks the copy target and copies with the storey data
// of the target floors (CopyWallRegistrations over the program's section caches); its extension
// dialog is " 機 能 拡 張" (CDlgWallExtension) on the program's extension settings and batch
// range.
#include "members/common/ui/dlgmemberreglist.h"
#include "members/wall/wallapp.h"

class CDlgWallRegList : public CDlgMemberRegList {
  Q_OBJECT

 public:
  // `hooks.MakeExtension` and `hooks.CopyToFloors` are filled here.
  CDlgWallRegList(CWallApp& app, CMemberListHooks hooks, QWidget* parent = nullptr);
};
