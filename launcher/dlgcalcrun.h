#pragma once
// " 計 算 実 行": the ten check boxes of the calculation run and the step pacer that drives it.
#include <map>
#include <memory>
#include <string>

#include "common/platform/uiservices.h"
#include "common/ui/steppacer.h"
#include "common/ui/suitedialog.h"
#include "launcher/calcrun.h"
#include "launcher/launcherapp.h"

class QCheckBox;
class QPushButton;

namespace rblaunch {

class CDlgCalcRun : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgCalcRun(CLauncherApp& app, QWidget* parent = nullptr);

  // "計算実行" (button 1, Enter): confirm, clear what is ticked, start the steps.
  void OnStart();
  // "在庫設定" (button 3): the materials-in-use dialog of the project.
  void OnStockSetting();
  // "全選択" (button 4): ticks every box that can be ticked.
  void OnSelectAll();
  // "戻り" (button 2, Escape): stops the run; a running program goes on by itself.
  void reject() override;

  QCheckBox* Check(int id) const { return m_checks.at(id); }
  QPushButton* Button(int id) const { return m_buttons.at(id); }
  CCalcRun& Run() { return m_run; }
  // The checks or the run are going on: a step is armed or a started program is watched.
  bool TimerActive() const { return m_pacer->IsRunning(); }

 private:
  rbui::EStepResult StepRun();
  // While the programs' checks run: their progress; once all have ended, their faults, else the
  // question, 初期化 and the run's start.
  rbui::EStepResult StepCheck();
  void EndCheckProgress();
  CCalcRunOptions ReadOptions() const;

  CLauncherApp& m_app;
  CCalcRun m_run;
  std::unique_ptr<rbui::CStepPacer> m_pacer;
  bool m_checking = false;  // the programs' checks run (StartChecks)
  CCalcClearing m_clearing;  // what the run asked for empties
  std::unique_ptr<rbui::IProgress> m_checkProgress;
  std::string m_checkingText;
  std::map<int, QCheckBox*> m_checks;
  std::map<int, QPushButton*> m_buttons;
};

}  // namespace rblaunch
