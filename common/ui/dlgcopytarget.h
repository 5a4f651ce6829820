#pragma once
// "複写指定": asks where copies of registered members go — to the floor of each member, or to
// every floor of a range. The caller runs it modally and, when accepted, reads m_nTarget,
// m_nFromFloor and m_nToFloor (floors 0..50; CopyTargetFloors of common/rebar/copytarget.h turns
// them into the floors to copy to). It opens with both floors named, as leaving their fields
// names them. The copying itself is the caller's. A list may have it accept without its
// question, and add the box "階高を修正しない" (m_bKeepHeight).
#include <functional>
#include <string>

#include "common/rebar/copytarget.h"
#include "common/ui/suitedialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rbui {

struct CCopyTargetOptions {
  bool AskOnAccept = true;    // "実行" asks "複写しますか？"
  bool KeepHeightBox = false; // the box "階高を修正しない" (1018), not ticked at start
  // When set, "実行" asks this question for the target read from the fields instead (whatever
  // AskOnAccept says): a list that names the target floor and the members copied.
  std::function<std::string(const CCopyTarget&)> Question;
};

class CDlgCopyTarget : public CSuiteDialog {
  Q_OBJECT

 public:
  // `floorName` gives the name of a floor 0..50 (empty when the project has no such floor).
  explicit CDlgCopyTarget(std::function<std::string(int)> floorName, QWidget* parent = nullptr)
      : CDlgCopyTarget(std::move(floorName), CCopyTargetOptions{}, parent) {}
  CDlgCopyTarget(std::function<std::string(int)> floorName, CCopyTargetOptions options,
                 QWidget* parent = nullptr);

  // "実行" (F12): reads the fields, asks "複写しますか？" or the options' question (unless the
  // options say not) and closes on Yes; No leaves the dialog open.
  void accept() override;
  // "中断" (Escape).
  void reject() override;

  CCopyTarget Target() const { return {m_nTarget, m_nFromFloor, m_nToFloor}; }

  std::string m_strToName;
  std::string m_strFromName;
  int m_nToFloor = 1;
  int m_nFromFloor = 1;
  int m_nTarget = kCopyToSameFloor;
  bool m_bKeepHeight = false;  // "階高を修正しない"

  QRadioButton* SameFloorButton() const { return m_radioSame; }
  QRadioButton* GivenFloorsButton() const { return m_radioGiven; }
  QLineEdit* FromEdit() const { return m_editFrom; }
  QLineEdit* ToEdit() const { return m_editTo; }
  QLineEdit* FromNameEdit() const { return m_editFromName; }
  QLineEdit* ToNameEdit() const { return m_editToName; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* CancelButton() const { return m_btnCancel; }
  QCheckBox* KeepHeightBox() const { return m_checkKeepHeight; }  // null without the option

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reads the fields into the members (last floor first, as the fields are checked); false on a
  // rejected field, which then has the focus.
  bool ReadFields();
  void WriteFields();
  // The name of a floor as the caller gives it (empty without a name function).
  std::string FloorName(int floor) const;
  // Leaving a floor field shows the name of its floor; the dialog opens showing the names of the
  // floors it starts with.
  void OnFloorLeft(bool lastFloor);
  void SetFloorFieldsEnabled(bool on);

  std::function<std::string(int)> m_floorName;
  QRadioButton* m_radioSame;
  QRadioButton* m_radioGiven;
  QLineEdit* m_editFrom;
  QLineEdit* m_editFromName;
  QLineEdit* m_editTo;
  QLineEdit* m_editToName;
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;
  QCheckBox* m_checkKeepHeight = nullptr;
  CCopyTargetOptions m_options;
  bool m_bReading = false;  // a rejected field's message moves the focus: no second check then
};

}  // namespace rbui
