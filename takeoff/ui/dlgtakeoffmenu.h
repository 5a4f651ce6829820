#pragma once
// The take-off program's menu " 集 計 メ ニ ュ ー": 検索 (F3) edits the search condition,
// 初期化 (F10) empties the take-off results, 集計実行 (F12) runs the take-off, after which the
// program ends (on a project that cannot be saved it refuses, kMsgTakeoffNotSavable, and the menu
// stays), and 中断 (ESC) ends the program.
#include "common/ui/suitedialog.h"
#include "takeoff/takeoffapp.h"

class QPushButton;

namespace rbtakeoff {

// 集計実行 on a project this user cannot save into (its file or folder read-only, not this
// user's to write, the file gone: rbdb::ProjectSaveProblem, as 計算実行 tells it) is refused
// before anything is asked or started, naming the file and why ("%s": the file, then the reason).
inline constexpr char kMsgTakeoffNotSavable[] =
    "集計結果を保存できないため、集計を開始できません。\n%s\n%s";

class CDlgTakeoffMenu : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgTakeoffMenu(CTakeoffApp& app, QWidget* parent = nullptr);

  QPushButton* m_search;
  QPushButton* m_reset;
  QPushButton* m_run;
  QPushButton* m_quit;

 private:
  void OnSearch();
  void OnReset();
  void OnRun();
  void OnQuit();

  CTakeoffApp& m_app;
};

}  // namespace rbtakeoff
