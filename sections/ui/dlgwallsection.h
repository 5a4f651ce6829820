#pragma once
// " 壁 断 面 登 録" (IDD 129): the editor of one wall section of PanelSections. The register's
// list opens it on a new or the chosen section number; it stays open for sequential entry:
// "登録" (F12) checks the pitches and diameters, saves the section and shows the next number
// (a new section there carries the width ties of the one just saved); "強 制 登 録" (Ctrl+F12)
// saves without the pitch check; "前へ" (F5) and "後へ" (F6) step through the numbers without
// saving. The top bars (F9) and the additional opening bars (F7) are edited in sub-dialogs.
// The rules are the plain functions of sections/wallsection.h; this window applies them:
// - the split "全範囲" closes the "以上" opening-bar fields;
// - a single wall closes the inner-face, tie and covering-bar fields and clears them (it lays
//   none of them, whatever is stored); a double wall without ties gets 10 @1000 x 1000;
// - leaving a changed mark takes the thickness from its digits; leaving the floor shows its
//   name; leaving the embedment goes on to the width-tie diameter.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "common/db/sectiontables.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "sections/sectionapp.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr char kMsgWallNoMark[] = "符号が入力されていません！";
inline constexpr char kMsgWallRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgWallCancelAsk[] = "中断しますか？";
inline constexpr char kMsgWallSaveFailed[] = "保存に失敗しました！";

class CDlgWallSection : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens section `number` (the stored one, else a new one). The program object must outlive
  // the dialog.
  CDlgWallSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgWallSection() override;

  void OnRegister();       // 1055 "登録", F12
  void OnForceRegister();  // 1056 "強 制 登 録", Ctrl+F12
  void OnPrev();           // 1019 "前へ", F5
  void OnNext();           // 1020 "後へ", F6
  void OnExtraBars();      // 1001 "補強筋", F7
  void OnTopRebars();      // 1085 "ﾄｯﾌﾟ筋", F9
  void reject() override;  // 2 "中断", Escape: asks first

  // Sub-dialogs are run through this; tests answer them.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  // The section as last loaded, saved or taken from a sub-dialog (the fields may differ).
  const CPartWallRecord& Record() const { return m_record; }
  bool Saved() const { return m_bSaved; }
  QRadioButton* Radio(int id) const;
  QComboBox* Split() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool HandleKey(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Register(bool forced);
  void LoadSection(std::int32_t number);
  void ShowRecord();                      // record -> fields, then the rules
  bool Collect(CPartWallRecord& record);  // fields -> record; false when a field is rejected
  void ApplySplit();
  // The layer kind's fields: a single wall's closed and cleared; a double wall's open, its ties
  // set to the default (WallTiesFor) when `defaultTies` and none is typed.
  void ApplyLayer(bool defaultTies);
  void ShowFloorName();
  void OnMarkLeft();
  void ToMark();

  const CSectionRegisterApp& m_app;
  CPartWallRecord m_record;
  rbui::CUnreadRow m_unread;  // the section shown could not be read
  std::string m_strMarkSeen;  // the mark as last shown or looked at on leaving the field
  bool m_bSaved = false;
  bool m_bStored = false;  // the section shown was read from the project, not new
  bool m_bInLeave = false;
  ModalRunner m_runModal;
};

// Runs the editor on section `number`; true when a section was saved in it.
bool RunWallSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent);
