#pragma once
// What the column section editor and its three sub-dialogs share: controls addressed by their
// dialog ids, integer fields read with or without the standard message, the combo lists, the
// hoop-shape picture frame and the section drawing frame.
#include <QFrame>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/shapetables.h"
#include "common/ui/suitedialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The 40 picture slots of the editor (a slot whose code the control database lacks stays
// cleared: MainCode 0).
using CColumnShapeSlots = std::array<CShapeRecord, 40>;
// Reads the slots from the control database's shape copy in `programFolder`; `fault` as
// LoadShapeSlots gives it.
CColumnShapeSlots LoadColumnShapeSlots(const std::string& programFolder,
                                       std::string* fault);

// A picture frame: the frame's rectangle, then the bending shape of the slot that `slot` names
// (nothing for no slot or an empty one), with a 0.5 mm line and no dimension values.
class CShapePictureFrame : public QFrame {
  Q_OBJECT

 public:
  CShapePictureFrame(int id, std::function<const CShapeRecord*()> slot, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const CShapeRecord*()> m_slot;
};

// The section drawing frame (1002): the schematic of the record that `record` gives (nothing
// when the fields cannot be read), inset by 10 pixels.
class CColumnSectionView : public QFrame {
  Q_OBJECT

 public:
  CColumnSectionView(std::function<bool(CPartChainRecord&)> record, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<bool(CPartChainRecord&)> m_record;
};

// Base of the editor and its sub-dialogs: controls by id and the checked reading of fields.
class CColumnSectionDialogBase : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CColumnSectionDialogBase(QWidget* parent = nullptr);

  QComboBox* Combo(int id) const;

  // Runs sub-dialogs; tests replace it to answer them. Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

 protected:
  static constexpr int kFieldWidth = 64;  // the fields' usual width, pixels
  QComboBox* MakeCombo(int id, const std::vector<std::string>& items, int width = 90);

  // Reads an integer field. With `report` a rejected field shows the standard message and
  // gets the focus; without it nothing is shown. False, with `value` untouched, when rejected.
  bool ReadInt(int id, std::int32_t& value, bool report);
  void ShowInt(int id, std::int32_t value);
  // A combo's position into `value`; no selection leaves the stored value.
  void ReadCombo(int id, std::int32_t& value) const;
  // Selects position `value`; a value outside the list shows no selection.
  void ShowCombo(int id, std::int32_t value);

  int RunModal(QDialog& dialog) { return m_runModal(dialog); }

  // Calls `leave` when the user leaves field `id` (not when a message box or another window
  // takes the focus, and not while a leave is handled).
  void OnLeave(int id, std::function<void()> leave);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<QObject*, std::function<void()>> m_leave;
  bool m_bInLeave = false;
  ModalRunner m_runModal;
};

// Combo entries as Qt texts.
QStringList ToQStrings(const std::vector<std::string>& items);
