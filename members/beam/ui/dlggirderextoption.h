#pragma once
// "拡張機能": the extended calculation options of this run of the girder program. The dialog
// edits a copy of the context's options and writes it back on "登録"; "仕様確認" starts the
// girder general-method editor BeamSpecs, after which the list re-reads the girder method.
#include "common/platform/timeofday.h"
#include "common/ui/optionsdialog.h"
#include "common/platform/childstarter.h"
#include "members/beam/girderapp.h"

class QPushButton;

class CDlgGirderExtOption : public rbui::COptionsDialog {
  Q_OBJECT

 public:
  explicit CDlgGirderExtOption(CGirderApp& app, QWidget* parent = nullptr);

  // "登録" (F12): ignored while BeamSpecs started here runs; otherwise reads the controls and,
  // when they are valid, closes and stores the options in the context.
  void accept() override;
  // "中断" (Escape): ignored while BeamSpecs runs; the context's options stay as they were.
  void reject() override;
  // "仕様確認" (F10): starts BeamSpecs from the program folder.
  void OnSpecs();

  // True once BeamSpecs was started from this dialog (the girder method may have changed).
  bool Started() const { return m_bStarted; }
  const CGirderExtOptions& Options() const { return m_options; }

  // Replaces the clock of the Enter guard (tests).
  void SetKeyTimeClock(rbtime::CKeyGuard::NowFn now);

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  void BuildControls();
  void UpdateControls();
  // A choice that changes which inputs are in force.
  void OnChoice();
  void OnStandardTop();

  CGirderApp& m_app;
  CGirderExtOptions m_options;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnSpecs = nullptr;
  rblaunch::CChildSlot m_child;
  bool m_bStarted = false;
  rbtime::CKeyGuard m_keyTime;
};
