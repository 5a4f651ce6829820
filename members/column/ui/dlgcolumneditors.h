#pragma once
// The editors the column registration dialog opens on one row of its lists: the floor entry
// (IDD 130, " 柱 登 録 編 集"), the girder entry (IDD 131, " 梁 相 関 位 置 登 録") and the
// extra-thickness groups of a floor entry (IDD 132, " 増 打 設 定"). Each edits a copy of its
// entry and gives it back only on 登録 (with the question answered Yes).
#include <QDialog>
#include <functional>
#include <string>

#include "common/db/columntables.h"
#include "common/ui/notelabel.h"
#include "common/ui/suitedialog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgColumnRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgColumnCancelAsk[] = "中断しますか？";
// The kinds of mark the keypad letters stand for in the mark fields.
inline constexpr int kColumnMarkKind = 1002;
inline constexpr int kGirderMarkKind = 1003;

// Shared frame of the three editors: 登録 (F12) asks and closes on Yes, 中断 / Escape ask.
class CColumnEditorBase : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CColumnEditorBase(QWidget* parent);
  void accept() override;  // 登録: the fields, the question, then close
  void reject() override;  // 中断

 protected:
  // Reads the fields into the edited copy; false when one is rejected.
  virtual bool StoreFields() = 0;
  static constexpr int kFieldWidth = 120;  // the fields' width, pixels
  void AddButtons(QLayout* layout);
};

// IDD 132: four extra-thickness groups, each a check box with 出幅, 範囲 and 高さ.
class CDlgColumnExtraEdit : public CColumnEditorBase {
  Q_OBJECT

 public:
  CDlgColumnExtraEdit(const CChainAddEntry (&groups)[4], QWidget* parent = nullptr);
  const CChainAddEntry& Group(int g) const { return m_groups[g]; }
  void UpdateStates();  // a group's lengths only while its box is ticked
  QCheckBox* Check(int g) const { return m_checks[g]; }

 protected:
  bool StoreFields() override;

 private:
  CChainAddEntry m_groups[4];
  QCheckBox* m_checks[4];
  QLineEdit* m_edits[4][3];
};

// IDD 130: one floor entry.
class CDlgColumnEntryEdit : public CColumnEditorBase {
  Q_OBJECT

 public:
  CDlgColumnEntryEdit(const CSingleChainChainEntry& entry, int row, const std::string& floorName,
                      QWidget* parent = nullptr);
  const CSingleChainChainEntry& Entry() const { return m_entry; }
  void UpdateStates();  // the lengths of the chosen side only
  void OnExtra();       // 1012 "増打設定"
  // The extra-thickness editor is run through this; tests answer it.
  std::function<int(QDialog&)> m_runModal;

 protected:
  bool StoreFields() override;

 private:
  CSingleChainChainEntry m_entry;
  QButtonGroup* m_groupX;
  QButtonGroup* m_groupY;
};

// The note beside the girder mark field when no girder section has the mark typed there ("%s":
// the mark as typed).
inline constexpr char kMsgColumnGirderNoSection[] = "梁断面に「%s」がありません。";
// What the note names when the girder sections cannot be read.
inline constexpr char kColumnGirderSectionName[] = "梁断面（[PartGirder]）";

// The line under the girder editor's 寸法, which only shows the size.
inline constexpr char kMsgColumnGirderSizeSource[] =
    "寸法は仕口部の符号の梁断面の梁成です（数字の符号はその値）。入力はできません。";

// IDD 131: one girder entry. Leaving the mark field finds the girder's size; 寸法 only shows it
// (drawn on the window's colour, the line under it saying where it comes from). Tab from the
// mark passes it by to ﾚﾍﾞﾙ; a click on it leaves the mark and puts the cursor in 寸法, where a
// typed key beeps and changes nothing: what is typed there never becomes the level. A mark no
// girder section has is kept in its field for correction and named in the note under it,
// however the field is left; 登録 stops on it.
class CDlgColumnGirderEdit : public CColumnEditorBase {
  Q_OBJECT

 public:
  // `floor` is the floor index of the row (rise floor + row label).
  CDlgColumnGirderEdit(const CSingleChainGirderEntry& entry, int row, int floor,
                       std::string projectFolder, QWidget* parent = nullptr);
  const CSingleChainGirderEntry& Entry() const { return m_entry; }
  // Empty mark: size 0; digits only: the size itself; else "[SizeY0]" of the girder section
  // of that mark (byte-equal) for the floor or every floor; none gives size 0 and an entry
  // without mark, keeps the mark in its field and names it in the note under the field
  // (kMsgColumnGirderNoSection; sections that cannot be read: kMsgSettingUnreadable naming
  // kColumnGirderSectionName, the file and why, refused the same way). False for that refusal.
  bool OnMarkLeft();
  // The note beside the mark field; empty when there is none.
  QString MarkNote() const;

 protected:
  bool StoreFields() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CSingleChainGirderEntry m_entry;
  int m_floor;
  std::string m_projectFolder;
  bool m_bInLeave = false;
  // The mark field's text last looked up (the entry's mark at opening), and whether a section
  // had it: 登録 looks a mark typed since up first and stays open while no section has it.
  QString m_lookedUp;
  bool m_markKnown = true;
  rbui::CNoteLabel* m_markNote = nullptr;
};
