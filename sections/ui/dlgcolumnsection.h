#pragma once
// " 柱 断 面 登 録" (IDD 130): the editor of one column section ("[PartChain]" row) of
// ColumnSections. The register opens it on a number (a new one or the selected section); it
// stays open for a series of sections, showing the next number after every registration, and
// steps through the numbers with 前へ and 後へ. It shows a schematic of the section and the
// pictures of the chosen hoop and tie shapes; its sub-dialogs edit the diamond hoops, the B' and
// D' faces with the core bars, and the hoops inside the foundation beam. F10 starts the column
// general-method editor ColumnSpecs and, once that has ended, reads "[MethodChain]" again.
// The rules (follow-ups, totals, checks, drawing) are plain functions in
// sections/columnsectionrules.h; this window moves values between its controls and the record.
#include <cstdint>

#include "common/platform/childstarter.h"
#include "common/ui/unreadrow.h"
#include "sections/sectionapp.h"
#include "sections/ui/columnsectionwidgets.h"

class QButtonGroup;
class QCheckBox;

class CDlgColumnSection : public CColumnSectionDialogBase {
  Q_OBJECT

 public:
  // Opens section `number` (the stored row, else a blank record of that number). The program
  // object must outlive the dialog; its column method settings are read again after ColumnSpecs.
  CDlgColumnSection(CSectionRegisterApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgColumnSection() override;

  // Buttons and keys.
  void OnRegister();        // 1048 "登録", F12
  void reject() override;   // 2 "中断", Esc
  void accept() override {}  // the hidden OK does nothing
  void OnCopyLast();        // 1018 "前回複写", F1
  void OnPrev();            // 1063 "前へ", F5
  void OnNext();            // 1068 "後へ", F6
  void OnInFoundationBeam();  // 1061 "基礎梁内", F7
  void OnAuxiliary();       // 1062 "補助設定", F8
  void OnDiamond();         // 1041 "ﾀﾞｲﾔ筋", F9
  void OnSpecs();           // 1082 "仕様確認", F10

  // Reads every field into the record; false, with the field's message (when `report`) and the
  // record unchanged, when a field is rejected.
  bool CollectRecord(bool report = true);
  void ShowRecord();

  bool Registered() const { return m_bRegistered; }
  const CPartChainRecord& Record() const { return m_Rec; }
  std::int32_t Number() const { return m_Rec.RcdNo; }
  const CColumnShapeSlots& ShapeSlots() const { return m_slots; }
  // The settings editor's child slot (tests wait on it).
  rblaunch::CChildSlot& SpecsChild() { return m_child; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Loads section `number`; false (a blank record of that number) when there is none.
  bool LoadNumber(std::int32_t number);
  void AfterMove();  // shown, totalled, redrawn, floor name, focus on the mark
  void ShowTotal();
  void ShowFloorName();
  void Redraw();
  void EnableForShape();
  bool SpecsRunning();
  // Reads "[MethodChain]" again once the started ColumnSpecs has ended.
  void PollSpecs();
  // The record as the fields show it, read without messages (drawing).
  bool ShownRecord(CPartChainRecord& r);
  const CShapeRecord* Slot(int base, int comboId) const;

  CSectionRegisterApp& m_app;
  CPartChainRecord m_Rec;
  rbui::CUnreadRow m_unread;  // the section shown could not be read
  CPartChainRecord m_Last;
  bool m_bRegistered = false;
  bool m_bSpecsStarted = false;
  bool m_bPolling = false;
  CColumnShapeSlots m_slots{};
  rblaunch::CChildSlot m_child;
  QButtonGroup* m_attribute = nullptr;
  QCheckBox* m_round = nullptr;
  CColumnSectionView* m_view = nullptr;
};

// Runs the editor on section `number`; true when a section was registered in it.
bool RunColumnSectionEditor(CSectionRegisterApp& app, std::int32_t number, QWidget* parent);
