#pragma once
// " 増 打 登 録": where a span carries extra concrete on its top, bottom or side, and how wide and
// high, as three entries of four items (whole span, ends, centre, both ends). Opened from a span
// row of the girder registration with a copy of the span's entries; "登録" hands them back.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "common/db/ctrltables.h"
#include "common/db/girdertables.h"
#include "common/ui/suitedialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class CGirderAddPreview;

using CGirderAddEntries = std::array<CGirderAddEntry, kGirderAddEntries>;

struct CGirderAddRegisterParams {
  std::string ProgramFolder;  // the label font is the first row of "[FontInfoA]" there
  std::string Mark;           // girder mark, width, depth and clear span shown for reference (mm)
  std::int32_t Width = 0;
  std::int32_t Depth = 0;
  std::int32_t ClearSpan = 0;
  CGirderAddEntries Entries{};
  // "増打設定" (F10): runs the extra-thickness settings of the caller's project.
  std::function<void(QWidget* parent)> OpenSettings;
};

class CDlgGirderAddRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgGirderAddRegister(CGirderAddRegisterParams params, QWidget* parent = nullptr);

  void accept() override;  // "登録", F12: asks, then returns the entries
  void reject() override;  // "中断", Escape: asks first
  void OnSettings();       // "増打設定", F10

  // The edited entries; valid after the dialog was accepted.
  const CGirderAddEntries& Entries() const { return m_entries; }
  const CLogFont& LabelFont() const { return m_font; }
  QLineEdit* Field(int id) const;
  QCheckBox* Check(int id) const;
  QPushButton* Button(int id) const;

 private:
  CGirderAddRegisterParams m_params;
  CGirderAddEntries m_entries;
  CLogFont m_font;
  std::map<int, QLineEdit*> m_fields;
  std::map<int, QCheckBox*> m_checks;
  std::map<int, QPushButton*> m_buttons;
};
