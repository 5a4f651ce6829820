#pragma once
// The fabrication output screen " 加 工 明 細 出 力 ", opened by the output menu's 加工集計明細:
// the take-off rows of one member kind and floor in a list of 16 columns, and the settings the
// fabrication tags print with: the tag colours (F3), the tag print setting (F5) and the person
// in charge (F9). It reads the settings when it opens; each settings dialog stores its own.
// In the merged take-off mode the member-kind and floor choices are off and the list shows
// member-kind index 0 and floor 0.
#include <functional>
#include <string>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/print/printjob.h"

#include "common/db/fabtagtables.h"
#include "common/ui/settingsdialog.h"
#include "output/fabtagrows.h"
#include "output/outputapp.h"

class QComboBox;
class QRadioButton;
class QLineEdit;
class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

// Why 一覧印刷 prints nothing when the take-off holds rows but none of the member kind and floor
// chosen ("%s"s: the kind and the floor as the choices show them, "基礎", "00:1F"): told at once,
// before a printer or a mode is asked.
inline constexpr char kMsgListSelectionEmpty[] =
    "選んだ部位「%s」、階「%s」の集計結果に鉄筋がありません。部位や階を選び直してください。";

// "一覧印刷モード設定": whether the tag list prints the stock items (1) or not (0, the start).
class CDlgListPrintMode : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgListPrintMode(QWidget* parent = nullptr);
  int Mode() const;
  QRadioButton* m_radioMode[2];  // 1029 定尺項目印字無し, 1030 定尺項目印字有り
  QPushButton* m_btnOK;          // 実行 (F12)
  QPushButton* m_btnCancel;      // 中断 (ESC)

 protected:
  void reject() override;
};

class CDlgFabOutput : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  // Fills the application's print tables (FillFabPrintTables) and reads the settings.
  explicit CDlgFabOutput(COutputApp& app, QWidget* parent = nullptr);

  // Lists the rows of a member-kind index and floor (a choice outside the tables counts as 0).
  void FillList(int kindChoice, int floorChoice);
  void OnSelChangeKindOrFloor();
  void OnTagColorSetting();  // 6, F3
  void OnTagPrintSetting();  // 7, F5
  void OnChargeName();       // 8, F9
  // 5, F11: the summary list of the listed rows in the sorted take-off; in the merged take-off
  // the list print mode first, then the tag list. Portrait A4 on the session printer. An empty
  // take-off, or a choice without rows (kMsgListSelectionEmpty), is told before anything is
  // asked.
  void OnPrintList();
  EPrintOutcome m_lastListOutcome = EPrintOutcome::Cancelled;
  // 4, F6 (every record) and 3, F7 (the records of the selection): the fabrication tags. The
  // confirmation (count, serial range, stock items), then the print dialog, then the tags in the
  // form of the print setting; the run ends with its notice: printed, nothing to print (no tag
  // in the records or the range; no print dialog then) or failed. A cancel shows nothing.
  void OnPrintTagsAll();
  void OnPrintTagsSelected();
  void PrintTags(bool all);
  EPrintOutcome m_lastTagOutcome = EPrintOutcome::Cancelled;
  // 1 = the tags print the stock items; the confirmation's choice of the last run.
  int PrintStockItems = 1;
  // The date the list prints carry (tests fix it).
  std::function<rbtime::LocalDateTime()> m_now = rbtime::LocalNow;

  // The current choice of the combos (blank combos count as 0).
  CFabTagSelection Selection() const;
  // Indexes into the application's take-off rows of the listed rows, in list order.
  const std::vector<int>& ListedRows() const { return m_listed; }

  // Settings as read when the screen opened and changed by its dialogs. One that could not be
  // read is told as the screen opens (TagSettingsFault) and again by its dialog, which stores
  // nothing over it, and by the tag prints, which print nothing.
  std::string ChargeName;
  std::int32_t SortMode = 0;  // 0 sorted take-off, 1 merged
  CTagColorSet TagColors{};
  CTagPrintSetting PrintSetting;
  std::string ConstructionName, CustomerName, ConstructionFullName;

  QLineEdit* m_editConstruction;  // 1003
  QComboBox* m_comboKind;         // 1021
  QComboBox* m_comboFloor;        // 1022
  rbui::CSettingListCtrl* m_list; // 1023
  QPushButton* m_btnPrint;        // 1, hidden
  QPushButton* m_btnCancel;       // 2
  QPushButton* m_btnTagsSelected; // 3 絵符個別印刷
  QPushButton* m_btnTagsAll;      // 4 絵符一括印刷
  QPushButton* m_btnListPrint;    // 5 一覧印刷
  QPushButton* m_btnTagColor;     // 6 絵符カラー設定
  QPushButton* m_btnTagPrint;     // 7 絵符出力設定
  QPushButton* m_btnChargeName;   // 8 担当者登録

 protected:
  void reject() override;  // 中断 and Escape: a beep, then closed

 private:
  // The first of the tag settings that could not be read (kMsgSettingUnreadable), else empty.
  const std::string& TagSettingsFault() const;

  COutputApp& m_app;
  std::vector<int> m_listed;
  std::string m_chargeFault, m_colorsFault, m_printFault;
};
