#pragma once
// The take-off program's menu " 集 計 メ ニ ュ ー": 検索 (F3) edits the search condition,
// 初期化 (F10) empties the take-off results, 集計実行 (F12) runs the take-off, after which the
// program ends, and 中断 (ESC) ends the program.
#include "common/ui/suitedialog.h"
#include "takeoff/takeoffapp.h"

class QPushButton;

namespace rbtakeoff {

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
