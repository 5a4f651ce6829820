#pragma once
// The registration list of the column, footing, footing-column, wall and slab programs, their main
// window: every registration of the program's structure table with new, edit, copy, delete, the
// extension settings, the batch calculation and the printed list. The lists differ only in the
// table of CMemberListForm (caption, columns, print layout, keys, the copy-target question, the
// About entry); the registration editor, the batch, the extension dialog and a copy to other
// floors are the program's and reach the list as hooks. Closing the list ends the program.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "common/db/projectheader.h"
#include "common/print/listprintlayout.h"
#include "common/ui/reglistdialog.h"
#include "members/common/memberapp.h"
#include "members/common/memberreglist.h"

// What F12 does on a list.
enum class EMemberListF12 { Nothing, CloseQuietly, Accept };

// The differences between the three lists.
struct CMemberListForm {
  EMemberList Kind;
  const char* Caption;
  int ExtensionId;          // 1008 "拡張機能", 1009 or 1041 "拡張"
  const char* ExtensionText;
  const char* BatchTitle;   // title line of the batch's popup
  bool RefillAlways;        // refill after new and edit even when nothing was saved
  bool StampBeforeAction;   // the key time is taken before the command runs (else after)
  std::set<int> EnterPress; // buttons Enter presses instead of moving the focus
  EMemberListF12 F12;
  bool CheckAsks;           // "登録検査" asks "検査しますか？" (and does nothing with the answer)
  std::vector<rbui::CListColumn> Columns;
  CListPrintSpec Print;     // title = the document name
  // A copy first asks where to ("複写指定", accepted without a question unless the program
  // gives one, CMemberListHooks::CopyQuestion), with the box "階高を修正しない" when
  // KeepHeightBox; the program's CopyToFloors copies.
  bool AskCopyTarget = false;
  bool KeepHeightBox = false;
  // One more short beep once a delete is done.
  bool BeepAfterDelete = false;
  // The window menu's About entry (its text, the About box's caption and line); none when null.
  const char* AboutEntry = nullptr;
  const char* AboutCaption = nullptr;
  const char* AboutText = nullptr;
};
const CMemberListForm& MemberListForm(EMemberList kind);

// What the program gives its list.
struct CMemberListHooks {
  // Opens the registration editor on a number; true when it saved a registration. Empty: the
  // program has no editor yet, and new and edit open nothing.
  rbui::CRegListDialog::RegisterRunner OpenRegister;
  // The batch calculation with its question and closing message. Empty: the batch runs over no
  // registration (the program calculates nothing yet).
  std::function<void()> RunBatch;
  // Makes the extension dialog; the list runs it modally.
  std::function<std::unique_ptr<QDialog>(QWidget* parent)> MakeExtension;
  // The copy of lists whose form asks the copy target: the numbers in list order, the target
  // and "階高を修正しない".
  std::function<CMemberCopyResult(const std::vector<std::int32_t>& numbers,
                                  const CCopyTarget& target, bool keepHeight)>
      CopyToFloors;
  // The question the copy-target dialog's "実行" asks for the numbers and the target chosen.
  // Empty: the dialog accepts without a question.
  std::function<std::string(const std::vector<std::int32_t>& numbers, const CCopyTarget& target)>
      CopyQuestion;
};

class CDlgMemberRegList : public rbui::CRegListDialog {
  Q_OBJECT

 public:
  // Reads the project header for the printed list. The program object must outlive the window.
  CDlgMemberRegList(CMemberApp& app, EMemberList kind, CMemberListHooks hooks,
                    QWidget* parent = nullptr);

  void OnNew();        // 1001 "新規登録", F3
  void OnEdit();       // 1005 "登録編集", F5, double-click
  void OnCopy();       // 1006 "複写", F6
  void OnBatchCalc();  // 1007 "一括計算", F7
  // Shows the batch's range under the list while the extension settings limit it.
  void ShowBatchRange();
  void OnDelete();     // 1002 "削除", F8
  void OnCheck();      // 1004 "登録検査": disabled
  void OnPrintList();  // 1003 "一覧印刷", F11
  void OnExtension();  // 1008 / 1009
  void OnAbout();      // the window menu's About entry
  void FillList() override;

  const CMemberListForm& Form() const { return m_form; }

 private:
  CMemberApp& m_app;
  const CMemberListForm& m_form;
  CMemberListHooks m_hooks;
  CInformationRecord m_Info;
};

// " 柱 構 造 登 録 一 覧" of ColumnLayout.
class CDlgColumnRegList : public CDlgMemberRegList {
  Q_OBJECT

 public:
  CDlgColumnRegList(CMemberApp& app, CMemberListHooks hooks, QWidget* parent = nullptr)
      : CDlgMemberRegList(app, EMemberList::Column, std::move(hooks), parent) {}
};

// Shows a list modally; returns the program's exit status (0).
int RunMemberRegList(CDlgMemberRegList& list);

// A program's registration list `List`, made from `args` and `hooks`, shown modally: new and
// edit open `openRegister(n, owner)` over the list, its batch button runs `runBatch`.
template <class List, class... Args>
int RunMemberRegListOf(std::function<bool(std::int32_t n, QWidget* owner)> openRegister,
                       std::function<void()> runBatch, CMemberListHooks hooks,
                       Args&&... args) {
  QWidget* owner = nullptr;
  hooks.OpenRegister = [open = std::move(openRegister), &owner](std::int32_t n) {
    return open(n, owner);
  };
  hooks.RunBatch = std::move(runBatch);
  List list(std::forward<Args>(args)..., std::move(hooks));
  owner = &list;
  return RunMemberRegList(list);
}
