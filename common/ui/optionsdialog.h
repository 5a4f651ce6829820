#pragma once
// Base of the dialogs that edit one record of whole-number options (the member programs'
// extension settings): line edits, radio groups, check boxes and a member-kind choice, each
// bound to a field of the dialog's own copy of the record and registered under its dialog id.
// The bindings are declared first and the controls made while the layout is built; ReadBound
// reads every control back only when every edit is accepted, WriteBound shows the copy.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/ui/suitedialog.h"

class CMasterStore;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace rbui {

class COptionsDialog : public CSuiteDialog {
  Q_OBJECT

 public:
  explicit COptionsDialog(QWidget* parent = nullptr);

 protected:
  // Bindings to fields of the dialog's own record (which must outlive the dialog's use of them).
  void BindEdits(std::initializer_list<std::pair<int, std::int32_t*>> edits);
  // The i-th id of `ids` is the radio of value i.
  void BindRadios(std::vector<int> ids, std::int32_t* value);
  void BindChecks(std::initializer_list<std::pair<int, std::int32_t*>> checks);
  // A radio group with no radio chosen leaves its field as it was (else the field reads -1).
  void SetUnchosenRadioKeepsValue(bool keep) { m_bKeepUnchosen = keep; }

  // Two columns of groups above the row that `buttons` returns.
  struct CColumns {
    QVBoxLayout* left;
    QVBoxLayout* right;
    QHBoxLayout* buttons;
  };
  CColumns BuildColumns();
  QVBoxLayout* Group(QVBoxLayout* column, const char* title);
  static void Row(QVBoxLayout* parent, std::initializer_list<QWidget*> widgets);
  QLabel* Label(const char* text);
  // The bound controls, named "edit<id>", "check<id>", "radio<id>" and "combo<id>".
  QLineEdit* BoundEdit(int id);
  QCheckBox* BoundCheck(int id, const char* text);
  QRadioButton* BoundRadio(int id, const char* text);
  // The member kinds' names of `masters`; the field is the index of the chosen one.
  QComboBox* PartCombo(int id, std::int32_t* value, const CMasterStore& masters);
  // A push button named "button<id>" at the end of `row`, registered under its id.
  QPushButton* AddButton(QHBoxLayout* row, int id, const char* text);

  // The group of the radios bound to `value`.
  QButtonGroup* RadioGroup(const std::int32_t* value) const;
  // Reads every bound control into its field; false, with no field changed, when an edit is
  // rejected (its message shown).
  bool ReadBound();
  // Shows every field in its control; a value without a radio shows none of the group chosen,
  // an index without a choice none chosen.
  void WriteBound();

 private:
  struct CEditField {
    int id;
    std::int32_t* value;
    QLineEdit* edit = nullptr;
  };
  struct CRadioGroup {
    std::vector<int> ids;
    std::int32_t* value;
    QButtonGroup* group = nullptr;
  };
  struct CCheckField {
    int id;
    std::int32_t* value;
    QCheckBox* box = nullptr;
  };
  struct CComboField {
    std::int32_t* value;
    QComboBox* combo;
  };

  std::vector<CEditField> m_edits;
  std::vector<CRadioGroup> m_radios;
  std::vector<CCheckField> m_checks;
  std::vector<CComboField> m_combos;
  bool m_bKeepUnchosen = false;
};

}  // namespace rbui
