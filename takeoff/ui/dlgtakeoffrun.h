#pragma once
// The take-off run window "集計中": once the window is shown, the step pacer runs the steps in
// slices at the machine's speed while the window shows the step's text and the progress bar;
// "中  断" or Escape asks whether to stop (no step runs while the question is open, and the run
// holds no write lock then), and a stopped run leaves the previous results. While a member
// program's batch holds the project, the window says that it waits and can be stopped.
#include <memory>

#include "common/ui/steppacer.h"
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
  explicit CDlgTakeoffRun(CTakeoffApp& app, QWidget* parent = nullptr);
  ~CDlgTakeoffRun() override;

  const CTakeoffRun& Run() const { return *m_run; }
  rbui::CStepPacer& Pacer() { return *m_pacer; }

  // Cancel ("中  断", Escape): asks before stopping.
  void reject() override;

  QLineEdit* m_text;
  QProgressBar* m_bar;
  QPushButton* m_cancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Finish();
  void ShowProgress();

  CTakeoffApp& m_app;
  CTakeoffDbStore m_store;
  std::unique_ptr<CTakeoffRun> m_run;
  std::unique_ptr<rbui::CStepPacer> m_pacer;
  bool m_asking = false;
};

}  // namespace rbtakeoff
