#pragma once
// " 絵 符 出 力 確 認": the confirmation before the fabrication tags print. It shows how many
// records give tags, and asks whether all of them print or a range of serial numbers, and whether
// the stock items print. The caller sets the count and both choices before it runs and reads them
// back after 実行 (F11).
#include <string>

#include "common/ui/settingsdialog.h"
#include "output/fabtagplan.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgTagOutputConfirm : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgTagOutputConfirm(QWidget* parent = nullptr);

  // The count shown ("%5ld") and the choices the dialog opens with: range 0 all, 1 a range;
  // stock items 0 without, 1 with.
  void SetUp(long count, int rangeChoice, int stockChoice);

  // The choices as read on 実行 (-1 until set up).
  int RangeChoice() const { return m_nRangeChoice; }
  int StockChoice() const { return m_nStockChoice; }
  const std::string& FromText() const { return m_strFrom; }
  const std::string& ToText() const { return m_strTo; }
  // The serial range the choices give (all: no limit; texts that are not numbers: open ends).
  CTagRange Range() const { return TagRangeOf(m_nRangeChoice == 1, m_strFrom, m_strTo); }

  QLineEdit* m_editCount;        // 1024
  QRadioButton* m_radioAll;      // 1025 全て出力
  QRadioButton* m_radioRange;    // 1026 範囲指定
  QLineEdit* m_editFrom;         // 1027
  QLineEdit* m_editTo;           // 1028
  QRadioButton* m_radioNoStock;  // 1029 定尺項目印字無し
  QRadioButton* m_radioStock;    // 1030 定尺項目印字有り
  QPushButton* m_btnOK;          // 1 実行 (F11)
  QPushButton* m_btnCancel;      // 2 中断 (ESC)

 protected:
  void reject() override;  // 中断 and Escape: a beep, then closed

 private:
  void OnOK();
  int m_nRangeChoice = -1;
  int m_nStockChoice = -1;
  std::string m_strFrom, m_strTo;
};
