#pragma once
// The search-condition dialog " 検 索 設 定": floor range, member kinds, arbitrary codes,
// record numbers and the date window of the project's "[SearchMode]" row. The take-off program,
// the take-off modes program, quantity output and the fabrication book show the same dialog;
// they differ only in how its condition is filled when it opens (EStart).
#include <QString>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"
#include "common/ui/suitedialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace rbtakeoff {

class CDlgSearchSetting : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  enum class EStart {
    Takeoff,         // defaults with today as the start date; the caller copies its own over
    TakeoffModes,    // defaults with today as the start date, then the saved row if any
    QuantityOutput,  // defaults, then the saved row if any (loaded under the wait cursor)
    FabBook,         // as Takeoff, with the sort option "部位・階層順にソートする" (never stored)
  };

  CDlgSearchSetting(const std::string& projectFolder, const CFloorTable& floors,
                    const std::vector<CPartInfoEntry>& parts, EStart start,
                    QWidget* parent = nullptr);

  const CSearchCondition& Condition() const { return m_condition; }
  // LoadFault(): kMsgSettingUnreadable when the starts that show the stored row (TakeoffModes,
  // QuantityOutput) could not read it; 登録 then tells it and stores nothing, so the defaults
  // shown are never stored over the row. Empty otherwise.
  // Replaces the dialog's condition and shows it.
  void SetCondition(const CSearchCondition& condition);
  // The sort option of the fabrication book's start (false in the other starts): the lines by
  // member kind and floor. 全解除 clears it; it is not stored with the condition.
  bool SortOption() const;
  void SetSortOption(bool sort);

  // Controls, named for tests.
  QComboBox* m_floorStart;
  QComboBox* m_floorEnd;
  QCheckBox* m_floorEx;
  QComboBox* m_part[kSearchPartSlots];
  QPushButton* m_partClear[kSearchPartSlots];
  QCheckBox* m_partEx[kSearchPartSlots];
  QLineEdit* m_codeStart;
  QLineEdit* m_codeEnd;
  QCheckBox* m_codeEx;
  QLineEdit* m_rcdStart;
  QLineEdit* m_rcdEnd;
  QLineEdit* m_dateStart[4];  // year, month, day, hour
  QLineEdit* m_dateEnd[4];
  QCheckBox* m_sort = nullptr;  // 1078, only in the fabrication book's start
  QPushButton* m_clearAll;
  QPushButton* m_register;
  QPushButton* m_cancel;

 private:
  void ShowCondition();
  // Reads the controls into `c`; false (message shown, field focused) when a field is refused.
  bool ReadControls(CSearchCondition& c);
  bool ReadOptional(QLineEdit* field, std::int32_t minimum, std::int32_t maximum,
                    std::int32_t& value);
  void OnClearAll();
  void OnRegister();

  std::string m_projectFolder;
  int m_floorCount;
  std::vector<CPartInfoEntry> m_parts;  // the combos' items, in order of Code
  std::int32_t m_unlisted[kSearchPartSlots] = {};  // a chosen kind the master lacks, -1 none
  CSearchCondition m_condition;
};

}  // namespace rbtakeoff
