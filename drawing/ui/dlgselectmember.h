#pragma once
// The drawing program's two member choices: IDD 102 " 梁 デ ー タ 選 択" lists the registered
// girder runs, IDD 103 " 柱 デ ー タ 選 択" the registered column runs. Both only read the
// project database; the document reads the chosen "[RcdNo]" after OK.
//
// 選択 (button 1005, a double-click, the choice key) with no row selected says
// "選択が不十分です！"; with one row it beeps and closes with OK, with several it only beeps. The
// girder list opens with its first row, or the last choice where it is shown, current and
// selected; the column list with its first row, or, longer than a page, at its last page with
// the first row shown there current and selected.
// 中断 and Escape ask "中断しますか？". Function keys act more than 150 ms after the last
// accepted key; F5, shown under 選択, chooses in both; in the column dialog F12 (the key shown
// over no button, the hidden OK) takes selected rows as 選択 does and without a selection closes
// with OK at once. Enter moves the focus except on 選択 and 中断, which it presses.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/settingstables.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/suitedialog.h"
#include "drawing/barsheetsdoc.h"

class CMasterStore;
class QLabel;

inline constexpr char kMsgSelectionIncomplete[] = "選択が不十分です！";
inline constexpr char kMsgAbortAsk[] = "中断しますか？";

class CDlgSelectMember : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  rbui::CSettingListCtrl* List() const { return m_list; }
  // The "[RcdNo]" of the row chosen; -1 until a row was chosen.
  std::int32_t Chosen() const { return m_chosen; }
  // Rows that fit on one page of the list (at least 1).
  int RowsPerPage() const;
  // The first row shown at the top of the list.
  int TopRow() const;

  void Choose();
  // The hidden OK: with rows selected, as Choose; without, closes with OK, the choice -1.
  void CloseWithOk();
  void reject() override;

 protected:
  CDlgSelectMember(const char* caption, const char* chooseText, bool hideUnbuilt,
                   QWidget* parent);
  void FillRows(const std::vector<std::vector<std::string>>& rows);
  void ScrollToTop(int row);
  // Makes `row` the current row and the only one selected; nothing for a row the list lacks.
  void SelectOnly(int row);

  rbui::CSettingListCtrl* m_list = nullptr;
  std::int32_t m_chosen = -1;
};

class CDlgSelectGirder : public CDlgSelectMember {
  Q_OBJECT

 public:
  // The girder runs read for it (`CBarSheetsDoc::ReadGirderChoices`), the first row selected; the run `showNo`
  // (the last choice, -1 none) is shown and selected instead in a list of at least a page.
  CDlgSelectGirder(const std::vector<CGirderChoice>& choices, std::int32_t showNo,
                   QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowRemembered();
  int m_remembered = -1;  // the row of the run to show
};

class CDlgSelectColumn : public CDlgSelectMember {
  Q_OBJECT

 public:
  // The column runs read for it (`CBarSheetsDoc::ReadColumnChoices`), their rise floors named
  // from the program's floors.
  CDlgSelectColumn(const std::vector<CSingleChainRecord>& heads, const CMasterStore& masters,
                   QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowLastPage();
};

// The row texts of IDD 103 for one column run head: the rise floor by its name
// (`MemberFloorText`), as the girder list names its floors.
std::vector<std::string> ColumnSelectRowTexts(const struct CSingleChainRecord& head,
                                              const CMasterStore& masters);
