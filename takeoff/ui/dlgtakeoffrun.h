#pragma once
// The take-off run window "集計中": a timer drives the run one step per tick (first tick after
// 500 ms, then 100 ms after each step) while the window shows the step's text and the progress
// bar; "中  断" or Escape asks whether to stop, and a stopped run leaves the previous results.
#include <QTimer>
#include <memory>

#include "common/ui/suitedialog.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/takeoffrun.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rbtakeoff {

class CDlgTakeoffRun : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // `firstMs` and `nextMs` are the timer's delays before the first step and between steps.
  CDlgTakeoffRun(CTakeoffApp& app, QWidget* parent = nullptr, int firstMs = 500,
                 int nextMs = 100);
  ~CDlgTakeoffRun() override;

  const CTakeoffRun& Run() const { return *m_run; }

  // Cancel ("中  断", Escape): asks before stopping.
  void reject() override;

  QLineEdit* m_text;
  QProgressBar* m_bar;
  QPushButton* m_cancel;

 private:
  void OnTimer();
  void ShowProgress();

  CTakeoffApp& m_app;
  CTakeoffDbStore m_store;
  std::unique_ptr<CTakeoffRun> m_run;
  QTimer m_timer;
  int m_nextMs;
  bool m_asking = false;
};

}  // namespace rbtakeoff
