#pragma once
// " 梁　断　面　登　録" (IDD 129): the editor of one girder section of BeamSections. A section
// holds up to three cross-sections along the girder (which of them apply follows the end mode),
// each with width, depth, top and bottom bars in up to three layers, stirrups, intermediate ties,
// web bars and width ties, plus materials, attribute, cantilever flag, stirrup shape and two end
// texts. Registering writes "[PartGirder]" and "[PartGirderStr]" in one transaction and moves on
// to the next number, so sections are entered one after another. The rules live in
// sections/girdersectionrules.h; this window routes the user's actions to them.
//
// Sub-dialogs: CDlgGirderDetail (IDD 134 "詳細設定", the diameters of every layer) and
// CDlgGirderSectionEnds (IDD 133, an end text); they run through a replaceable modal runner and
// never touch the database.
#include <QAbstractButton>
#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/shapetables.h"
#include "common/ui/suitedialog.h"
#include "sections/girdersectionrules.h"
#include "common/ui/unreadrow.h"
#include "sections/sectionapp.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgGirderNoMark[] = "符号が入力されていません！";
inline constexpr char kMsgGirderRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgGirderSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgGirderNoPrevious[] = "前回登録の情報がありません！";
inline constexpr char kMsgGirderCopyAsk[] = "前回登録分のデータを読み出しますか？";
inline constexpr char kMsgGirderCancelAsk[] = "中断しますか？";
inline constexpr int kGirderMarkKind = 1003;

// "詳細設定": the top and bottom diameters of the three layers of the three sections. 登録
// refuses what the editor's 登録 would refuse of them (a diameter out of range), with the same
// message, the field named as the check names it ("端部(1) 上端筋 二段 径") and given the focus.
class CDlgGirderDetail : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgGirderDetail(QWidget* parent = nullptr);
  // [layer][section]
  std::int32_t m_Top[3][3] = {};
  std::int32_t m_Bottom[3][3] = {};
  // The field of a layer's diameter: 1110 + 6 x section + layer (top), + 3 (bottom).
  QLineEdit* Edit(int id) const;
  void ShowValues();
  void accept() override;  // "登録", F12: the values, beep, close
  void reject() override;  // "中断", Esc: beep, close

 private:
  std::map<int, QLineEdit*> m_edits;
};

// "梁断面登録（使用端指定）": one end text ("他" for the other end).
class CDlgGirderSectionEnds : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgGirderSectionEnds(QWidget* parent = nullptr);
  std::string m_strText;
  QLineEdit* Edit() const { return m_edit; }
  void ShowText();
  void accept() override;
  void reject() override;

 private:
  QLineEdit* m_edit = nullptr;
};

class CDlgGirderSection : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens section `number` (the stored one, else a new one). The program object must outlive
  // the dialog.
  CDlgGirderSection(const CSectionRegisterApp& app, std::int32_t number,
                    QWidget* parent = nullptr);
  ~CDlgGirderSection() override;

  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  void OnRegister();      // 1113 "登録", F12
  void OnPrev();          // 1055 "前へ", F5
  void OnNext();          // 1067 "後へ", F6
  void OnCopyPrevious();  // 1018 "前回複写", F1
  void reject() override; // 2 "中断", Esc
  void accept() override {}
  void OnDetail();                  // 1104, 1114, 1115 "詳細設定"
  void OnEndText(int which);        // 1019 (text 0), 1042 (text 2) "指定"
  void OnEndMode(int mode);         // radio 1001, 1002, 1013..1017
  void OnStirrupMaterial();         // 1035
  void OnTieMaterial();             // 1037
  void OnAutoStirrup();             // leaving 1022 or 1039
  void OnFloorLeft();               // leaving 1007: the floor's name in 1008

  // Fields -> record; a rejected field shows its message, takes the focus and gives false.
  bool ReadControls();
  void ShowRecord();

  const CPartGirderRecord& Record() const { return m_Record; }
  std::int32_t Number() const { return m_Record.RcdNo; }
  bool Saved() const { return m_bSaved; }
  QComboBox* Combo(int id) const;
  QCheckBox* Check(int id) const;
  // The end-mode radio of a mode (0..6).
  QAbstractButton* ModeButton(int mode) const;
  // The primitives of the three section pictures as they would be drawn now, in the frames'
  // own coordinates.
  std::vector<CGirderPicturePrimitive> PicturePrimitives(const CFigRect frames[3]) const;
  // The stirrup-shape slots of custom codes 4001 .. 4011 as read at start-up.
  const std::array<CShapeRecord, 11>& StirrupSlots() const { return m_Slots; }
  bool SlotLoaded(int k) const { return m_SlotLoaded[static_cast<size_t>(k)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LoadSection(std::int32_t number);
  // The section `number` into m_Record (reset, numbered); true when it has a row. A section
  // that cannot be read is told (m_unread).
  bool ReadSection(std::int32_t number);
  // The section pictures; pictures that cannot be read are told and stay blank.
  void LoadSlots();
  void ApplyEndMode(bool clear);
  void ShowSeries();
  void ShowSection(int s);
  // Fields -> a copy of the record without complaints; a field that is not a number keeps the
  // record's value. Used by the pictures and the end-mode clearing.
  CPartGirderRecord LenientRecord() const;
  void RedrawPictures();
  void MoveToNumber(std::int32_t number);
  int CurrentMode() const;
  bool Ask(const char* text) const;

  const CSectionRegisterApp& m_app;
  CPartGirderRecord m_Record;
  rbui::CUnreadRow m_unread;  // the section shown could not be read
  CPartGirderRecord m_Last;
  bool m_bRegistered = false;
  bool m_bSaved = false;
  std::array<CShapeRecord, 11> m_Slots{};
  std::array<bool, 11> m_SlotLoaded{};
  ModalRunner m_runModal;
  QButtonGroup* m_modes = nullptr;
  QButtonGroup* m_types = nullptr;
};

// Runs the editor on section `number`; true when a section was registered in it.
bool RunGirderSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent);
