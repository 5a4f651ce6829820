#pragma once
// The three small dialogs the wall registration opens: "壁開口登録編集" (one opening: size,
// position and mode), " 詳 細  設 定" (the side width and bars at one end of the wall) and
// "描画モードの設定" (which bar layers the wall picture shows). Each holds its values in members
// the caller fills before showing it and reads back when it ended accepted; none touches the
// database.
#include <cstdint>
#include <string>

#include "common/ui/suitedialog.h"
#include "members/wall/wallregister.h"

class CMasterStore;
class QCheckBox;
class QComboBox;
class QRadioButton;

inline constexpr char kMsgWallRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgWallCancelAsk[] = "中断しますか？";

// "壁開口登録編集": the four texts are taken as typed; the registration reads them as numbers.
// 登録 refuses an opening of negative size or position, or one that does not lie within the
// wall it is given (`CheckWallOpening`), naming the field and its range.
class CDlgWallOpening : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgWallOpening(QWidget* parent = nullptr);

  // The wall the opening must lie within: span and clear height (0 or less: not known yet).
  void SetWall(std::int64_t span, std::int64_t clearHeight) {
    m_nSpan = span;
    m_nClearHeight = clearHeight;
  }

  // Fills the fields (before showing) from the members.
  void SetValues(const CWallOpeningRow& row);
  // The values as confirmed: the texts as typed and the mode as "%d".
  CWallOpeningRow Values() const;

  void OnOK();               // 1 "登録", F12: asks "登録しますか？"
  void reject() override;    // 2 "中断", Escape, Ctrl+Shift+F4: asks "中断しますか？"
  void accept() override { OnOK(); }

  std::int32_t m_nMode = 0;  // 0 "通常", 1 "階高に合わせる"
  std::string m_strWidth, m_strHeight, m_strHoriz, m_strVert;

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  QRadioButton* m_radio[2];
  std::int64_t m_nSpan = 0, m_nClearHeight = 0;
};

// " 詳 細  設 定": material selection 0 "仕様準拠", then the loaded grades by position. 登録
// refuses a value outside its plausible range, naming the field.
class CDlgWallDetail : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgWallDetail(const CMasterStore& masters, QWidget* parent = nullptr);

  // The row into the fields: the selection is the material index + 1.
  void SetDetail(const CWallDetailEntry& detail);
  // The confirmed values into the row: the material index is the selection - 1.
  void GetDetail(CWallDetailEntry& detail) const;

  void OnOK();             // 1 "登録", F12 (more than 150 ms after the last accepted key)
  void reject() override;  // 2 "中断", Escape
  void accept() override { OnOK(); }

  QComboBox* Materials() const { return m_comboMaterial; }

  std::int32_t m_nMaterial = -1;  // selection of the list
  std::int32_t m_nPiece = 0, m_nPitch = 0, m_nSize = 0, m_nThickness = 0;

 private:
  QComboBox* m_comboMaterial;
};

// "描画モードの設定": five flags, all off the first time.
class CDlgWallDrawMode : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgWallDrawMode(QWidget* parent = nullptr);

  void SetFlags(const CWallDrawFlags& flags);
  const CWallDrawFlags& Flags() const { return m_flags; }

  void OnOK();             // 1 "登録", F12
  void reject() override;  // 2 "中断", Escape
  void accept() override { OnOK(); }

  // 1032 "縦筋内", 1033 "縦筋外", 1034 "横筋内", 1035 "横筋外", 1036 "補強筋".
  QCheckBox* Box(int id) const;

 private:
  CWallDrawFlags m_flags;
  QCheckBox* m_box[5];
};
