#pragma once
// "拡張機能": the extended calculation options of this run of the girder program. The dialog
// edits a copy of the context's options and writes it back on "登録"; "仕様確認" starts the
// girder general-method editor BeamSpecs, after which the list re-reads the girder method.
#include <cstdint>
#include <map>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/ui/suitedialog.h"
#include "common/platform/childstarter.h"
#include "members/beam/girderapp.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgGirderExtOption : public rbui::CSuiteDialog {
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
  // Controls by resource number ("radio1179", "edit1180", ...), for tests.
  QWidget* Control(int id) const;
  QPushButton* Button(int id) const;

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  struct CEditField {
    int id;
    std::int32_t CGirderExtOptions::*value;
    QLineEdit* edit = nullptr;
  };
  struct CRadioGroup {
    std::vector<int> ids;
    std::int32_t CGirderExtOptions::*value;
    QButtonGroup* group = nullptr;
  };
  struct CCheckField {
    int id;
    std::int32_t CGirderExtOptions::*value;
    QCheckBox* box = nullptr;
  };

  void BuildControls();
  bool ReadControls();
  void WriteControls();
  void UpdateControls();
  // A choice that changes which inputs are in force.
  void OnChoice();
  void OnStandardTop();

  CGirderApp& m_app;
  CGirderExtOptions m_options;
  std::vector<CEditField> m_edits;
  std::vector<CRadioGroup> m_radios;
  std::vector<CCheckField> m_checks;
  std::map<int, QWidget*> m_controls;
  QComboBox* m_comboPart = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnSpecs = nullptr;
  rblaunch::CChildSlot m_child;
  bool m_bStarted = false;
  rbtime::CKeyGuard m_keyTime;
};
