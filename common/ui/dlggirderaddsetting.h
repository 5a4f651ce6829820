#pragma once
// " 増 打設 定": the twelve extra-thickness bar rules of the project (4 girder kinds x top, bottom
// and side), edited one at a time and saved together to "[MethodGirderAddition]". The girder
// registration opens it from the extra-thickness registration; the girder specification editor
// uses it too, so everything that differs between the two comes in as parameters.
#include <QFrame>
#include <functional>
#include <map>
#include <string>

#include "common/ui/settingsdialog.h"
#include "common/db/girderaddrules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgAddRulesNotSaved[] = "増打設定を保存できませんでした。";

struct CGirderAddSettingParams {
  std::string ProjectFolder;
  // When F12 may register: at once (the girder program) or under the 150 ms key guard.
  rbui::CSuiteDialog::EKeyGuard F12Guard = rbui::CSuiteDialog::EKeyGuard::None;
  // False: F12 does nothing, although its label stands beside "登録" (the girder specification
  // editor); "登録" is then pressed by mouse, by Enter on it or by a fast second Enter.
  bool F12Registers = true;
  // An Enter within 150 ms of the last accepted one presses "登録" instead of being dropped.
  bool FastEnterRegisters = false;
  // Receives the twelve rules once they are saved (the program's own copy for its calculation).
  std::function<void(const CGirderAddRuleTable&)> Confirmed;
};

// The schematic section of the settings: the girder with its top, bottom or side zone.
class CGirderAddPreview : public QFrame {
 public:
  explicit CGirderAddPreview(QWidget* parent = nullptr);
  void SetPosition(int position, bool shearConnector);
  // The label font of the pictures (face and pixel height); an empty face keeps the dialog's.
  void SetLabelFont(const std::string& face, int height);
  // With dimensions the zone's width "b" and height "a" are marked (the registration's pictures).
  void SetDimensions(bool on);
  // Draws the section of `position` (0 top, 1 bottom, 2 side) into `box`.
  static void DrawSection(QPainter& painter, const QRect& box, int position, bool shearConnector,
                          const QFont& labelFont, bool dimensions);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_position = 0;
  bool m_shearConnector = false;
  bool m_dimensions = false;
  std::string m_face;
  int m_height = 0;
};

class CDlgGirderAddSetting : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgGirderAddSetting(CGirderAddSettingParams params, QWidget* parent = nullptr);

  // Rule n = kind x 3 + position.
  static void SetDefaultRule(CGirderAddRule& rule) { rule = DefaultGirderAddRule(); }
  void LoadRule();       // rule of the chosen kind and position into the fields
  void StoreRule();      // the fields into the rule being edited
  void UpdateControls(); // fields enabled by the chosen options

  void OnPositionChanged(int position);
  void OnKindChanged(int kind);
  void OnShearConnector();
  // "登録", F12: asks, saves all twelve rules, closes when saved; rules that could not be read
  // (told when the dialog opens) are told again and nothing is saved.
  void accept() override;
  void reject() override;  // "中断", Escape: nothing saved

  const CGirderAddRuleTable& Rules() const { return m_rules; }
  QLineEdit* Field(int id) const;
  QWidget* Control(int id) const;

 private:
  QLineEdit* AddField(int id);

  CGirderAddSettingParams m_params;
  CGirderAddRuleTable m_rules;
  int m_nKind = 0;      // girder kind being edited
  int m_nPosition = 0;  // position being edited
  std::map<int, QLineEdit*> m_fields;
  std::map<int, QWidget*> m_controls;
  QComboBox* m_comboKind;
  QButtonGroup* m_groupPosition;
  QButtonGroup* m_groupMain;
  QButtonGroup* m_groupPiece;
  QButtonGroup* m_groupStirrup;
  QCheckBox* m_checkShear;
  CGirderAddPreview* m_preview;
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;
};
