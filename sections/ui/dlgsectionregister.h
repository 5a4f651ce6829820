#pragma once
// The window of every section register (IDD 102): the list of the kind's sections with new,
// edit, copy, delete and the disabled check, on the registration lists' frame
// (rbui::CRegListDialog: fill with its scroll rule, selection complaint, 150 ms key guard).
// What differs per kind comes from its ISectionKind; the kind's editor reaches the window as a
// runner (until a kind has one, new and edit open nothing). Closing the window ends the program.
#include <functional>

#include "common/ui/reglistdialog.h"
#include "sections/sectionkind.h"

class CDlgSectionRegister : public rbui::CRegListDialog {
  Q_OBJECT

 public:
  // `openEditor` runs the kind's editor on a section number (a new one for a new section);
  // `print` prints the kind's register.
  CDlgSectionRegister(const CSectionRegisterApp& app, const ISectionKind& kind,
                      RegisterRunner openEditor = {}, std::function<void()> print = {},
                      QWidget* parent = nullptr);

  void OnNew();     // 1001 "新規登録", F3
  void OnEdit();    // 1005 "登録編集", F5, double-click
  void OnCopy();    // 1006 "複写", F6
  void OnDelete();  // 1002 "削除", F8
  void OnCheck();   // 1004 "登録検査": disabled
  void OnPrint();   // 1003 "一覧印刷", F11
  void FillList() override;

 private:
  const CSectionRegisterApp& m_app;
  const ISectionKind& m_kind;
  RegisterRunner m_openEditor;
  std::function<void()> m_print;
};
