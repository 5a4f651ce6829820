#pragma once
// The two sub-dialogs of the wall section editor. Each shows values of the section record and
// gives them back when closed with "登録":
// - CDlgWallTopRebars (IDD 132 "トップ筋設定"): the eight top-bar groups (diameter, pitch,
//   range "1/2", "1/3", "1/4" or "固定", and the fixed length; for a single wall, "[SW]" of the
//   record given, the inner groups show 0 and are closed, `ClearSingleWallFields`); "登録"
//   refuses what the editor's 登録 would refuse of them (CheckWallSection: a pitch below its
//   bars' diameter, a value out of range), with the same message, the field named as the check
//   names it and given the focus;
// - CDlgWallExtraBars (IDD 134 "追加補強筋"): the additional opening bars (diameter and count of
//   the vertical, horizontal and diagonal bars, below and from the split size), whose "以上"
//   fields are open only when the editor's split is not "全範囲"; "登録" refuses what the
//   editor's 登録 would refuse of its open fields (a diameter or count out of range) alike.
// Both: "登録" (F12) beeps and closes, "中断" (Escape) beeps and closes, F1 to F3 do nothing,
// Enter moves to the next field.
#include <cstdint>
#include <string>

#include "common/db/sectiontables.h"
#include "common/ui/suitedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The fields of a wall sub-dialog by control number, read and written as whole numbers.
class CWallBarsDialog : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  void reject() override;  // "中断", Escape: beep and close

 protected:
  explicit CWallBarsDialog(QWidget* parent);
  // Beeps and closes with OK when Collect takes the fields; else the refused field has the
  // focus.
  void OnRegister();
  virtual bool Collect() = 0;
};

class CDlgWallTopRebars : public CWallBarsDialog {
  Q_OBJECT

 public:
  explicit CDlgWallTopRebars(const CPartWallRecord& record, QWidget* parent = nullptr);
  // The 32 top-bar values as they were registered (the record's when the dialog was cancelled).
  void GetValues(CPartWallRecord& record) const;
  QComboBox* Range(int id) const;

 private:
  bool Collect() override;
  CPartWallRecord m_record;
};

class CDlgWallExtraBars : public CWallBarsDialog {
  Q_OBJECT

 public:
  // `splitText` and `split`: the editor's opening-size split (its text and position).
  CDlgWallExtraBars(const CPartWallRecord& record, const std::string& splitText, int split,
                    QWidget* parent = nullptr);
  // The 12 values "[Force100Size]" .. "[Force121Piece]" as they were registered.
  void GetValues(CPartWallRecord& record) const;

 private:
  bool Collect() override;
  CPartWallRecord m_record;
  int m_split;  // the editor's split as shown: with 全範囲 the 以上 bars are not read
};
