#pragma once
// " 梁 構 造 登 録 一 覧": the main window of the girder program. It lists every girder run of
// the project and creates, edits, copies, moves, deletes, prints and calculates them, and opens
// the extended options. Closing it ends the program. Every operation reads the tables afresh and
// ends by refilling the list, so the list always mirrors "[SingleGirder]".
#include "common/db/projectheader.h"
#include "common/ui/reglistdialog.h"
#include "members/beam/girderapp.h"

class CDlgGirderRegList : public rbui::CRegListDialog {
  Q_OBJECT

 public:
  // Reads the project header for the printed list. The context must outlive the window.
  explicit CDlgGirderRegList(CGirderApp& app, QWidget* parent = nullptr);

  void OnNew();         // 1001 "新規登録", F3
  void OnEdit();        // 1005 "登録編集", F5, double-click
  void OnCopy();        // 1006 "複写", F6
  void OnBatchCalc();   // 1007 "一括計算", F7
  void OnDelete();      // 1002 "削除", F8
  void OnMove();        // 1009 "移動", F9
  void OnPrintList();   // 1003 "一覧印刷", F11
  void OnExtOptions();  // 1008 "拡張機能"
  // Shows the batch's range under the list while the extension options limit it.
  void ShowBatchRange();
  void OnCheck();       // 1004 "登録検査": disabled
  void FillList() override;

 private:
  // The girder run editor on a number, a child of this window.
  RegisterRunner OpenRegister();

  CGirderApp& m_app;
  CInformationRecord m_Info;
};

// Shows the registration list of the loaded context modally; returns the program's exit status.
int RunGirderRegList(CGirderApp& app);
