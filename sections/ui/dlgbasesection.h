#pragma once
// " 基 礎 断 面 登 録" (IDD 289): the editor of one footing section ("[PartBase]" row with its
// "[PartBaseDetail]" rows). The register list opens it on a new or a chosen number; it stays
// open for sequential entry, showing the next number after every registration, and steps
// through the numbers with 前へ and 後へ. On its left a sketch of the plan shape names the
// dimensions and the sides; every redraw keeps the section's outline in step with the shape and
// its dimensions. The rules are in sections/footingsectionrules.h and the sketch's primitives in
// sections/footingsketch.h: this window routes the user's actions to them.
//
// The side buttons (base bars of a side, 個別配筋設定, アンカー, 形状確認) open their dialogs
// through CBaseSectionSubDialogs, each run by the editor's modal runner, which tests replace.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "common/db/footingtables.h"
#include "common/ui/suitedialog.h"
#include "members/footing/footinglayouttable.h"
#include "sections/footingsketch.h"
#include "common/ui/unreadrow.h"
#include "sections/sectionapp.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CDlgBaseSection;

// The dialogs behind the editor's side buttons. Each gets the editor (parent and modal runner:
// CDlgBaseSection::RunModal) and the data its dialog edits, and returns true when the dialog
// ended with OK, the data then holding what it hands back. An unset one opens nothing.
struct CBaseSectionSubDialogs {
  // The bar setting of side `side` (0..7 = a..h) of group `group` (0 base bars along the side,
  // 1 across it): one entry; its Used flag on return decides the side button's state.
  std::function<bool(CDlgBaseSection& editor, int group, int side, CPartBaseDetailEntry& entry)>
      BarArrangement;
  // The per-side skirt bars (個別配筋設定) of plan shape `shape`: groups 2 and 3 of `section`
  // (a copy of the editor's section); the editor takes back those two groups only.
  std::function<bool(CDlgBaseSection& editor, int shape, CPartBaseRecord& section)> SkirtBars;
  // The anchorage (アンカー): AnchStdType0/1, AnchPartialType0/1, SkirtEdgeLength0/1 and
  // AnchTypeIndex of `section` (a copy); the editor takes back those seven values only.
  std::function<bool(CDlgBaseSection& editor, CPartBaseRecord& section)> Anchor;
  // The dimension check (形状確認): the section as the editor holds it and its outline to
  // adjust; the editor takes back the outline.
  std::function<bool(CDlgBaseSection& editor, const CPartBaseRecord& section,
                     CFootingOutline& outline)>
      ShapeCheck;
};

// The sub-dialogs FootingSections' editor opens (basesectionsubdialogs.cpp).
CBaseSectionSubDialogs FootingSectionSubDialogs();

// The sketch frame (control 2469): paints the primitives of the editor's section.
class CFootingSketchView : public QWidget {
  Q_OBJECT

 public:
  CFootingSketchView(std::function<CFootingSketch(int, int, int, int)> sketch, QWidget* parent);
  // Paints the sketch of a frame of the painter's device size (also used to render images).
  void Paint(QPainter& painter, int width, int height) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<CFootingSketch(int, int, int, int)> m_sketch;
};

class CDlgBaseSection : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens section `number` (the stored one, else a new section in its initial state). The
  // program object must outlive the dialog.
  CDlgBaseSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgBaseSection() override;

  // Buttons and keys.
  void OnOK();            // 1 "登録", F12
  void OnLoadPrevious();  // 1012 "前回読出", F1
  void OnShapeCheck();    // 1005 "形状確認", F3
  void OnPrevious();      // 1006 "前へ", F5
  void OnNext();          // 1008 "後へ", F6
  void OnAnchor();        // 1004 "アンカー", F7
  void OnSideButton(int group, int side);  // 2471.. (group 0), 2480.. (group 1)
  void OnSkirtBars();     // 2502 "個別配筋設定"
  void OnSkirtMode(int mode);  // 2497 "共通" (0), 2498 "個別" (1)
  void OnFloorLeft();     // 1002 losing the focus: the floor's name
  // Reads the fields, keeps the outline in step, sets the enabled fields and side buttons and
  // repaints the sketch. Dimension fields losing the focus and a new shape call it.
  void Redraw();
  void accept() override { OnOK(); }
  void reject() override;  // "中断", Escape: asks first

  // The sub-dialogs are run through this; tests answer them. Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  int RunModal(QDialog& dialog) { return m_runModal(dialog); }
  void SetSubDialogs(CBaseSectionSubDialogs dialogs) { m_subDialogs = std::move(dialogs); }

  // Reads every field into `fields` (what the fields hold replaces its values, see
  // ApplyFootingSectionFields); false, with the field's message and the focus on it, when a
  // field is refused.
  bool ReadFields(CPartBaseRecord* fields);
  // The current section into the fields.
  void RecordToDialog();

  bool Saved() const { return m_bSaved; }
  std::int32_t Number() const { return m_Record.RcdNo; }
  const CPartBaseRecord& Record() const { return m_Record; }
  CFootingSketch Sketch(int left, int top, int right, int bottom) const;

  QComboBox* ShapeBox() const { return m_comboShape; }
  QRadioButton* SkirtRadio(int mode) const { return m_radioSkirt[mode]; }
  QPushButton* SideButton(int group, int side) const { return m_sideButtons[group][side]; }
  CFootingSketchView* SketchView() const { return m_sketch; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Load(std::int32_t number);
  void GoTo(std::int32_t number);
  void ShowShapeStates(int shape);
  void ShowSkirtMode(int mode);
  void ShowFloorName(int floorIndex);
  bool CheckInput(const CPartBaseRecord& fields);

  const CSectionRegisterApp& m_app;
  CPartBaseRecord m_Record;  // the section shown
  rbui::CUnreadRow m_unread;  // the section shown could not be read
  CPartBaseRecord m_Last;    // the last one registered since the dialog opened
  bool m_bHasLast = false;
  bool m_bSaved = false;
  ModalRunner m_runModal;
  CBaseSectionSubDialogs m_subDialogs;

  QLineEdit* m_editNumber = nullptr;
  QLineEdit* m_editMark = nullptr;
  QLineEdit* m_editFloor = nullptr;
  QLineEdit* m_editFloorName = nullptr;
  QComboBox* m_comboShape = nullptr;
  std::array<QLineEdit*, 8> m_editSizes{};
  std::array<QRadioButton*, 2> m_radioSkirt{};
  std::array<std::array<QPushButton*, 8>, 2> m_sideButtons{};
  CFootingSketchView* m_sketch = nullptr;
};

// Runs the editor on section `number` with FootingSections' sub-dialogs; true when a section was
// registered in it.
bool RunBaseSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent);
