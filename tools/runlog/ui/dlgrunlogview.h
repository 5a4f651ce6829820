#pragma once
// The operation-log viewer " 動 作 確 認": the five filters, the log list, printing, clearing and
// the calculation-count check.
#include <functional>
#include <string>

#include "common/db/projectheader.h"
#include "common/ui/suitedialog.h"
#include "tools/runlog/runlogapp.h"
#include "tools/runlog/ui/logrowmodel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace rblog {

// Shown under the list: what the number in brackets of a calculation row stands for.
inline constexpr char kRunLogNumberNote[] =
    "計算チェックの「計算終了」「計算失敗」などに続く括弧内の数字は、部材の登録番号"
    "（構造登録一覧の番号）です。";

class CRunLogViewDlg : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CRunLogViewDlg(const CRunLogViewApp& app, QWidget* parent = nullptr);

  // Rereads the log and lists the rows the check boxes let through.
  void FillList();
  void OnClear();
  void OnPrint();
  void OnCheckNum();
  CLogFilter Filter() const;

  // Runs the count check (tests replace it).
  std::function<void(QDialog&)> m_modalRunner = [](QDialog& d) { d.exec(); };

  QCheckBox *m_section, *m_structure, *m_calc, *m_takeOff, *m_errorsOnly;
  QPushButton *m_print, *m_clear, *m_close, *m_checkNum;
  QTableView* m_list;
  QLabel* m_numberNote;
  CLogRowModel m_model;

 private:
  const CRunLogViewApp& m_app;
};

// "計算数チェック": the calculation rows of the log beside the registered members.
class CDlgCheckNum : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgCheckNum(const CRunLogViewApp& app, QWidget* parent = nullptr);
  QTableView *m_left, *m_right;
  class QLineEdit *m_leftCount, *m_rightCount;
};

}  // namespace rblog
