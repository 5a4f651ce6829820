#pragma once
// "拘束・段取筋設定" (IDD 131): the chair bars (馬設定: diameter, two pitches) and the width ties
// (巾止設定: diameter, two pitches) of a slab section, its "[PartSlabSub]" values. The note
// "どちらか一方のみが設定可能です。" is shown; both may be set all the same. "登録" (F12) takes the
// fields without a question, refusing what the editor's 登録 would refuse of them
// (CheckSlabSection: a pitch below its bars' diameter, a value out of range) with the same
// message, the field named as the check names it ("馬設定 ピッチ(2)") and given the focus;
// "中断" (Escape) leaves the values as they were.
#include <array>
#include <cstdint>
#include <map>

#include "common/ui/suitedialog.h"

class QLineEdit;
class QPushButton;

class CDlgSlabRestraintBars : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Size0, Pitch00, Pitch01, Size1, Pitch10, Pitch11.
  using Values = std::array<std::int32_t, 6>;
  explicit CDlgSlabRestraintBars(const Values& values, QWidget* parent = nullptr);

  void accept() override;  // 1 "登録", F12: reads and checks the fields, beeps and closes
  void reject() override;  // 2 "中断", Escape: beeps and closes

  const Values& Result() const { return m_values; }
  QLineEdit* Edit(int id) const;
  QPushButton* Button(int id) const;

 private:
  Values m_values;
  std::map<int, QLineEdit*> m_edits;  // 1032 .. 1037
  std::map<int, QPushButton*> m_buttons;
};
